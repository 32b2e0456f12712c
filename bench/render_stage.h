#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "app/ui_overlay.h"
#include "platform/engine/engine.h"
#include "platform/window/window.h"
#include "render_reference.h"

namespace vork {

/// An X server of our own when there is no display, so that the figures are those of Mesa's
/// software rasteriser; it goes when the object does.
class OwnDisplay {
 public:
  OwnDisplay();
  ~OwnDisplay();
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;

 private:
  pid_t server_ = -1;
};

/// The game in a 1280×720 window, with its UI painted over the 3D view as in the desktop loop,
/// and the reference renderer in the same window.
class RenderStage {
 public:
  RenderStage();
  ~RenderStage();

  /// Empty when the window opened; otherwise why it did not.
  const std::string& problem() const { return problem_; }
  /// Loads "GameScene" afresh and runs the automation `script` on it at 1/60 s a frame,
  /// without drawing; an error text, or empty.
  std::string Play(const std::string& script);
  Engine& engine() { return *engine_; }
  Window& window() { return *window_; }

  /// One frame of the game's renderer, shown; its wall time (ms).
  double GameFrame();
  /// The same picture drawn by the reference renderer (without the 3D scene when
  /// `with_scene` is off), shown; its wall time (ms).
  double ReferenceFrame(bool with_scene);
  /// The pictures the two would show, read back before they are shown.
  Image GamePicture();
  Image ReferencePicture(bool with_scene);
  std::uint64_t reference_triangles() const { return reference_->triangles(); }
  /// (ms) Of the last game frame: showing it, which waits for the rasteriser to finish it.
  double present_ms() const { return present_ms_; }

 private:
  void DrawGame();
  void DrawReference(bool with_scene);

  OwnDisplay display_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<UiOverlay> ui_;
  std::unique_ptr<ReferenceRenderer> reference_;
  Overlay2D reference_overlay_;
  std::string problem_;
  double present_ms_ = 0;
};

}  // namespace vork
