#pragma once

namespace vork {

class SceneManager;

/// The game's scenes: 0 the loading screen, 1 "GameScene", 2 "TestScene" (a small scene for
/// trying the engine and the automation).
void RegisterScenes(SceneManager& scenes);

}  // namespace vork
