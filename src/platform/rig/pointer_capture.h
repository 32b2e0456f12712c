#pragma once

namespace vork {

class Engine;
class Input;
class Scene;

/// Whether the desktop mouse looks around or works the menus. In play the pointer is captured:
/// hidden and held by the window, while the mouse's motion turns the orbit rig all the way
/// round. It is free, and the camera keeps still, while
///   - the game shows its mouse pointer (Input::mousePointerVisible),
///   - the game is paused (time scale 0),
///   - a menu, panel or dialog is open: a screen canvas shows an interactable control inside
///     a panel, that is below an ancestor (under the canvas) whose graphic takes pointers.
/// A lone control on the canvas, such as the pause button, is no menu: Escape frees the pointer
/// to reach it, and a press that lands on no control captures the pointer again.
class PointerCapture {
 public:
  /// Once a frame, after Engine::Frame: decides, and records the answer in the engine's Input
  /// (Input::SetMouseCaptured), which the window follows. `can_capture` is false where the
  /// mouse stands in for a finger.
  void Update(Engine& engine, bool can_capture = true);

  /// A menu, panel or dialog is open on one of the scene's screen canvases.
  static bool MenuOpen(const Scene& scene);

 private:
  bool let_go_ = false;  // Escape freed the pointer during play
};

}  // namespace vork
