#pragma once

namespace vork {

class MainScript;
class Scene;

/// Builds the game scene's screens on a new screen canvas "Canvas" (1280×720 layout, scaled
/// with the screen): the start menu, the in-game menu, the settings, the HUD, the break, the
/// shop, the change log, game over and the advert offers. Each object goes straight into the
/// game flow's field that drives it, and each control is wired to the game flow's operation it
/// runs. The start menu shows; the rest waits for the game flow.
///
/// A control whose operation the game flow does not have is left unwired, quietly: the screens
/// carry controls for the whole game, and the game flow grows into them.
void BuildGameUi(Scene& scene, MainScript& flow);

}  // namespace vork
