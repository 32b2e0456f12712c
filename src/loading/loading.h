#pragma once

#include <memory>

#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scenes/scene_manager.h"

namespace vork {

/// The loading screen, the first scene of the app. While no answer about advert
/// personalisation is stored it asks with its popup, holding the game still until the player
/// answers; then it loads the game scene in the background.
class Loading : public Component {
  VORK_COMPONENT(Loading)

 public:
  static void Describe(TypeBuilder<Loading>& type);

  /// The scene's values: the popup, and the seconds of game time before the game scene loads.
  void Author(ObjectRef popup, float delay = 2);

  void CheckForGDPR();
  void StartGame();
  void OnUserClickAccept();
  void OnUserClickCancel();
  void OnUserClickPrivacyPolicy();

  /// How far the way into the game has come, 0 to 1: the first half is the wait before the
  /// game scene is asked for, the second its background load.
  float progress() const;

 protected:
  void Start() override;

 private:
  void Answer(std::int32_t npa);

  float loadingDelay = 2;  // (s) of game time before StartGame [Limit: >= 0]
  ObjectRef GDPR_Popup;
  double started_at_ = 0;  // (s) game time when the screen started
  std::shared_ptr<SceneLoad> load_;
};

}  // namespace vork
