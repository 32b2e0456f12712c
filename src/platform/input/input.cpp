/*
 * Queues fed events and turns them into one steady state per frame. Key, touch and mouse feeds
 * only append or add up; BeginFrame drains them into the state that the getters read until the
 * next frame. SetAxis and SetScreenSize skip the queues and act at once.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <utility>

namespace vork {

float Input::GetAxisRaw(std::string_view axis) const {
  // An axis held at 0 still overrides the keys.
  if (auto held = held_axes_.find(axis); held != held_axes_.end()) return held->second;
  auto pair = [this](std::string_view minus_a, std::string_view minus_b, std::string_view plus_a,
                     std::string_view plus_b) {
    const bool minus = GetKey(minus_a) || GetKey(minus_b);
    const bool plus = GetKey(plus_a) || GetKey(plus_b);
    // Opposite keys cancel: "a" with "d" gives 1 - 1 = 0, while "a" with "left" still gives -1.
    return static_cast<float>(plus) - static_cast<float>(minus);
  };
  if (axis == "Horizontal") return pair("a", "left", "d", "right");
  if (axis == "Vertical") return pair("s", "down", "w", "up");
  return 0;
}

bool Input::GetKeyDown(std::string_view key) const {
  return went_down_.contains(key);
}
bool Input::GetKey(std::string_view key) const {
  return held_.contains(key);
}

void Input::FeedKey(std::string_view key, bool down) {
  key_events_.push_back({std::string(key), down, 0});
}

void Input::FeedPress(std::string_view key) {
  key_events_.push_back({std::string(key), true, 0});
  key_events_.push_back({std::string(key), false, 1});
}

void Input::SetAxis(std::string_view axis, float value) {
  held_axes_[std::string(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::FeedTouch(int finger, float x, float y, TouchPhase phase) {
  touch_events_.push_back({Touch{finger, x, y, phase}});
}

void Input::SetScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void Input::BeginFrame() {
  went_down_.clear();
  std::vector<KeyEvent> later;
  for (KeyEvent& event : key_events_) {
    // The release from FeedPress starts at 1: the first frame counts it down and requeues it, the
    // second applies it.
    if (event.frames_from_now > 0) {
      --event.frames_from_now;
      later.push_back(std::move(event));
      continue;
    }
    if (event.down) {
      // Only a key that was not held counts as going down, so repeated down events are ignored. A
      // down and up in one frame still leaves the key in went_down_.
      if (held_.insert(event.key).second) went_down_.insert(event.key);
    } else {
      held_.erase(event.key);
    }
  }
  key_events_ = std::move(later);

  // Fingers that ended last frame are gone; the rest stand still unless an event moves them.
  std::erase_if(touches_, [](const Touch& touch) { return touch.phase == TouchPhase::kEnded; });
  for (Touch& touch : touches_) touch.phase = TouchPhase::kStationary;
  for (const TouchEvent& event : touch_events_) {
    auto same_finger = [&](const Touch& touch) { return touch.fingerId == event.touch.fingerId; };
    auto existing = std::find_if(touches_.begin(), touches_.end(), same_finger);
    if (existing == touches_.end()) {
      // The end of an unknown finger is dropped; any other first event, even a move, starts a
      // touch as begun.
      if (event.touch.phase == TouchPhase::kEnded) continue;
      Touch began = event.touch;
      began.phase = TouchPhase::kBegan;
      touches_.push_back(began);
      continue;
    }
    // Read before the assignment below overwrites the phase.
    const bool began_now = existing->phase == TouchPhase::kBegan;
    *existing = event.touch;
    // A finger put down and moved between two frames still reads as begun in that frame.
    if (began_now && event.touch.phase == TouchPhase::kMoved) existing->phase = TouchPhase::kBegan;
  }
  touch_events_.clear();
  ApplyMouseEvents();
}

void Input::FeedMouse(float x, float y, bool button_down) {
  mouse_events_.push_back({x, y, button_down});
}

void Input::FeedMouseMotion(float dx, float dy) {
  motion_x_ += dx;
  motion_y_ += dy;
}

void Input::ApplyMouseEvents() {
  mouse_.went_down = false;
  mouse_.went_up = false;
  // Taking the sum resets it, so a frame without motion reads 0.
  mouse_.delta_x = std::exchange(motion_x_, 0.0f);
  mouse_.delta_y = std::exchange(motion_y_, 0.0f);
  for (const MouseEvent& event : mouse_events_) {
    mouse_.present = true;
    mouse_.x = event.x;
    mouse_.y = event.y;
    // Edges compare with the previous event, not the previous frame: a down and up between frames
    // sets both flags and ends with held false.
    if (event.down && !mouse_.held) mouse_.went_down = true;
    if (!event.down && mouse_.held) mouse_.went_up = true;
    mouse_.held = event.down;
  }
  mouse_events_.clear();
}

}  // namespace vork
