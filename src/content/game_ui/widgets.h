#pragma once

#include <string>

#include "platform/math/color.h"
#include "platform/scene/object_ref.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_geometry.h"

namespace vork {

class Scene;
class SceneObject;

// Building blocks of the game's screens. Every piece is a scene object with a rectangle placed
// in its parent; positions and sizes are canvas units of the 1280×720 layout.

/// Where a rectangle sits in its parent: both anchors at `anchor`, its own `pivot` there,
/// offset by `position`.
struct Spot {
  UiVector anchor{0.5f, 0.5f};
  UiVector pivot{0.5f, 0.5f};
  UiVector position;
  UiVector size{100, 100};
};

namespace palette {
inline constexpr Color kBackdrop{0.03f, 0.04f, 0.06f, 0.9f};
inline constexpr Color kPanel{0.09f, 0.11f, 0.14f, 0.92f};
/// For boxes over other controls, which must not show through.
inline constexpr Color kSolidPanel{0.09f, 0.11f, 0.14f, 1};
inline constexpr Color kButton{0.78f, 0.16f, 0.14f, 1};
inline constexpr Color kQuiet{0.24f, 0.27f, 0.32f, 1};
inline constexpr Color kTrack{0.16f, 0.18f, 0.22f, 1};
inline constexpr Color kText{0.94f, 0.94f, 0.92f, 1};
inline constexpr Color kDim{0.7f, 0.72f, 0.75f, 1};
}  // namespace palette

struct LabelStyle {
  int size = 22;
  TextAnchor alignment = TextAnchor::kMiddleCenter;
  bool bold = false;
  Color color = palette::kText;
};

/// An empty rectangle: a group that is shown and hidden as one.
SceneObject& MakeGroup(Scene& scene, const std::string& name, SceneObject& parent, Spot spot);
/// A group that fills its parent.
SceneObject& MakeFullGroup(Scene& scene, const std::string& name, SceneObject& parent);
/// A filled rectangle. It takes pointers, so nothing behind it reacts to a press on it.
SceneObject& MakePanel(Scene& scene, const std::string& name, SceneObject& parent, Spot spot,
                       Color color = palette::kPanel);
/// A filled rectangle over the whole parent.
SceneObject& MakeBackdrop(Scene& scene, const std::string& name, SceneObject& parent,
                          Color color = palette::kBackdrop);
SceneObject& MakeLabel(Scene& scene, const std::string& name, SceneObject& parent, Spot spot,
                       std::string text, LabelStyle style = {});
/// A rounded button with its caption; the caption does not take presses.
SceneObject& MakeButton(Scene& scene, const std::string& name, SceneObject& parent, Spot spot,
                        std::string caption, Color color = palette::kButton);
/// A horizontal slider: track, fill and a handle that follows the value.
SceneObject& MakeSlider(Scene& scene, const std::string& name, SceneObject& parent, Spot spot,
                        float min_value, float max_value, bool whole_numbers);
/// A check box with its caption to the right, inside `spot`.
SceneObject& MakeCheckBox(Scene& scene, const std::string& name, SceneObject& parent, Spot spot,
                          std::string caption);

}  // namespace vork
