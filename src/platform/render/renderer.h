#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/result.h"
#include "platform/math/color.h"
#include "platform/render/image.h"
#include "platform/render/overlay.h"

namespace vork {

class Scene;

/// What the last frame cost.
struct RenderStats {
  std::uint32_t draw_calls = 0;     // every instanced or plain draw, 3D and overlay
  std::uint32_t instances = 0;      // mesh copies drawn in the 3D pass (merged pieces included)
  std::uint32_t triangles = 0;      // in the 3D pass, all copies counted
  std::uint32_t rim_triangles = 0;  // in the outline pass
  std::uint32_t culled = 0;         // renderers left out by visibility culling
  std::uint32_t outside_view = 0;   // renderers and chunks left out as out of the view
  std::uint32_t coarse = 0;         // far copies drawn with their coarse mesh
  double plan_ms = 0;               // (ms) working out the frame on the CPU
  double scene_ms = 0;              // (ms) handing the 3D pass to the driver
  double overlay_ms = 0;            // (ms) painting and handing over the flat overlay
};

/// Draws a scene into the window's picture: the 3D view of the scene's first enabled camera
/// (forward shading: one directional light, and for each copy the few point and spot lights
/// that reach it), the outline rims, then the flat overlay. The 3D view is left out while a
/// ScreenCover is shown.
class Renderer {
 public:
  virtual ~Renderer() = default;

  /// Draws one frame of `scene` (null, or a scene without an enabled camera: the plain clear
  /// colour) into a picture of width × height pixels.
  virtual void Render(Scene* scene, int width, int height) = 0;
  /// Recorded calls are drawn over the next frame, then forgotten.
  virtual Overlay2D& overlay() = 0;
  /// Runs every frame after the 3D picture to fill the overlay (the UI's canvases).
  virtual void SetOverlayPainter(OverlayPainter painter) = 0;
  /// Light that reaches every surface, whatever the lights (colour × strength).
  virtual void SetAmbient(Color ambient) = 0;
  /// The colour of frames without a camera.
  virtual void SetClearColor(Color color) = 0;
  virtual const RenderStats& stats() const = 0;
  /// The picture just drawn, before it is shown.
  virtual Image ReadPixels() const = 0;
};

/// The OpenGL 3.3 renderer, for the context current on this thread. Fails naming the shader
/// and the driver's message when a shader does not compile.
Result<std::unique_ptr<Renderer>> CreateGlRenderer();

}  // namespace vork
