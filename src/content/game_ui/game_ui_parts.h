#pragma once

#include <string>

namespace vork {

class MainScript;
class Scene;
class SceneObject;

// The screens, each built on the canvas into the game flow's fields; later screens draw over
// earlier ones and take presses first.
void BuildHud(Scene& scene, SceneObject& canvas, MainScript& flow);
void BuildBreakAndShop(Scene& scene, SceneObject& canvas, MainScript& flow);
void BuildRunEnd(Scene& scene, SceneObject& canvas, MainScript& flow);
void BuildSettingsIcon(Scene& scene, SceneObject& canvas, MainScript& flow);
void BuildInGameMenu(Scene& scene, SceneObject& canvas, MainScript& flow);
void BuildStartMenu(Scene& scene, SceneObject& canvas, MainScript& flow);
/// Inside the start menu; the game flow moves it into the in-game menu when the run starts.
void BuildSettings(Scene& scene, MainScript& flow);

/// Makes `control` run the game flow's `operation`: a button when pressed (after the click
/// sound), a slider or a check box when its value changes.
void Wire(MainScript& flow, SceneObject& control, const std::string& operation);

}  // namespace vork
