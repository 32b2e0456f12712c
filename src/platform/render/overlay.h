#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/image.h"

namespace vork {

/// A rectangle on the screen in pixels: x right and y up from the bottom-left corner.
struct ScreenRect {
  float x = 0, y = 0;
  float width = 0, height = 0;
};

/// The part of an image a textured quad shows, in texture coordinates (0..1, v up).
struct UvRect {
  float u0 = 0, v0 = 0;
  float u1 = 1, v1 = 1;
};

/// The flat layer drawn over the 3D picture: the UI's canvases, text and icons. Calls are
/// recorded in order and drawn in that order at the end of the frame, later ones on top;
/// neighbouring calls with the same image and clip go to the GPU as one batch. Nothing here
/// needs a GPU, so a headless run can record (and a test can read) what would be drawn.
class Overlay2D {
 public:
  struct Vertex {
    float x, y;              // (pixels)
    float u, v;              // texture coordinates
    float r, g, b, a;        // colour, multiplied with the image
    float local_x, local_y;  // (pixels) from the rectangle's centre
    float half_width, half_height;
    float radius;  // (pixels) corner rounding
  };
  struct Batch {
    ImageRef image;  // null: plain colour
    bool clipped = false;
    ScreenRect clip;
    std::uint32_t first_vertex = 0;
    std::uint32_t vertex_count = 0;
  };

  void FillRect(ScreenRect rect, Color color);
  /// Corners rounded by `radius` pixels (at most half the shorter side), with soft edges.
  void FillRoundedRect(ScreenRect rect, float radius, Color color);
  /// The `uv` part of `image` stretched over `rect`, multiplied by `tint` (a glyph of a white
  /// atlas takes the text's colour this way).
  void DrawImage(ScreenRect rect, const ImageRef& image, UvRect uv = {},
                 Color tint = Color::White());
  /// Limits what follows to the part of `rect` inside the current clip, until PopClip.
  void PushClip(ScreenRect rect);
  void PopClip();

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<Batch>& batches() const { return batches_; }
  bool empty() const { return vertices_.empty(); }
  /// Forgets everything recorded; the renderer calls it once the layer is drawn.
  void Clear();

 private:
  void Quad(ScreenRect rect, UvRect uv, Color color, float radius, const ImageRef& image);
  Batch& BatchFor(const ImageRef& image);

  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<ScreenRect> clips_;
};

/// Draws the flat layer of a frame; the renderer calls it after the 3D picture with the size of
/// the picture in pixels.
using OverlayPainter = std::function<void(Overlay2D& overlay, int width, int height)>;

}  // namespace vork
