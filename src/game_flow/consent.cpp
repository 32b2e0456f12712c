/*
 * Asks the player whether adverts may be personalised and keeps the answer in the settings store,
 * where MakeRequest reads it at each advert load. SettleConsent starts the dialog routine while
 * the consent key is 0; ShowConsentPanel starts the same routine whatever the key holds. The
 * routine waits frame by frame for the dialog to close, stores the answer, then opens the terms if
 * the key was still 0.
 */
#include "platform/consent/consent.h"

#include <memory>

#include "game_flow/main_script.h"
#include "game_flow/privacy_pages.h"
#include "game_flow/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/scene/routine.h"

namespace vork {
namespace {

constexpr const char* kAdsTitle = "Ads Personalization";
constexpr const char* kAdsText =
    "When enabled, you'll see ads that are more relevant to you. Otherwise, you will still "
    "receive ads, but they will no longer be tailored toward you.";

// The advertising service's, the engine maker's and the game's own privacy pages, in this order.
std::vector<DialogLink> PrivacyLinks() {
  return {{"Advertising partner's privacy policy", privacy_pages::kAdvertising},
          {"Game engine's privacy policy", privacy_pages::kEngine},
          {"Vork's privacy policy", privacy_pages::kGame}};
}

}  // namespace

// Where the rules do not apply the question counts as settled for good.
void MainScript::SettleConsent() {
  SettingsStore& store = engine().store();
  // Written before the read below, which then finds 1 and starts no dialog.
  if (!Consent().RulesApply()) Write(store, keys::kConsentIsSet, 1);
  if (Read(store, keys::kConsentIsSet) == 0) StartRoutine(ShowGDPRConsentDialogAndWait());
}

Routine MainScript::ShowGDPRConsentDialogAndWait() {
  ConsentDialog dialog;
  dialog.sections.push_back({ADS_PERSONALIZATION_CONSENT, kAdsTitle, kAdsText, true});
  dialog.privacy_links = PrivacyLinks();
  // A null wait skips the loop, and the answer is read at once.
  const std::shared_ptr<const DialogWait> wait = Consent().Show(scene(), dialog);
  while (wait && !wait->closed()) co_await NextFrame();

  SettingsStore& store = engine().store();
  const ConsentState answer = Consent().StateOf(store, ADS_PERSONALIZATION_CONSENT);
  // Inverted on purpose: only kYes stores 0, while an unanswered state counts as a refusal.
  Write(store, keys::kNpa, answer == ConsentState::kYes ? 0 : 1);
  // The terms follow the first answer only.
  if (Read(store, keys::kConsentIsSet) == 0) ShowTermsOfService();
  // Must follow the check above; set earlier, it would keep the terms from opening.
  Write(store, keys::kConsentIsSet, 1);
}

void MainScript::ShowConsentPanel() {
  StartRoutine(ShowGDPRConsentDialogAndWait());
}

void MainScript::ShowTermsOfService() {
  const TermsOfServiceDialog terms{{"Terms of Service", privacy_pages::kTerms},
                                   {"Privacy Policy", privacy_pages::kGame}};
  // A reference instead of a bare this, so closing the terms after the component is gone calls
  // nothing.
  Consent().Show(scene(), terms, [self = ComponentRef<MainScript>(this)] {
    if (MainScript* flow = self.get()) flow->TermsOfServiceDialogClosed();
  });
}

void MainScript::TermsOfServiceDialogClosed() {}

}  // namespace vork
