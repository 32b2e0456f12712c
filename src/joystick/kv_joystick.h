#pragma once

#include <cstdint>

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/rig/orbit_rig.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/routine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace vork {

/// A touch joystick of the on-screen controls (under "MobileControls"): a background image on
/// the joystick's own object and a stick image (`StickRect`) that a finger drags inside a
/// circle around the centre (`CenterReference`). Let go, the stick glides back home. The
/// creature walks by the left stick's `amountH` and `amountV`; the right one (`right`) feeds
/// the orbit rig and owns the attack button (`toIt`, `attackB`), which it shows and hides with
/// itself.
///
/// The game flow closes the sticks (hidden, deaf to fingers) while play stops and opens them
/// again afterwards. A stick gliding home with no finger anywhere on the screen resets itself,
/// and a reset ends open: a closed stick stays closed only while some finger is down.
class kv_Joystick : public Component,
                    public PointerDownHandler,
                    public DragHandler,
                    public PointerUpHandler {
  VORK_COMPONENT(kv_Joystick)

 public:
  // Set in the scene.
  float Radio = 5;            // radius base: the stick's circle is 5 × Radio (world units)
  float SmoothTime = 0.5f;    // the glide home takes 1 − SmoothTime as smoothing time (s)
  float OnPressScale = 1.5f;  // scale of the stick while held
  Color NormalColor = Color::White();    // tint of both images while free
  Color PressColor = Color::White();     // tint of both images while held
  float Duration = 1;                    // (s) of the tint fades and the scale animation
  ComponentRef<UiRect> StickRect;        // the stick that moves; required
  ComponentRef<UiRect> CenterReference;  // marks the centre

  // The state of the stick.
  Vector3 DeathArea;               // the centre (world), refreshed every frame
  Vector3 currentVelocity;         // of the glide home
  bool isFree = false;             // gliding home
  std::int32_t lastId = -2;        // pointer id of the finger holding the stick; −2: nobody
  std::int32_t lastIdMobile = -1;  // that finger's id in the touch list; −1: none
  bool mobile = false;             // follow the finger through the touch list (phones)
  ComponentRef<UiImage> stickImage;
  ComponentRef<UiImage> backImage;
  ComponentRef<Canvas> m_Canvas;  // the canvas the stick lives on
  float diff = 0;                 // (world units) of the centre from the world origin at start
  Vector3 PressScaleVector;

  // Read by the creature every frame: the stick's offset from the centre divided by 150.
  float amountH = 0;
  float amountV = 0;

  bool right = false;  // this stick turns the orbit rig `lok`
  ComponentRef<OrbitRig> lok;
  bool closed = false;
  ObjectRef attackB;  // the attack button: an image, a button and child images
  bool toIt = false;  // this stick sits on the right half of the screen and owns attackB

  static void Describe(TypeBuilder<kv_Joystick>& type);

  /// (world units) The stick's circle; it grows when the centre has moved since start.
  float radio() const;
  float smoothTime() const { return 1 - SmoothTime; }
  float Horizontal() const;
  float Vertical() const;
  /// The place in the current touch list of the finger `lastIdMobile`, or −1.
  std::int32_t GetTouchID() const;

  /// Lets the finger go, hides the stick (and the attack button) and stops it taking fingers.
  void IsClosed();
  /// Shows the stick (and the attack button) and lets it take fingers again.
  void IsOpen();
  /// Eases the stick's scale towards the press scale, or back to 1, over `Duration`.
  Routine ScaleJoysctick(bool increase);

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  Vector3 CentrePosition() const;
  Canvas* FindCanvas() const;
  void Glide();
  void FadeImages(Color target, float duration);
  void ShowImages(bool shown);
  void StickReset();
  std::int32_t FingerOf(std::int32_t pointer_id) const;
};

}  // namespace vork
