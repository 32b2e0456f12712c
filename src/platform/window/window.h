#pragma once

#include <memory>
#include <string>

#include "platform/core/result.h"

namespace vork {

class Input;

/// The desktop window: it feeds the keyboard, mouse and touch into Input and shows each frame.
class Window {
 public:
  virtual ~Window() = default;

  /// Handles the window's events since the last call; false once the player closed the window.
  virtual bool PumpEvents(Input& input) = 0;
  /// Shows the frame that has just been drawn.
  virtual void Present() = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void ToggleFullscreen() = 0;
};

struct WindowSettings {
  std::string title = "Vork";
  int width = 1280;  // (pixels)
  int height = 720;  // (pixels)
  bool fullscreen = false;
};

/// Opens the desktop window; fails with one line of reason when there is no display.
Result<std::unique_ptr<Window>> OpenWindow(const WindowSettings& settings);

}  // namespace vork
