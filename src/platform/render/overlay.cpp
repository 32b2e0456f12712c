/*
 * Records 2D drawing calls as a list of vertices and a list of batches, each batch being a run of
 * vertices with one image and one clip. Every shape ends in Quad, which drops what has no area,
 * gets the run to extend from BatchFor and appends two triangles. The clip stack stores rectangles
 * already cut down to their parents, so its top alone is the current clip.
 */
#include "platform/render/overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/error_log.h"

namespace vork {
namespace {

bool Finite(ScreenRect r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height);
}

ScreenRect Intersect(ScreenRect a, ScreenRect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  // Spans 0..10 and 6..20 give 6 with width 4; rectangles that do not meet give a size of zero,
  // never a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void Overlay2D::FillRect(ScreenRect rect, Color color) {
  Quad(rect, {}, color, 0, nullptr);
}

void Overlay2D::FillRoundedRect(ScreenRect rect, float radius, Color color) {
  Quad(rect, {}, color, radius, nullptr);
}

void Overlay2D::DrawImage(ScreenRect rect, const ImageRef& image, UvRect uv, Color tint) {
  // A null image passes and draws a plain rectangle in the tint colour.
  if (image && !image->valid()) {
    LogError("overlay image of " + std::to_string(image->width) + "x" +
             std::to_string(image->height) + " pixels has the wrong number of bytes; not drawn");
    return;
  }
  Quad(rect, uv, tint, 0, image);
}

void Overlay2D::PushClip(ScreenRect rect) {
  // An unusable rectangle still takes its place on the stack, as an empty clip, so that the
  // matching PopClip removes the right one.
  if (!Finite(rect)) rect = {};
  clips_.push_back(clips_.empty() ? rect : Intersect(clips_.back(), rect));
}

void Overlay2D::PopClip() {
  if (clips_.empty()) {
    LogError("overlay PopClip without a PushClip; ignored");
    return;
  }
  clips_.pop_back();
}

void Overlay2D::Clear() {
  vertices_.clear();
  batches_.clear();
  clips_.clear();
}

Overlay2D::Batch& Overlay2D::BatchFor(const ImageRef& image) {
  const bool clipped = !clips_.empty();
  const ScreenRect clip = clipped ? clips_.back() : ScreenRect{};
  if (!batches_.empty()) {
    Batch& last = batches_.back();
    const bool same_clip =
        last.clipped == clipped &&
        (!clipped || (last.clip.x == clip.x && last.clip.y == clip.y &&
                      last.clip.width == clip.width && last.clip.height == clip.height));
    // Only the newest batch may grow; joining an earlier one would change what is drawn on top.
    // Images A, B, A therefore make three batches.
    if (last.image == image && same_clip) return last;
  }
  Batch batch;
  batch.image = image;
  batch.clipped = clipped;
  batch.clip = clip;
  batch.first_vertex = static_cast<std::uint32_t>(vertices_.size());
  batches_.push_back(std::move(batch));
  return batches_.back();
}

void Overlay2D::Quad(ScreenRect rect, UvRect uv, Color color, float radius, const ImageRef& image) {
  // Must come before BatchFor, which would otherwise leave a batch without vertices.
  if (!Finite(rect) || rect.width <= 0 || rect.height <= 0) return;
  const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
  // A 40 × 20 rectangle with radius 30 gets 10, half its shorter side.
  radius = std::isfinite(radius) ? std::clamp(radius, 0.0f, std::min(hw, hh)) : 0;
  Batch& batch = BatchFor(image);
  auto corner = [&](float sx, float sy) {
    return Vertex{rect.x + hw + sx * hw,
                  rect.y + hh + sy * hh,
                  sx < 0 ? uv.u0 : uv.u1,
                  sy < 0 ? uv.v0 : uv.v1,
                  color.r,
                  color.g,
                  color.b,
                  color.a,
                  sx * hw,
                  sy * hh,
                  hw,
                  hh,
                  radius};
  };
  const Vertex a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
  batch.vertex_count += 6;
}

}  // namespace vork
