/*
 * Runs a full-screen advert from its first frame to its removal. A look builds the objects and
 * hands back the countdown label and the close button; Begin keeps them with the callback and sets
 * the time, and Update lowers that time and refreshes both controls until the advert is closed.
 * When a rewarded advert's time runs out, the callback is called once. A press of the button goes
 * through Close, which may refuse; Remove does not look at the time.
 */
#include "platform/ads/advert_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace vork {
namespace {

constexpr Color kPlainBackdrop{0.02f, 0.02f, 0.03f, 0.97f};
constexpr Color kPlainText{0.94f, 0.94f, 0.92f, 1};
constexpr Color kPlainButton{0.24f, 0.27f, 0.32f, 1};

Label& AddLabel(SceneObject& object, std::string text, int size, TextAnchor alignment) {
  Label& label = object.AddComponent<Label>();
  label.text = std::move(text);
  label.fontSize = size;
  label.alignment = alignment;
  label.color = kPlainText;
  return label;
}

// Whole seconds left, counted up: 4.2 s reads 5.
std::string Seconds(float seconds) {
  // Rounding up shows 1 through the last second, so 0 never stands beside a countdown that is
  // still running.
  return std::to_string(static_cast<int>(std::ceil(seconds)));
}

}  // namespace

AdvertFace PlainAdvertLook(Scene& scene, SceneObject& canvas, const AdvertCard&) {
  SceneObject& backdrop = scene.CreateObject("advertBackdrop", &canvas);
  RectOf(backdrop).Stretch();
  backdrop.AddComponent<UiImage>().color = kPlainBackdrop;

  SceneObject& countdown = scene.CreateObject("advertCountdown", &canvas);
  RectOf(countdown).Place({0, 1}, {0, 1}, {24, -16}, {500, 48});
  AdvertFace face;
  face.countdown = &AddLabel(countdown, "", 26, TextAnchor::kMiddleLeft);

  SceneObject& close = scene.CreateObject("advertCloseButton", &canvas);
  RectOf(close).Place({1, 1}, {1, 1}, {-24, -16}, {160, 56});
  UiImage& plate = close.AddComponent<UiImage>();
  plate.color = kPlainButton;
  plate.cornerRadius = 8;
  face.close = &close.AddComponent<Button>();
  SceneObject& caption = scene.CreateObject("advertCloseButton Caption", &close);
  RectOf(caption).Stretch(4);
  AddLabel(caption, "Close", 24, TextAnchor::kMiddleCenter).bold = true;
  return face;
}

void AdvertScreen::Describe(TypeBuilder<AdvertScreen>& type) {
  type.Field("secondsLeft", &AdvertScreen::seconds_left_).Operation("Close", &AdvertScreen::Close);
}

void AdvertScreen::Begin(AdFormat format, std::string unit, AdvertFace face,
                         std::function<void()> on_watched) {
  format_ = format;
  unit_ = std::move(unit);
  face_ = std::move(face);
  on_watched_ = std::move(on_watched);
  seconds_left_ = rewarded() ? kRewardedLength : kInterstitialLockout;
  if (Button* close = face_.close.get()) {
    // The listener holds a reference that it checks, not a bare this, so a press after the screen
    // has gone does nothing.
    close->onClick.AddListener([self = ComponentRef<AdvertScreen>(this)] {
      if (AdvertScreen* screen = self.get()) screen->Close();
    });
    // Enter closes the advert instead of pressing a control of the game underneath.
    EventSystemOf(scene()).SetSelected(close);
  }
  ShowTimeLeft();
}

void AdvertScreen::Update() {
  if (closed_) return;
  // Unscaled time keeps the countdown moving while the game behind is held still; a frame longer
  // than the time left stops at 0.
  seconds_left_ = std::max(0.f, seconds_left_ - engine().time().unscaledDeltaTime());
  if (seconds_left_ <= 0 && on_watched_) Finish();
  ShowTimeLeft();
}

// A rewarded advert that has played to the end pays, once.
void AdvertScreen::Finish() {
  // Emptied before the call: the callback may remove this screen, which clears on_watched_, and
  // that must not destroy the function still running. The empty member also keeps Update from
  // coming here again.
  std::function<void()> watched = std::move(on_watched_);
  on_watched_ = nullptr;
  if (rewarded() && watched) watched();
}

void AdvertScreen::ShowTimeLeft() {
  const bool running = seconds_left_ > 0;
  if (Button* close = face_.close.get()) close->interactable = rewarded() || !running;
  Label* countdown = face_.countdown.get();
  if (!countdown) return;
  if (rewarded()) {
    countdown->text = running ? "Reward in " + Seconds(seconds_left_) : "Reward earned";
  } else {
    countdown->text = running ? "Advert \u00b7 " + Seconds(seconds_left_) : "Advert";
  }
}

void AdvertScreen::Close() {
  if (closed_) return;
  // The button is disabled in this case, but scripts can reach Close directly, so the lockout is
  // checked here too.
  if (!rewarded() && seconds_left_ > 0) {
    LogError("AdvertScreen: the advert \"" + unit_ + "\" cannot be closed for another " +
             Seconds(seconds_left_) + " s");
    return;
  }
  Remove();
}

void AdvertScreen::Remove() {
  if (closed_) return;
  closed_ = true;
  // A rewarded advert closed with 3 s left pays nothing: its callback is dropped here uncalled.
  on_watched_ = nullptr;
  scene().Destroy(object());
}

}  // namespace vork
