/*
 * Builds the game's controls by composition. MakeGroup and MakeFullGroup create an object and
 * place its rectangle, panels and backdrops add an image to such an object, and buttons, sliders
 * and check boxes add a behaviour component and child objects to a panel. Each function returns
 * the object a caller goes on with, so handlers, values or visibility can be set on it afterwards.
 * Child objects take the control's name plus a suffix, which keeps them apart from the control
 * itself.
 */
#include "content/game_ui/widgets.h"

#include <utility>

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/check_box.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace vork {
namespace {

constexpr float kCorner = 8;       // (canvas units) of buttons and panels
constexpr float kHandle = 26;      // (canvas units) the slider's handle
constexpr float kBoxSize = 34;     // (canvas units) the check box's square
constexpr float kCaptionGap = 14;  // (canvas units) between a box and its caption
constexpr int kCaptionSize = 24;   // (canvas units) button captions

// Returns the image so that a caller can adjust it in the same statement, as the slider's fill and
// the check mark do to give up pointer presses.
UiImage& AddImage(SceneObject& object, Color color, float corner) {
  UiImage& image = object.AddComponent<UiImage>();
  image.color = color;
  image.cornerRadius = corner;
  return image;
}

}  // namespace

SceneObject& MakeGroup(Scene& scene, const std::string& name, SceneObject& parent, Spot spot) {
  SceneObject& group = scene.CreateObject(name, &parent);
  RectOf(group).Place(spot.anchor, spot.pivot, spot.position, spot.size);
  return group;
}

SceneObject& MakeFullGroup(Scene& scene, const std::string& name, SceneObject& parent) {
  SceneObject& group = scene.CreateObject(name, &parent);
  RectOf(group).Stretch();
  return group;
}

SceneObject& MakePanel(Scene& scene, const std::string& name, SceneObject& parent, Spot spot,
                       Color color) {
  SceneObject& panel = MakeGroup(scene, name, parent, spot);
  AddImage(panel, color, kCorner);
  return panel;
}

SceneObject& MakeBackdrop(Scene& scene, const std::string& name, SceneObject& parent, Color color) {
  SceneObject& backdrop = MakeFullGroup(scene, name, parent);
  AddImage(backdrop, color, 0);
  return backdrop;
}

SceneObject& MakeLabel(Scene& scene, const std::string& name, SceneObject& parent, Spot spot,
                       std::string text, LabelStyle style) {
  SceneObject& object = MakeGroup(scene, name, parent, spot);
  Label& label = object.AddComponent<Label>();
  label.text = std::move(text);
  label.fontSize = style.size;
  label.alignment = style.alignment;
  label.bold = style.bold;
  label.color = style.color;
  return object;
}

SceneObject& MakeButton(Scene& scene, const std::string& name, SceneObject& parent, Spot spot,
                        std::string caption, Color color) {
  SceneObject& button = MakePanel(scene, name, parent, spot, color);
  button.AddComponent<Button>();
  // The caption is a child of the button, so it moves and hides with it. Its look is fixed here;
  // only the text comes from the caller.
  SceneObject& text = scene.CreateObject(name + " Caption", &button);
  RectOf(text).Stretch(4);
  Label& label = text.AddComponent<Label>();
  label.text = std::move(caption);
  label.fontSize = kCaptionSize;
  label.bold = true;
  label.alignment = TextAnchor::kMiddleCenter;
  label.color = palette::kText;
  return button;
}

SceneObject& MakeSlider(Scene& scene, const std::string& name, SceneObject& parent, Spot spot,
                        float min_value, float max_value, bool whole_numbers) {
  SceneObject& object = MakePanel(scene, name, parent, spot, palette::kTrack);
  Slider& slider = object.AddComponent<Slider>();
  slider.minValue = min_value;
  slider.maxValue = max_value;
  slider.wholeNumbers = whole_numbers;
  // Starts at the lower end; a caller with a stored setting has to assign its value after this
  // returns.
  slider.value = min_value;

  SceneObject& fill_area = MakeFullGroup(scene, name + " Fill Area", object);
  SceneObject& fill = MakeFullGroup(scene, name + " Fill", fill_area);
  // The fill lies over the track, so it must not catch presses that are meant for the slider.
  AddImage(fill, palette::kButton, kCorner).raycastTarget = false;
  slider.fillRect = &RectOf(fill);

  // The handle's parent is the area that takes presses; inset so the handle stays on the track.
  SceneObject& slide_area = scene.CreateObject(name + " Handle Area", &object);
  RectOf(slide_area).Stretch(0);
  // On a stretched rectangle the size delta is added to the parent's size: a track 300 wide leaves
  // an area of 300 - 26 = 274. The 26 units held back are one handle width, half a handle for
  // either end.
  RectOf(slide_area).SetSizeDelta({-kHandle, 0});
  // The pivot is the handle's middle, so its centre marks the value. At 26 by 36 it is taller than
  // it is wide, which makes it easier to grab.
  SceneObject& handle = MakeGroup(scene, name + " Handle", slide_area,
                                  {{0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kHandle, kHandle + 10}});
  AddImage(handle, palette::kText, kCorner);
  slider.handleRect = &RectOf(handle);
  slider.targetGraphic = handle.GetComponent<UiImage>();
  return object;
}

// Returns the box, which carries the CheckBox and the plain `name`, not the row around it. Hiding
// the returned object therefore leaves the caption standing; the row is its parent.
SceneObject& MakeCheckBox(Scene& scene, const std::string& name, SceneObject& parent, Spot spot,
                          std::string caption) {
  SceneObject& row = MakeGroup(scene, name + " Row", parent, spot);
  SceneObject& box = MakePanel(
      scene, name, row, {{0, 0.5f}, {0, 0.5f}, {0, 0}, {kBoxSize, kBoxSize}}, palette::kTrack);
  CheckBox& check = box.AddComponent<CheckBox>();
  SceneObject& mark = scene.CreateObject(name + " Mark", &box);
  RectOf(mark).Stretch(7);
  // The mark covers most of the box, so it leaves presses to the box behind it.
  AddImage(mark, palette::kButton, 3).raycastTarget = false;
  check.graphic = mark.GetComponent<UiImage>();
  check.targetGraphic = box.GetComponent<UiImage>();
  // The caption begins at 34 + 14 = 48 and gets the rest of the row: a spot 300 wide leaves it
  // 252. A spot has to be wider than 48 for any caption to fit.
  const float text_left = kBoxSize + kCaptionGap;
  MakeLabel(scene, name + " Caption", row,
            {{0, 0.5f}, {0, 0.5f}, {text_left, 0}, {spot.size.x - text_left, spot.size.y}},
            std::move(caption), {.size = 22, .alignment = TextAnchor::kMiddleLeft});
  return box;
}

}  // namespace vork
