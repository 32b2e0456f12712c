#pragma once

#include <vector>

#include "platform/consent/consent.h"
#include "platform/scene/object_ref.h"

namespace vork {

class Button;
class CheckBox;
class SceneObject;

namespace consent_detail {

/// The package's canvas in the scene, "GDPRConsentCanvas(Clone)", over every canvas of the
/// game: the active one already there, or a new one.
SceneObject& PackageCanvas(Scene& scene);

/// The consent dialog on the canvas, shade and box, with nothing wired yet.
struct ConsentView {
  ObjectRef dialog;                             // "consentDialog"
  std::vector<ComponentRef<CheckBox>> toggles;  // "consentToggle0", … one per section
  std::vector<ComponentRef<Button>> links;      // "privacyLink0", … in the dialog's order
  ComponentRef<Button> close;                   // "consentCloseButton"
};
/// `toggles_on`: each section's toggle as it first shows.
ConsentView BuildConsentView(SceneObject& canvas, const ConsentDialog& dialog,
                             const std::vector<bool>& toggles_on);

/// The terms-of-service dialog on the canvas.
struct TermsView {
  ObjectRef dialog;              // "termsDialog"
  ComponentRef<Button> terms;    // "termsLink"
  ComponentRef<Button> privacy;  // "termsPrivacyLink"
  ComponentRef<Button> close;    // "termsCloseButton"
};
TermsView BuildTermsView(SceneObject& canvas, const TermsOfServiceDialog& dialog);

}  // namespace consent_detail
}  // namespace vork
