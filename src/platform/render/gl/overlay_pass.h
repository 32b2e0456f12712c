#pragma once

#include <memory>

#include "platform/core/result.h"
#include "platform/render/gl/shader.h"
#include "platform/render/overlay.h"

namespace vork::gl {

class GpuCache;

/// Draws a recorded Overlay2D over the frame: one draw per batch, blended, without depth.
class OverlayPass {
 public:
  /// Fails naming the overlay shader when it does not compile.
  static Result<std::unique_ptr<OverlayPass>> Create();
  ~OverlayPass();
  OverlayPass(const OverlayPass&) = delete;
  OverlayPass& operator=(const OverlayPass&) = delete;

  /// Draws the batches; the number of draw calls it took.
  unsigned Draw(const Overlay2D& overlay, GpuCache& cache, int width, int height);

 private:
  explicit OverlayPass(Program program);

  Program program_;
  int screen_ = -1;
  int texture_ = -1;
  unsigned vertex_array_ = 0;
  unsigned vertex_buffer_ = 0;
};

}  // namespace vork::gl
