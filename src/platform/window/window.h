#pragma once

#include <memory>
#include <string>

#include "platform/core/result.h"

namespace vork {

class Input;
class Renderer;

/// The desktop window: it feeds the keyboard, mouse and touch into Input, owns the renderer
/// that draws into it, and shows each frame.
class Window {
 public:
  virtual ~Window() = default;

  /// Handles the window's events since the last call; false once the player closed the window.
  virtual bool PumpEvents(Input& input) = 0;
  /// Draws into the window; lives as long as the window.
  virtual Renderer& renderer() = 0;
  /// The size of the picture (pixels), which can differ from the window's size on dense screens.
  virtual void DrawableSize(int& width, int& height) const = 0;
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
  bool vsync = true;            // wait for the display between frames, where it can
  bool mouse_as_touch = false;  // the left mouse button acts as finger 0 on a touch screen
};

/// Opens the desktop window with its OpenGL 3.3 renderer. Fails with one line of reason when
/// there is no display, when the driver lacks OpenGL 3.3, or when a shader does not compile.
Result<std::unique_ptr<Window>> OpenWindow(const WindowSettings& settings);

}  // namespace vork
