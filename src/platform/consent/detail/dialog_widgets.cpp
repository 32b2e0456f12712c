/*
 * Builds the dialogs' basic parts: filled boxes, a full-size shade, text, buttons and toggles.
 * Each function creates an object under the given parent, in the parent's scene, then sets its
 * rectangle and adds its components. Buttons and toggles start from Box, whose image is their
 * background, and carry their caption or mark on a child object. They return the component, so
 * that callers can attach listeners.
 */
#include "platform/consent/detail/dialog_widgets.h"

#include <utility>

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/check_box.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace vork::consent_detail {
namespace {

SceneObject& Placed(SceneObject& parent, const std::string& name, Place place) {
  SceneObject& object = parent.scene().CreateObject(name, &parent);
  RectOf(object).Place(place.anchor, place.pivot, place.position, place.size);
  return object;
}

UiImage& Fill(SceneObject& object, Color color, float corner) {
  UiImage& image = object.AddComponent<UiImage>();
  image.color = color;
  image.cornerRadius = corner;
  return image;
}

}  // namespace

SceneObject& Box(SceneObject& parent, const std::string& name, Place place, Color color,
                 float corner) {
  SceneObject& box = Placed(parent, name, place);
  Fill(box, color, corner);
  return box;
}

SceneObject& Shade(SceneObject& parent, const std::string& name) {
  SceneObject& shade = parent.scene().CreateObject(name, &parent);
  RectOf(shade).Stretch();
  Fill(shade, look::kShade, 0);
  return shade;
}

SceneObject& Text(SceneObject& parent, const std::string& name, Place place, std::string text,
                  TextStyle style) {
  SceneObject& object = Placed(parent, name, place);
  Label& label = object.AddComponent<Label>();
  label.text = std::move(text);
  label.fontSize = style.size;
  label.bold = style.bold;
  label.alignment = style.alignment;
  label.color = style.color;
  return object;
}

Button& PressButton(SceneObject& parent, const std::string& name, Place place, std::string caption,
                    Color fill, Color text, TextAnchor alignment) {
  SceneObject& object = Box(parent, name, place, fill, 8);
  Button& button = object.AddComponent<Button>();
  // The caption gets an object of its own, stretched over the button, so its rectangle can be
  // inset without changing the background's.
  SceneObject& words = parent.scene().CreateObject(name + " Caption", &object);
  RectOf(words).Stretch(12);
  Label& label = words.AddComponent<Label>();
  label.text = std::move(caption);
  label.fontSize = 21;
  label.bold = true;
  label.alignment = alignment;
  label.color = text;
  return button;
}

CheckBox& Toggle(SceneObject& parent, const std::string& name, Place place, bool on) {
  SceneObject& object = Box(parent, name, place, look::kTrack, 8);
  CheckBox& toggle = object.AddComponent<CheckBox>();
  SceneObject& mark = parent.scene().CreateObject(name + " Mark", &object);
  RectOf(mark).Stretch(8);
  UiImage& image = Fill(mark, look::kAction, 4);
  // The mark lies over the box, so it is taken out of raycasts to leave pointer hits to the box's
  // own image.
  image.raycastTarget = false;
  toggle.graphic = &image;
  // This finds the background that Box added; the mark's image is on the child object and is not
  // confused with it.
  toggle.targetGraphic = object.GetComponent<UiImage>();
  // Set without notifying, since the starting state is not a change made by the player.
  toggle.SetIsOnWithoutNotify(on);
  return toggle;
}

}  // namespace vork::consent_detail
