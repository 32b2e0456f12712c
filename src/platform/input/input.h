#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector3.h"

namespace vork {

enum class TouchPhase { kBegan, kMoved, kStationary, kEnded };

struct Touch {
  int fingerId = 0;
  float x = 0, y = 0;  // (pixels) from the bottom-left corner of the screen
  TouchPhase phase = TouchPhase::kBegan;
};

/// What the player does this frame: keys, the two raw axes, fingers on the screen, the screen
/// size. The desktop window and the automation script feed it; the game only reads it. Events
/// fed between two frames take effect when the next frame begins.
class Input {
 public:
  /// "Horizontal" (A/D, left/right) or "Vertical" (W/S, up/down): −1, 0 or +1; an axis held by
  /// SetAxis overrides the keys. Unknown axes read 0.
  float GetAxisRaw(std::string_view axis) const;
  /// The key went down this frame ("q", "i", "escape", "left", …).
  bool GetKeyDown(std::string_view key) const;
  bool GetKey(std::string_view key) const;
  const std::vector<Touch>& touches() const { return touches_; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  /// The screen takes fingers: the window found a touch device, or the player asked for the
  /// touch controls (`--touch`). The game shows its on-screen sticks only then.
  bool touchScreen() const { return touch_screen_; }
  void SetTouchScreen(bool present) { touch_screen_ = present; }
  bool mousePointerVisible() const { return pointer_visible_; }
  void SetMousePointerVisible(bool visible) { pointer_visible_ = visible; }
  /// The mouse: the user interface's pointer −1. Position in pixels from the bottom-left corner
  /// of the screen and the left button; absent until the window has fed it once.
  bool mousePresent() const { return mouse_.present; }
  float mouseX() const { return mouse_.x; }
  float mouseY() const { return mouse_.y; }
  bool GetMouseButton() const { return mouse_.held; }
  /// The left button went down (or up) this frame; a click between two frames reads both.
  bool GetMouseButtonDown() const { return mouse_.went_down; }
  bool GetMouseButtonUp() const { return mouse_.went_up; }
  /// (pixels, x right and y up) How far the mouse moved since the last frame, wherever the
  /// pointer is; a captured pointer keeps moving by this though it stays put.
  float mouseDeltaX() const { return mouse_.delta_x; }
  float mouseDeltaY() const { return mouse_.delta_y; }
  /// The desktop mouse is captured for looking around: the pointer is hidden and held by the
  /// window, and only its motion counts. PointerCapture decides it; the window follows it.
  bool mouseCaptured() const { return mouse_captured_; }
  void SetMouseCaptured(bool captured) { mouse_captured_ = captured; }

  // Feeding.
  void FeedKey(std::string_view key, bool down);
  /// Down in the next frame, up in the one after.
  void FeedPress(std::string_view key);
  void SetAxis(std::string_view axis, float value);
  void FeedTouch(int finger, float x, float y, TouchPhase phase);
  void SetScreenSize(int width, int height);
  /// Where the mouse is and whether its left button is held, as of one window event.
  void FeedMouse(float x, float y, bool button_down);
  /// The mouse moved by (dx, dy) pixels, x right and y up; added up until the next frame.
  void FeedMouseMotion(float dx, float dy);

  /// Applies what was fed since the last frame; the engine calls it as a frame begins.
  void BeginFrame();

 private:
  struct KeyEvent {
    std::string key;
    bool down;
    int frames_from_now;  // 0: the next frame
  };
  struct TouchEvent {
    Touch touch;
  };
  struct MouseEvent {
    float x, y;
    bool down;
  };
  struct MouseState {
    bool present = false;
    float x = 0, y = 0;  // (pixels) from the bottom-left corner
    bool held = false;
    bool went_down = false;
    bool went_up = false;
    float delta_x = 0, delta_y = 0;  // (pixels) this frame's motion
  };

  void ApplyMouseEvents();

  std::set<std::string, std::less<>> held_;
  std::set<std::string, std::less<>> went_down_;
  std::vector<KeyEvent> key_events_;
  std::map<std::string, float, std::less<>> held_axes_;
  std::vector<Touch> touches_;
  std::vector<TouchEvent> touch_events_;
  std::vector<MouseEvent> mouse_events_;
  MouseState mouse_;
  float motion_x_ = 0, motion_y_ = 0;  // (pixels) fed since the last frame
  bool mouse_captured_ = false;
  int width_ = 1280;
  int height_ = 720;
  bool pointer_visible_ = true;
  bool touch_screen_ = false;
};

}  // namespace vork
