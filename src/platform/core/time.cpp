/*
 * Advances the real and game clocks once a frame and guards the scale between them.
 */
#include "platform/core/time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/error_log.h"
#include "platform/core/format.h"

namespace vork {

void Time::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    LogError("time scale " + FormatFloat(scale) + " refused: it must be 0 or more");
    return;
  }
  time_scale_ = scale;
}

void Time::BeginFrame(double real_seconds) {
  if (!std::isfinite(real_seconds) || real_seconds < 0) real_seconds = 0;
  // A 2 s stall counts as 1/3 s; at scale 0.5 game time then moves 1/6 s.
  real_delta_ = std::min(real_seconds, kMaxRealFrameTime);
  delta_ = real_delta_ * time_scale_;
  real_clock_ += real_delta_;
  game_clock_ += delta_;
  ++frame_count_;
}

}  // namespace vork
