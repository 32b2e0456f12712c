#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/scene/object_ref.h"

namespace vork {

class MainScript;
class Scene;

/// A control and the game-flow operation it runs when used: a button when pressed, a slider or
/// a check box when its value changes.
struct ControlBinding {
  ObjectRef control;
  std::string operation;
};

/// The game scene's screens: the start menu, the in-game menu, the settings, the HUD, the
/// break, the shop, the change log, game over and the advert offers. The names mirror the
/// game flow's fields that each object fills.
struct GameUi {
  ObjectRef canvas;

  // Start menu.
  ObjectRef menuStuff;
  std::vector<ObjectRef> menuPrimary;
  ObjectRef playButton;
  std::array<ObjectRef, 3> topScores;
  ObjectRef menuSecondary;
  ObjectRef creditsStuff;

  // In-game menu.
  ObjectRef settingsIcon;
  ObjectRef menu2Stuff;
  std::vector<ObjectRef> menu2Main;
  ObjectRef promptMenuQuit;

  // Settings.
  ObjectRef settingsStuff;
  ObjectRef DespawnSlider;
  ObjectRef VolumeSlider;
  ObjectRef despawnText;
  ObjectRef showHpCheck;
  ObjectRef showPointsCheck;
  ObjectRef showEnemiesCheck;

  // HUD.
  ObjectRef counterStuff;
  ObjectRef levelCounter;
  std::array<ObjectRef, 4> npcCounters;
  ObjectRef hpPanel;
  ObjectRef hpBar;
  ObjectRef hpColor;
  ObjectRef hpText;
  ObjectRef aboutToDiePanel;
  ObjectRef pointStuff;
  ObjectRef pointCounter;
  ObjectRef recentlyEarnedMain;
  std::array<ObjectRef, 5> recentlyEarned;
  ObjectRef MobileControls;

  // Break, shop and change log.
  ObjectRef timeOutStuff;
  ObjectRef timeOutTimer;
  ObjectRef evolveButton;
  ObjectRef shopStuff;
  std::vector<ObjectRef> buyStuff;
  std::vector<ObjectRef> buyPriceCounter;
  std::vector<ObjectRef> buyStatCounter;
  ObjectRef changeLogStuff;
  ObjectRef changeLog;
  ObjectRef changeLogLevel;

  // Game over and the advert offers.
  ObjectRef gameOverStuff;
  ObjectRef gameOverPrompt;
  ObjectRef gameOverFinal;
  ObjectRef timeTook;
  ObjectRef reachedLevelEnd;
  ObjectRef casualtyEnd;
  ObjectRef morePointWatch;
  ObjectRef morePointsClaim;

  std::vector<ControlBinding> bindings;
};

/// Builds the screens on a new screen canvas "Canvas" (1280×720 layout, scaled with the
/// screen), each shown or hidden as the game starts: the start menu shows, the rest waits for
/// the game flow.
GameUi BuildGameUi(Scene& scene);

/// Gives the game flow every object it drives and wires the controls to its operations. A
/// control whose operation the game flow does not have is left unwired, quietly: the screens
/// carry controls for the whole game, and the game flow grows into them.
void ConfigureMainScript(MainScript& flow, const GameUi& ui);

}  // namespace vork
