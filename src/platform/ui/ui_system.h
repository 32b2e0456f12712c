#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene_service.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_draw_list.h"

namespace vork {

class Canvas;
class Graphic;
class Scene;
class Selectable;

/// The user interface of one scene: it knows the canvases, graphics and controls that have
/// come to life and, once a frame (after the routines), lays the rectangles out for the
/// screen, delivers pointer and key events, updates the controls' tints and advances the
/// cross-fades. The first canvas or graphic made in a scene brings it along.
class UiSystem : public SceneService {
 public:
  explicit UiSystem(Scene& scene);

  Scene& scene() const { return scene_; }
  EventSystem& events() { return events_; }

  /// Canvases get a number that stacks them among equal sorting orders.
  std::uint64_t Add(Canvas& canvas);
  void Add(Graphic& graphic);
  void Add(Selectable& control);

  /// Active, enabled root canvases in screen space, bottom first.
  std::vector<Canvas*> ScreenCanvases() const;
  /// The enabled graphics of a canvas's active tree in drawing order, back to front: parents
  /// before children, earlier siblings before later ones.
  std::vector<Graphic*> GraphicsOf(const Canvas& canvas) const;
  /// Every control that has come to life and is not destroyed, in that order.
  std::vector<Selectable*> Selectables() const;

  /// Brings every active rectangle up to date with the screen.
  void Layout();
  /// One frame of the user interface: layout, events, tints, fades.
  void Step(float game_seconds, float real_seconds);

  void LateStep(float dt) override;
  void SceneBuilt() override { Layout(); }

 private:
  Scene& scene_;
  std::vector<ComponentRef<Canvas>> canvases_;
  std::vector<ComponentRef<Graphic>> graphics_;
  std::vector<ComponentRef<Selectable>> selectables_;
  std::uint64_t next_sequence_ = 0;
  EventSystem events_;
};

/// The scene's event system (the user interface comes along when it has none yet).
EventSystem& EventSystemOf(Scene& scene);

/// What the scene's screen-space canvases show now, back to front; the app calls it after the
/// frame, before drawing. Empty (with the screen size) for a scene without a user interface.
UiDrawList BuildUiDrawList(Scene& scene);

}  // namespace vork
