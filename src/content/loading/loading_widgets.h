#pragma once

#include <string>
#include <vector>

#include "loading/loading.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"

namespace vork {

/// The loading screen's progress bar: stretches its fill over the track as the way into the
/// game goes on (Loading::progress).
class LoadingBar : public Component {
  VORK_COMPONENT(LoadingBar)

 public:
  ComponentRef<Loading> loading;
  ObjectRef fill;    // anchored at the track's left edge
  float length = 0;  // (canvas units) of the fill when the game is in
  float height = 0;  // (canvas units) of the fill

  static void Describe(TypeBuilder<LoadingBar>& type);

 protected:
  void Update() override;
};

/// One hint at a time on a label, the next every few seconds of real time, so the hints move
/// on while the popup holds the game still.
class HintLine : public Component {
  VORK_COMPONENT(HintLine)

 public:
  std::vector<std::string> hints;
  float secondsPerHint = 5;  // (s) of real time [Limit: > 0]

  static void Describe(TypeBuilder<HintLine>& type);

 protected:
  void Update() override;
};

}  // namespace vork
