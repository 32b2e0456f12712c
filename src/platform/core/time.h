#pragma once

#include <cstdint>

namespace vork {

/// The clocks of the frame loop. Game time advances by dt = real frame time × time scale, with
/// the real frame time capped at 1/3 s; at time scale 0 game time stands still.
class Time {
 public:
  static constexpr double kMaxRealFrameTime = 1.0 / 3.0;  // (s)
  static constexpr double kFixedStep = 0.02;              // (s) of game time per physics step

  /// Frame time dt (s) of the current frame.
  float deltaTime() const { return static_cast<float>(delta_); }
  /// Real frame time (s) of the current frame, after the cap.
  float unscaledDeltaTime() const { return static_cast<float>(real_delta_); }
  /// Game seconds since the engine started.
  double time() const { return game_clock_; }
  /// Real seconds since the engine started (in headless runs, the fixed frame time summed).
  double realtime() const { return real_clock_; }
  std::uint64_t frameCount() const { return frame_count_; }

  float timeScale() const { return time_scale_; }
  /// Negative or non-finite scales are refused with an error-log line.
  void SetTimeScale(float scale);
  /// Frames per second the desktop loop aims at; -1 for as fast as the display allows.
  int targetFrameRate() const { return target_frame_rate_; }
  void SetTargetFrameRate(int rate) { target_frame_rate_ = rate; }

  /// Starts a new frame that took `real_seconds` of real time.
  void BeginFrame(double real_seconds);

 private:
  double delta_ = 0;
  double real_delta_ = 0;
  double game_clock_ = 0;
  double real_clock_ = 0;
  std::uint64_t frame_count_ = 0;
  float time_scale_ = 1;
  int target_frame_rate_ = -1;
};

}  // namespace vork
