#pragma once

#include <string>

#include "platform/math/color.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_geometry.h"

namespace vork {

class Button;
class CheckBox;
class SceneObject;

namespace consent_detail {

// The package's own look: its dialogs come with the package, not with the game, and are laid
// out in canvas units of a 1280×720 screen.
namespace look {
inline constexpr Color kShade{0, 0, 0, 0.7f};
inline constexpr Color kBox{0.11f, 0.12f, 0.15f, 1};
inline constexpr Color kText{0.95f, 0.95f, 0.95f, 1};
inline constexpr Color kDim{0.72f, 0.74f, 0.78f, 1};
inline constexpr Color kLink{0.55f, 0.78f, 1, 1};
inline constexpr Color kLinkFill{0.17f, 0.19f, 0.24f, 1};
inline constexpr Color kAction{0.16f, 0.45f, 0.86f, 1};
inline constexpr Color kTrack{0.24f, 0.26f, 0.31f, 1};
}  // namespace look

/// Where a rectangle goes in its parent: both anchors at `anchor`, its `pivot` there, moved by
/// `position`, `size` large (canvas units).
struct Place {
  UiVector anchor{0.5f, 0.5f};
  UiVector pivot{0.5f, 0.5f};
  UiVector position;
  UiVector size{100, 100};
};

/// A filled rectangle that takes pointers, so nothing under it reacts to a press on it.
SceneObject& Box(SceneObject& parent, const std::string& name, Place place, Color color,
                 float corner = 10);
/// A full-size shade over the parent.
SceneObject& Shade(SceneObject& parent, const std::string& name);

struct TextStyle {
  int size = 20;
  bool bold = false;
  TextAnchor alignment = TextAnchor::kUpperLeft;
  Color color = look::kText;
};
SceneObject& Text(SceneObject& parent, const std::string& name, Place place, std::string text,
                  TextStyle style = {});

/// A rounded button with its caption, "<name> Caption".
Button& PressButton(SceneObject& parent, const std::string& name, Place place, std::string caption,
                    Color fill, Color text = look::kText,
                    TextAnchor alignment = TextAnchor::kMiddleCenter);
/// A square on/off toggle whose mark shows while it is on.
CheckBox& Toggle(SceneObject& parent, const std::string& name, Place place, bool on);

}  // namespace consent_detail
}  // namespace vork
