#include "platform/consent/consent.h"

#include <memory>

#include "game_flow/main_script.h"
#include "game_flow/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/scene/routine.h"

namespace vork {
namespace {

constexpr const char* kAdsTitle = "Ads Personalization";
constexpr const char* kAdsText =
    "When enabled, you'll see ads that are more relevant to you. Otherwise, you will still "
    "receive ads, but they will no longer be tailored toward you.";
// The advertising service's, the engine's and the game's own privacy pages, in this order.
constexpr const char* kPrivacyLinks[] = {
    "https://vork.example/privacy/adverts",
    "https://vork.example/privacy/engine",
    "https://vork.example/privacy",
};
constexpr const char* kTermsLink = "https://vork.example/terms";
constexpr const char* kPrivacyLink = "https://vork.example/privacy";

}  // namespace

// Where the rules do not apply the question counts as settled for good.
void MainScript::SettleConsent() {
  SettingsStore& store = engine().store();
  if (!Consent().RulesApply()) Write(store, keys::kConsentIsSet, 1);
  if (Read(store, keys::kConsentIsSet) == 0) StartRoutine(ShowGDPRConsentDialogAndWait());
}

Routine MainScript::ShowGDPRConsentDialogAndWait() {
  ConsentDialog dialog;
  dialog.sections.push_back({ADS_PERSONALIZATION_CONSENT, kAdsTitle, kAdsText, true});
  dialog.privacy_links.assign(std::begin(kPrivacyLinks), std::end(kPrivacyLinks));
  const std::shared_ptr<const DialogWait> wait = Consent().Show(dialog);
  while (wait && !wait->closed()) co_await NextFrame();

  SettingsStore& store = engine().store();
  const bool personalised = Consent().StateOf(ADS_PERSONALIZATION_CONSENT) == ConsentState::kYes;
  Write(store, keys::kNpa, personalised ? 0 : 1);
  // The terms follow the first answer only.
  if (Read(store, keys::kConsentIsSet) == 0) ShowTermsOfService();
  Write(store, keys::kConsentIsSet, 1);
}

void MainScript::ShowTermsOfService() {
  Consent().Show(TermsOfServiceDialog{kTermsLink, kPrivacyLink},
                 [self = ComponentRef<MainScript>(this)] {
                   if (MainScript* flow = self.get()) flow->TermsOfServiceDialogClosed();
                 });
}

void MainScript::TermsOfServiceDialogClosed() {}

}  // namespace vork
