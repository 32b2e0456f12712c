/*
 * Two components that refresh part of the loading screen each frame from state kept elsewhere: the
 * bar's width from Loading's progress, the hint from the engine's real-time clock. Neither keeps a
 * running position of its own, so a slow frame can't make them drift.
 */
#include "content/loading/loading_widgets.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"

namespace vork {

void LoadingBar::Describe(TypeBuilder<LoadingBar>& type) {
  type.Field("loading", &LoadingBar::loading)
      .Field("fill", &LoadingBar::fill)
      .Field("length", &LoadingBar::length)
      .Field("height", &LoadingBar::height);
}

void LoadingBar::Update() {
  const Loading* screen = loading.get();
  SceneObject* bar = fill.get();
  if (!screen || !bar) return;
  RectOf(*bar).SetSize({length * screen->progress(), height});
}

void HintLine::Describe(TypeBuilder<HintLine>& type) {
  type.Field("hints", &HintLine::hints).Field("secondsPerHint", &HintLine::secondsPerHint);
}

void HintLine::Update() {
  Label* label = object().GetComponent<Label>();
  // Written as a negated comparison so that NaN is turned away before the division, along with
  // zero and negative values.
  if (!label || hints.empty() || !(secondsPerHint > 0)) return;
  // With six hints of 5 s each, 37 s gives turn 7, and 7 mod 6 picks hints[1].
  const double turns = std::floor(engine().time().realtime() / secondsPerHint);
  label->text = hints[static_cast<std::size_t>(std::fmod(turns, hints.size()))];
}

}  // namespace vork
