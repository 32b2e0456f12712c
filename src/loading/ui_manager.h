#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"

namespace vork {

/// Opens and closes a panel of the scene, and offers the advert settings: clearing the stored
/// answer about personalised adverts and going back to the loading screen, which asks again.
class UIManager : public Component {
  VORK_COMPONENT(UIManager)

 public:
  static void Describe(TypeBuilder<UIManager>& type);

  /// The scene's value: the panel shown and hidden.
  void Author(ObjectRef panel) { panelMenu = std::move(panel); }

  void ShowMenu();
  void HideMenu();
  void OnUserClickAdsSettings();

 protected:
  void Created() override;

 private:
  void SetMenuShown(bool shown);

  ObjectRef panelMenu;
};

}  // namespace vork
