#include "loading/loading.h"

#include <algorithm>

#include "game_flow/privacy_pages.h"
#include "game_flow/store_keys.h"
#include "platform/browser/browser.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

constexpr std::int32_t kNoAnswer = -1;  // "npa" when the question is to be asked
constexpr int kGameScene = 1;

}  // namespace

void Loading::Describe(TypeBuilder<Loading>& type) {
  type.Field("loadingDelay", &Loading::loadingDelay)
      .Field("GDPR_Popup", &Loading::GDPR_Popup)
      .Operation("CheckForGDPR", &Loading::CheckForGDPR)
      .Operation("StartGame", &Loading::StartGame)
      .Operation("OnUserClickAccept", &Loading::OnUserClickAccept)
      .Operation("OnUserClickCancel", &Loading::OnUserClickCancel)
      .Operation("OnUserClickPrivacyPolicy", &Loading::OnUserClickPrivacyPolicy);
}

void Loading::Author(ObjectRef popup, float delay) {
  GDPR_Popup = std::move(popup);
  loadingDelay = delay;
}

// The screen can be reached from a paused game (the advert settings), whose time scale of 0
// would hold its delays for ever: time runs here until the popup stops it.
void Loading::Start() {
  engine().time().SetTimeScale(1);
  started_at_ = engine().time().time();
  Invoke("CheckForGDPR", 1);
  Invoke("StartGame", loadingDelay);
}

// A missing answer reads as -1 here, unlike in the advert requests.
void Loading::CheckForGDPR() {
  if (Read(engine().store(), keys::kNpa, kNoAnswer) != kNoAnswer) return;
  if (GDPR_Popup) {
    GDPR_Popup->SetActive(true);
  } else {
    LogError("Loading: GDPR_Popup is not set; the question cannot be shown");
  }
  engine().time().SetTimeScale(0);
}

void Loading::OnUserClickAccept() {
  Answer(0);
}

void Loading::OnUserClickCancel() {
  Answer(1);
}

void Loading::Answer(std::int32_t npa) {
  Write(engine().store(), keys::kNpa, npa);
  if (GDPR_Popup) GDPR_Popup->SetActive(false);
  engine().time().SetTimeScale(1);
}

// The popup stays and the game stays still: the player answers after reading.
void Loading::OnUserClickPrivacyPolicy() {
  OpenInBrowser(privacy_pages::kGame);
}

void Loading::StartGame() {
  if (load_) return;  // asked for already
  load_ = engine().scenes().LoadInBackground(kGameScene);
}

float Loading::progress() const {
  if (load_) return 0.5f + 0.5f * load_->progress();
  if (loadingDelay <= 0) return 0.5f;
  const double waited = engine().time().time() - started_at_;
  return std::clamp(static_cast<float>(waited / loadingDelay), 0.0f, 1.0f) * 0.5f;
}

}  // namespace vork
