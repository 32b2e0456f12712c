#pragma once

namespace vork {

/// A facility that lives with one scene (physics world, navigation crowd, audio mixer, …) and
/// takes part in the frame loop. The scene owns its services and calls them in the order they
/// were added.
class SceneService {
 public:
  virtual ~SceneService() = default;

  /// Step 2: one fixed physics step of `dt` game seconds.
  virtual void FixedStep(float dt) { (void)dt; }
  /// Step 5: after the delayed calls and routines (navigation agents move here).
  virtual void LateStep(float dt) { (void)dt; }
  /// The scene has been built and its creation steps have run.
  virtual void SceneBuilt() {}
};

}  // namespace vork
