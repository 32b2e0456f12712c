#pragma once

#include <string>

#include "content/game_ui/game_ui.h"

namespace vork {

class Scene;
class SceneObject;

// The screens, each built on the canvas and recorded in `ui`; later screens draw over earlier
// ones and take presses first.
void BuildHud(Scene& scene, SceneObject& canvas, GameUi& ui);
void BuildBreakAndShop(Scene& scene, SceneObject& canvas, GameUi& ui);
void BuildRunEnd(Scene& scene, SceneObject& canvas, GameUi& ui);
void BuildSettingsIcon(Scene& scene, SceneObject& canvas, GameUi& ui);
void BuildInGameMenu(Scene& scene, SceneObject& canvas, GameUi& ui);
void BuildStartMenu(Scene& scene, SceneObject& canvas, GameUi& ui);
/// Inside the start menu; the game flow moves it into the in-game menu when the run starts.
void BuildSettings(Scene& scene, GameUi& ui);

/// Records that `control` runs the game flow's `operation`.
inline void Wire(GameUi& ui, SceneObject& control, std::string operation) {
  ui.bindings.push_back({&control, std::move(operation)});
}

}  // namespace vork
