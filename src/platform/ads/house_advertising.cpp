#include "platform/ads/house_advertising.h"

#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"

namespace vork {

void HouseAdverts::Describe(TypeBuilder<HouseAdverts>& type) {
  // Nothing a script writes gets through: the values read back are taken and change nothing.
  type.Property("requests", &HouseAdverts::requests,
                [](HouseAdverts&, const ReadOnly<std::vector<std::string>>&) {})
      .Property("showing", &HouseAdverts::showing,
                [](HouseAdverts&, const ReadOnly<std::string>&) {})
      .Property("initialized", &HouseAdverts::initialized,
                [](HouseAdverts&, const ReadOnly<bool>&) {});
}

ReadOnly<std::vector<std::string>> HouseAdverts::requests() const {
  return {network_ ? network_->Requests() : std::vector<std::string>{}};
}

HouseAdvertising::HouseAdvertising(Settings settings)
    : settings_(std::move(settings)), network_(HouseAdNetwork::Open(settings_.network)) {
  if (!settings_.look) settings_.look = PlainAdvertLook;
}

HouseAdvertising::~HouseAdvertising() = default;

void HouseAdvertising::Initialize(std::function<void()> on_done) {
  network_->Initialize(std::move(on_done));
}

InterstitialAdPtr HouseAdvertising::CreateInterstitial(std::string unit_id) {
  return network_->CreateInterstitial(std::move(unit_id));
}

RewardedAdPtr HouseAdvertising::CreateRewarded(std::string unit_id) {
  return network_->CreateRewarded(std::move(unit_id));
}

void HouseAdvertising::AtFrameBoundary(Engine& engine) {
  network_->AdvanceClock(engine.time().realtime(), settings_.wait_for_due_events);
  if (!engine.scenes().has_current()) return;
  Scene& scene = engine.scene();
  HouseAdverts& status = StatusIn(scene);
  TakeOff(engine);
  if (!on_screen_) {
    if (std::optional<AdToShow> next = network_->TakeShow()) PutOn(engine, status, *next);
  }
  status.SetShowing(on_screen_ && screen_ ? screen_->unit() : std::string());
}

HouseAdverts& HouseAdvertising::StatusIn(Scene& scene) {
  if (HouseAdverts* status = status_.get()) return *status;
  HouseAdverts& status = scene.CreateObject(HouseAdverts::kObjectName).AddComponent<HouseAdverts>();
  status.Watch(network_);
  status_ = &status;
  return status;
}

// An advert leaves the screen when the player closed it, when the game destroyed it, or with
// the scene it was shown in.
void HouseAdvertising::TakeOff(Engine& engine) {
  if (!on_screen_) return;
  AdvertScreen* screen = screen_.get();
  if (screen && !screen->closed() && network_->IsDestroyed(on_screen_)) screen->Remove();
  if (screen && !screen->closed()) return;
  network_->Closed(on_screen_);
  on_screen_.reset();
  screen_ = nullptr;
  // Only the pause that the advert made is lifted.
  Time& time = engine.time();
  if (time.timeScale() == 0) time.SetTimeScale(time_scale_before_);
}

void HouseAdvertising::PutOn(Engine& engine, HouseAdverts& status, const AdToShow& advert) {
  Scene& scene = engine.scene();
  Time& time = engine.time();
  time_scale_before_ = time.timeScale();
  time.SetTimeScale(0);
  SceneObject& canvas_object = scene.CreateObject("advertCanvas", &status.object());
  canvas_object.AddComponent<Canvas>().sortingOrder = AdvertScreen::kSortingOrder;
  const AdvertCard card{advert.format, advert.unit, ++shown_};
  AdvertFace face = settings_.look(scene, canvas_object, card);
  std::function<void()> watched;
  if (advert.format == AdFormat::kRewarded) {
    watched = [network = network_, slot = advert.slot] { network->Watched(slot); };
  }
  AdvertScreen& screen = canvas_object.AddComponent<AdvertScreen>();
  screen.Begin(advert.format, advert.unit, std::move(face), std::move(watched));
  network_->Shown(advert.slot);
  on_screen_ = advert.slot;
  screen_ = &screen;
}

}  // namespace vork
