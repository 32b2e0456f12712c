#include "joystick/kv_joystick.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "joystick/kv_joystick_utils.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/math/smoothing.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"

namespace vork {
namespace {

constexpr std::int32_t kNobody = -2;    // lastId while no finger holds the stick
constexpr std::int32_t kNoFinger = -1;  // lastIdMobile while no touch is followed
constexpr float kOutputScale = 150;     // (world units) of offset for an output of 1
constexpr float kHome = 0.1f;           // (world units) a gliding stick this near snaps home
constexpr float kStartFade = 0.1f;      // (s) of the first fade to the normal tint
constexpr float kCircleFromRadio = 5;   // the circle's radius per unit of Radio

float PlaneDistance(Vector3 a, Vector3 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The image of `object` itself (whatever its state) and those of its active descendants.
void ShowImagesOf(SceneObject& object, bool shown) {
  if (UiImage* own = object.GetComponent<UiImage>()) own->SetEnabled(shown);
  for (UiImage* image : object.GetComponentsInChildren<UiImage>()) image->SetEnabled(shown);
}

}  // namespace

void kv_Joystick::Describe(TypeBuilder<kv_Joystick>& type) {
  type.Field("Radio", &kv_Joystick::Radio)
      .Field("SmoothTime", &kv_Joystick::SmoothTime)
      .Field("OnPressScale", &kv_Joystick::OnPressScale)
      .Field("NormalColor", &kv_Joystick::NormalColor)
      .Field("PressColor", &kv_Joystick::PressColor)
      .Field("Duration", &kv_Joystick::Duration)
      .Field("StickRect", &kv_Joystick::StickRect)
      .Field("CenterReference", &kv_Joystick::CenterReference)
      .Field("DeathArea", &kv_Joystick::DeathArea)
      .Field("currentVelocity", &kv_Joystick::currentVelocity)
      .Field("isFree", &kv_Joystick::isFree)
      .Field("lastId", &kv_Joystick::lastId)
      .Field("lastIdMobile", &kv_Joystick::lastIdMobile)
      .Field("mobile", &kv_Joystick::mobile)
      .Field("stickImage", &kv_Joystick::stickImage)
      .Field("backImage", &kv_Joystick::backImage)
      .Field("m_Canvas", &kv_Joystick::m_Canvas)
      .Field("diff", &kv_Joystick::diff)
      .Field("PressScaleVector", &kv_Joystick::PressScaleVector)
      .Field("amountH", &kv_Joystick::amountH)
      .Field("amountV", &kv_Joystick::amountV)
      .Field("right", &kv_Joystick::right)
      .Field("lok", &kv_Joystick::lok)
      .Field("closed", &kv_Joystick::closed)
      .Field("attackB", &kv_Joystick::attackB)
      .Field("toIt", &kv_Joystick::toIt)
      .Operation("IsOpen", &kv_Joystick::IsOpen)
      .Operation("IsClosed", &kv_Joystick::IsClosed)
      .Operation("ScaleJoysctick", &kv_Joystick::ScaleJoysctick);
}

Vector3 kv_Joystick::CentrePosition() const {
  // Without a centre of its own the stick circles the joystick's own place.
  const UiRect* centre = CenterReference.get();
  return centre ? centre->object().position() : object().position();
}

float kv_Joystick::radio() const {
  return kCircleFromRadio * Radio + std::abs(diff - CentrePosition().Length());
}

float kv_Joystick::Horizontal() const {
  const UiRect* stick = StickRect.get();
  return stick ? (stick->object().position().x - CentrePosition().x) / Radio : 0;
}

float kv_Joystick::Vertical() const {
  const UiRect* stick = StickRect.get();
  return stick ? (stick->object().position().y - CentrePosition().y) / Radio : 0;
}

std::int32_t kv_Joystick::GetTouchID() const {
  const std::vector<Touch>& touches = engine().input().touches();
  for (std::size_t i = 0; i < touches.size(); ++i) {
    if (touches[i].fingerId == lastIdMobile) return static_cast<std::int32_t>(i);
  }
  return kNoFinger;
}

// The canvas on the topmost object above the stick, else the first active one below that.
Canvas* kv_Joystick::FindCanvas() const {
  SceneObject* top = &object();
  while (top->parent()) top = top->parent();
  if (Canvas* canvas = top->GetComponent<Canvas>()) return canvas;
  return top->GetComponentInChildren<Canvas>();
}

void kv_Joystick::Start() {
  closed = false;
  if (!StickRect) {
    LogError("Please add the stick for joystick work!.");
    SetEnabled(false);
    return;
  }
  m_Canvas = FindCanvas();
  if (!m_Canvas) {
    LogError("Required at lest one canvas for joystick work.!");
    SetEnabled(false);
    return;
  }
  DeathArea = CentrePosition();
  diff = DeathArea.Length();
  PressScaleVector = {OnPressScale, OnPressScale, OnPressScale};
  if (UiImage* back = object().GetComponent<UiImage>()) {
    backImage = back;
    stickImage = StickRect->object().GetComponent<UiImage>();
    FadeImages(NormalColor, kStartFade);
  }
}

void kv_Joystick::Update() {
  DeathArea = CentrePosition();
  UiRect* stick = StickRect.get();
  if (!stick) return;
  const Vector3 at = stick->object().position();
  amountH = (at.x - DeathArea.x) / kOutputScale;
  amountV = (at.y - DeathArea.y) / kOutputScale;
  if (right) {
    if (OrbitRig* rig = lok.get()) {
      rig->xInput = amountH;
      rig->yInput = amountV;
    }
  }
  if (isFree) Glide();
}

void kv_Joystick::Glide() {
  SceneObject& stick = StickRect->object();
  const float dt = engine().time().deltaTime();
  const Vector3 next = SmoothDamp(stick.position(), DeathArea, currentVelocity, smoothTime(), dt);
  stick.SetPosition(next);
  if (Vector3::Distance(next, DeathArea) < kHome) {
    isFree = false;
    stick.SetPosition(DeathArea);
  }
  if (engine().input().touches().empty()) StickReset();
}

void kv_Joystick::StickReset() {
  IsClosed();
  IsOpen();
}

// The finger that went down as `pointer_id`. Pointer ids are finger ids here, so the touch of
// that id is the one; the newest touch stands in when no touch carries it. (Two thumbs put
// down in the same frame would otherwise both be taken for the newer one.)
std::int32_t kv_Joystick::FingerOf(std::int32_t pointer_id) const {
  const std::vector<Touch>& touches = engine().input().touches();
  for (const Touch& touch : touches) {
    if (touch.fingerId == pointer_id) return touch.fingerId;
  }
  return touches.back().fingerId;
}

void kv_Joystick::OnPointerDown(const PointerEvent& event) {
  if (lastId != kNobody || closed) return;
  lastId = event.pointer_id;
  if (mobile && !engine().input().touches().empty()) lastIdMobile = FingerOf(event.pointer_id);
  StopAllRoutines();
  StartRoutine(ScaleJoysctick(true));
  OnDrag(event);
  if (backImage) FadeImages(PressColor, Duration);
}

void kv_Joystick::OnDrag(const PointerEvent& event) {
  if (event.pointer_id != lastId || closed) return;
  isFree = false;
  const Canvas* canvas = m_Canvas.get();
  UiRect* stick = StickRect.get();
  if (!canvas || !stick) return;
  const Vector3 p = kv_JoystickUtils::TouchPosition(*canvas, GetTouchID());
  // A finger that strays into the other stick's half of the screen lets go of this one; the
  // stick is still placed, and glides home from there.
  const int half = engine().input().screenWidth() / 2;
  const float middle = static_cast<float>(half);
  if ((toIt && p.x < middle) || (!toIt && p.x > middle)) StickReset();
  if (PlaneDistance(DeathArea, p) < radio()) {
    stick->object().SetPosition(p);
  } else {
    stick->object().SetPosition(DeathArea + (p - DeathArea).Normalized() * radio());
  }
}

void kv_Joystick::OnPointerUp(const PointerEvent& event) {
  isFree = true;
  currentVelocity = Vector3::Zero();
  if (event.pointer_id != lastId) return;
  lastId = kNobody;
  StopAllRoutines();
  StartRoutine(ScaleJoysctick(false));
  if (backImage) FadeImages(NormalColor, Duration);
}

void kv_Joystick::IsClosed() {
  closed = true;
  lastId = kNobody;
  lastIdMobile = kNoFinger;
  isFree = true;
  currentVelocity = Vector3::Zero();
  StopAllRoutines();
  if (backImage) FadeImages(NormalColor, Duration);
  ShowImages(false);
}

void kv_Joystick::IsOpen() {
  closed = false;
  lastId = kNobody;
  lastIdMobile = kNoFinger;
  ShowImages(true);
}

void kv_Joystick::ShowImages(bool shown) {
  ShowImagesOf(object(), shown);
  if (!toIt) return;
  SceneObject* button = attackB.get();
  if (!button) return;
  if (Button* control = button->GetComponent<Button>()) control->SetInteractable(shown);
  ShowImagesOf(*button, shown);
}

// Real time, alpha included, so the tints finish while the game is paused too.
void kv_Joystick::FadeImages(Color target, float duration) {
  if (UiImage* back = backImage.get()) back->CrossFadeColor(target, duration, true, true);
  if (UiImage* stick = stickImage.get()) stick->CrossFadeColor(target, duration, true, true);
}

Routine kv_Joystick::ScaleJoysctick(bool increase) {
  float elapsed = 0;
  while (elapsed < Duration) {
    UiRect* stick = StickRect.get();
    if (!stick) co_return;
    const Vector3 target = increase ? PressScaleVector : Vector3::One();
    const float fraction = std::clamp(elapsed / Duration, 0.0f, 1.0f);
    SceneObject& moved = stick->object();
    moved.SetLocalScale(Vector3::Lerp(moved.localScale(), target, fraction));
    elapsed += engine().time().deltaTime();
    co_await NextFrame();
  }
}

}  // namespace vork
