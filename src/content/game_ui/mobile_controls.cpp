#include "content/game_ui/mobile_controls.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/game_ui/touch_controls.h"
#include "content/game_ui/widgets.h"
#include "creature/third_person_movement.h"
#include "game_flow/main_script.h"
#include "joystick/kv_joystick.h"
#include "platform/picture/picture.h"
#include "platform/rig/orbit_rig.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace vork {
namespace {

constexpr UiVector kCentre{0.5f, 0.5f};
constexpr UiVector kBottomLeft{0, 0};
constexpr UiVector kBottomRight{1, 0};

// The sticks: a full push is 150 canvas units from the centre (5 × Radio), which reads as an
// output of 1 on a 1280×720 screen.
constexpr float kRadio = 30;
constexpr float kBackSize = 300;  // (canvas units) the circle the stick moves in
constexpr float kRingSize = 220;
constexpr float kKnobSize = 120;
constexpr UiVector kMoveAt{210, 200};   // from the bottom-left corner, under the left thumb
constexpr UiVector kLookAt{-210, 200};  // from the bottom-right corner, under the right thumb
// SmoothTime. Every frame without a finger on the screen resets a gliding stick, which starts
// its glide afresh from rest: only a short smoothing time (1 − 0.97 s) brings it home quickly,
// in about a third of a second, so the creature stops soon after the thumb lifts.
constexpr float kGlide = 0.97f;
// A press tints the stick without growing it: the reset in each frame without a finger stops
// the animation that would shrink it back, so a grown stick would stay grown once let go.
constexpr float kPressScale = 1;
constexpr float kTintTime = 0.2f;  // (s) of the tint fades and the scale animation
constexpr Color kPressTint{1, 0.8f, 0.74f, 1};
constexpr Color kBackColor{0.09f, 0.11f, 0.14f, 0.45f};
constexpr Color kRingColor{0.94f, 0.94f, 0.92f, 0.1f};
constexpr Color kKnobColor{0.94f, 0.94f, 0.92f, 0.8f};

// The attack button, up and to the left of the right stick: the thumb reaches it from there.
constexpr UiVector kAttackAt{-440, 400};
constexpr float kAttackSize = 150;
constexpr float kIconSize = 100;
constexpr Color kAttackColor{0.78f, 0.16f, 0.14f, 0.85f};

UiImage& AddCircle(SceneObject& object, float size, Color color) {
  UiImage& image = object.AddComponent<UiImage>();
  image.color = color;
  image.cornerRadius = size / 2;
  return image;
}

SceneObject& MakeCircle(Scene& scene, const std::string& name, SceneObject& parent, float size,
                        Color color) {
  SceneObject& circle = MakeGroup(scene, name, parent, {kCentre, kCentre, {0, 0}, {size, size}});
  AddCircle(circle, size, color);
  return circle;
}

kv_Joystick& MakeStick(Scene& scene, SceneObject& parent, const std::string& name, UiVector corner,
                       UiVector position) {
  SceneObject& back =
      MakeGroup(scene, name, parent, {corner, kCentre, position, {kBackSize, kBackSize}});
  AddCircle(back, kBackSize, kBackColor);
  MakeCircle(scene, name + "Ring", back, kRingSize, kRingColor);
  SceneObject& centre = MakeGroup(scene, name + "Centre", back, {kCentre, kCentre, {0, 0}, {0, 0}});
  SceneObject& knob = MakeCircle(scene, name + "Knob", back, kKnobSize, kKnobColor);
  kv_Joystick& stick = back.AddComponent<kv_Joystick>();
  stick.Radio = kRadio;
  stick.SmoothTime = kGlide;
  stick.OnPressScale = kPressScale;
  stick.PressColor = kPressTint;
  stick.Duration = kTintTime;
  stick.StickRect = &RectOf(knob);
  stick.CenterReference = &RectOf(centre);
  stick.mobile = true;
  return stick;
}

// A bite seen from the front: four upper teeth closing between three lower ones. (x, y) run
// over the icon from its bottom-left corner, 0 to 1.
bool InBite(float x, float y) {
  constexpr float kLeft = 0.12f, kRight = 0.88f, kHalfTooth = 0.095f;
  if (x < kLeft || x > kRight) return false;
  if ((y >= 0.7f && y <= 0.8f) || (y >= 0.2f && y <= 0.3f)) return true;  // the jaws
  for (int k = 0; k < 4; ++k) {
    const float upper = kLeft + kHalfTooth * (2 * static_cast<float>(k) + 1);
    if (y >= 0.5f && y < 0.7f && std::abs(x - upper) <= kHalfTooth * (y - 0.5f) / 0.2f) return true;
    const float lower = upper + kHalfTooth;
    if (k < 3 && y > 0.3f && y <= 0.5f && std::abs(x - lower) <= kHalfTooth * (0.5f - y) / 0.2f) {
      return true;
    }
  }
  return false;
}

// White on clear, smoothed by sampling each pixel nine times; the button's image tints it.
std::shared_ptr<const Picture> BiteIcon() {
  constexpr int kSide = 96, kSamples = 3;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
  for (int row = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (static_cast<float>(column) + (sx + 0.5f) / kSamples) / kSide;
          const float y = 1 - (static_cast<float>(row) + (sy + 0.5f) / kSamples) / kSide;
          inside += InBite(x, y) ? 1 : 0;
        }
      }
      const std::size_t at = (static_cast<std::size_t>(row) * kSide + column) * 4;
      rgba[at] = rgba[at + 1] = rgba[at + 2] = 255;
      rgba[at + 3] = static_cast<std::uint8_t>(255 * inside / (kSamples * kSamples));
    }
  }
  return std::make_shared<const Picture>(kSide, kSide, std::move(rgba));
}

SceneObject& MakeAttackButton(Scene& scene, SceneObject& parent, ThirdPersonMovement* creature) {
  SceneObject& attack = MakeGroup(scene, "attackButton", parent,
                                  {kBottomRight, kCentre, kAttackAt, {kAttackSize, kAttackSize}});
  AddCircle(attack, kAttackSize, kAttackColor);
  Button& button = attack.AddComponent<Button>();
  SceneObject& icon =
      MakeGroup(scene, "attackIcon", attack, {kCentre, kCentre, {0, 0}, {kIconSize, kIconSize}});
  UiImage& image = icon.AddComponent<UiImage>();
  image.picture = BiteIcon();
  image.raycastTarget = false;
  if (creature && creature->Type().FindOperation("Attack"))
    button.onClick.Bind(*creature, "Attack");
  return attack;
}

ThirdPersonMovement* FindCreature(Scene& scene) {
  SceneObject* model = scene.FindAny("T-Pose");
  SceneObject* root = model ? model->parent() : nullptr;
  return root ? root->GetComponent<ThirdPersonMovement>() : nullptr;
}

OrbitRig* RigOf(ThirdPersonMovement* creature) {
  SceneObject* camera = creature ? creature->cam.get() : nullptr;
  return camera ? camera->GetComponent<OrbitRig>() : nullptr;
}

}  // namespace

void BuildMobileControls(Scene& scene, MainScript& flow) {
  SceneObject* controls = flow.MobileControls.get();
  if (!controls) return;
  ThirdPersonMovement* creature = FindCreature(scene);
  SceneObject& sticks = MakeFullGroup(scene, "touchSticks", *controls);
  kv_Joystick& move = MakeStick(scene, sticks, "moveStick", kBottomLeft, kMoveAt);
  kv_Joystick& look = MakeStick(scene, sticks, "lookStick", kBottomRight, kLookAt);
  look.right = true;
  look.lok = RigOf(creature);
  look.toIt = true;
  look.attackB = &MakeAttackButton(scene, sticks, creature);
  if (creature) {
    creature->leftJoyStick = &move.object();
    creature->rightJoyStick = &look.object();
  }
  sticks.SetActive(false);
  TouchControls& follow = scene.CreateObject("TouchControls").AddComponent<TouchControls>();
  follow.sticks = &sticks;
  follow.creature = creature;
}

}  // namespace vork
