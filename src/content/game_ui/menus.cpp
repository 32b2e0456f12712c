/*
 * Lays out the start menu with its difficulty and credits pages, the pause icon, the in-game menu
 * with its quit prompt, and the settings panel. Each builder stores its pages in the game flow's
 * fields and binds the buttons to operations by name, so a press runs the game flow, which has the
 * pages at hand through those fields. Pages other than the start menu's main page are hidden once
 * built. The settings panel is a child of the start menu, which therefore has to be built first.
 */
#include "content/game_ui/game_ui_parts.h"
#include "content/game_ui/widgets.h"
#include "content/loading/privacy_menu.h"
#include "game_flow/main_script.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr UiVector kCentre{0.5f, 0.5f};
constexpr UiVector kMenuButton{320, 64};
constexpr float kMenuStep = 84;  // (canvas units) from one stacked button to the next

// Row 0 sits at `top` and each further row 84 units lower: Stacked(40, 2) is centred at 40 - 84 *
// 2 = -128. With buttons 64 high, 20 units stay free between neighbours.
Spot Stacked(float top, int row, UiVector size = kMenuButton) {
  return {kCentre, kCentre, {0, top - kMenuStep * static_cast<float>(row)}, size};
}

SceneObject& Title(Scene& scene, const std::string& name, SceneObject& parent, float y,
                   std::string text, int size = 44) {
  return MakeLabel(scene, name, parent, {kCentre, kCentre, {0, y}, {900, 80}}, std::move(text),
                   {.size = size, .bold = true});
}

// Under the menu's buttons, one record a line, wide enough for a new record with its old value.
void BuildRecords(Scene& scene, SceneObject& menu, MainScript& flow) {
  SceneObject& records =
      MakePanel(scene, "records", menu, {{0.5f, 0}, {0.5f, 0}, {0, 16}, {600, 170}});
  // The records belong to the main page's list, so they are handled together with its title and
  // buttons.
  flow.menuPrimary.push_back(&records);
  MakeLabel(scene, "recordsTitle", records, {{0.5f, 1}, {0.5f, 1}, {0, -10}, {580, 36}}, "Records",
            {.size = 24, .bold = true});
  // One object name per entry of topScores: the loop below runs to the size of topScores, so this
  // list must be at least as long. A further difficulty needs a name here and room in the panel.
  const char* names[] = {"topScoreEasy", "topScoreNormal", "topScoreHard"};
  for (std::size_t i = 0; i < flow.topScores.size(); ++i) {
    // Lines start at -52, -88 and -124 from the panel's top; the third, 34 high, ends at -158,
    // inside the panel's 170.
    const float y = -52 - 36 * static_cast<float>(i);
    flow.topScores[i] = &MakeLabel(scene, names[i], records,
                                   {{0.5f, 1}, {0.5f, 1}, {0, y}, {580, 34}}, "", {.size = 20});
  }
}

void BuildMainPage(Scene& scene, SceneObject& menu, MainScript& flow) {
  SceneObject& title = Title(scene, "title", menu, 220, "VORK", 96);
  SceneObject& tagline = Title(scene, "tagline", menu, 150, "Break out. Clear the facility.", 26);
  SceneObject& play = MakeButton(scene, "playButton", menu, Stacked(40, 0), "Play");
  SceneObject& settings =
      MakeButton(scene, "settingsButton", menu, Stacked(40, 1), "Settings", palette::kQuiet);
  SceneObject& credits =
      MakeButton(scene, "creditsButton", menu, Stacked(40, 2), "Credits", palette::kQuiet);
  // The main page has no group object of its own: its parts hang directly on the menu and are kept
  // as a list. Anything added to the page has to join this list as well, or it is left out when
  // the game flow handles the page through it. BuildRecords appends its panel afterwards.
  flow.menuPrimary.insert(flow.menuPrimary.end(), {&title, &tagline, &play, &settings, &credits});
  Wire(flow, play, "StartGame");
  Wire(flow, settings, "OpenSettings");
  Wire(flow, credits, "OpenCredits");
  BuildRecords(scene, menu, flow);
}

// Unlike the main page, this one is a single group, so one SetActive call covers its title and its
// buttons.
void BuildDifficultyPage(Scene& scene, SceneObject& menu, MainScript& flow) {
  SceneObject& page = MakeFullGroup(scene, "difficultyPage", menu);
  flow.menuSecondary = &page;
  Title(scene, "difficultyTitle", page, 200, "Choose a difficulty");
  const struct {
    const char* name;
    const char* caption;
    const char* operation;
  } choices[] = {{"easyButton", "Easy", "PlayEasy"},
                 {"normalButton", "Normal", "PlayNormal"},
                 {"hardButton", "Hard", "PlayHard"}};
  int row = 0;
  // Row rises with each choice, 0 to 2, and is 3 after the loop, which places the Back button
  // directly beneath the last choice at 90 - 84 * 3 = -162. Another entry in the table moves Back
  // down by itself.
  for (const auto& choice : choices) {
    Wire(flow, MakeButton(scene, choice.name, page, Stacked(90, row++), choice.caption),
         choice.operation);
  }
  Wire(flow,
       MakeButton(scene, "difficultyBackButton", page, Stacked(90, row), "Back", palette::kQuiet),
       "OpenMenu");
  page.SetActive(false);
}

void BuildCredits(Scene& scene, SceneObject& menu, MainScript& flow) {
  SceneObject& page = MakePanel(scene, "creditsPage", menu, {kCentre, kCentre, {0, 0}, {720, 460}});
  flow.creditsStuff = &page;
  Title(scene, "creditsTitle", page, 170, "Credits");
  MakeLabel(scene, "creditsText", page, {kCentre, kCentre, {0, 10}, {640, 220}},
            "Design, code, sound and pictures\nby the Vork team.\n\nThank you for playing!",
            {.size = 24});
  // Back runs the same operation here as on the difficulty page and in the settings, so OpenMenu
  // has to cope with being called from each of them.
  Wire(flow,
       MakeButton(scene, "creditsBackButton", page, Stacked(-160, 0), "Back", palette::kQuiet),
       "OpenMenu");
  page.SetActive(false);
}

}  // namespace

// The menu itself is left active, and its main page with it, so this is what the player sees
// first. The difficulty and credits pages come later among its children and lie over the main page
// when shown.
void BuildStartMenu(Scene& scene, SceneObject& canvas, MainScript& flow) {
  SceneObject& menu = MakeBackdrop(scene, "startMenu", canvas);
  // BuildSettings reads this field to find its parent.
  flow.menuStuff = &menu;
  BuildMainPage(scene, menu, flow);
  BuildDifficultyPage(scene, menu, flow);
  BuildCredits(scene, menu, flow);
}

// Anchor and pivot are both the top-right corner, so the icon's own corner stays 24 units in from
// the screen's edges. It starts hidden.
void BuildSettingsIcon(Scene& scene, SceneObject& canvas, MainScript& flow) {
  SceneObject& icon = MakeButton(scene, "settingsIcon", canvas,
                                 {{1, 1}, {1, 1}, {-24, -24}, {64, 64}}, "II", palette::kQuiet);
  flow.settingsIcon = &icon;
  Wire(flow, icon, "ClickedSettingsIcon");
  icon.SetActive(false);
}

void BuildInGameMenu(Scene& scene, SceneObject& canvas, MainScript& flow) {
  SceneObject& menu = MakeBackdrop(scene, "inGameMenu", canvas);
  flow.menu2Stuff = &menu;
  SceneObject& title = Title(scene, "pausedTitle", menu, 200, "Paused");
  SceneObject& resume = MakeButton(scene, "resumeButton", menu, Stacked(60, 0), "Resume");
  SceneObject& settings =
      MakeButton(scene, "inGameSettingsButton", menu, Stacked(60, 1), "Settings", palette::kQuiet);
  SceneObject& quit =
      MakeButton(scene, "quitButton", menu, Stacked(60, 2), "Quit", palette::kQuiet);
  // Assigned as a whole, where menuPrimary is appended to. The quit prompt is not in this list: it
  // has its own field, so it can be shown or hidden apart from the page.
  flow.menu2Main = {&title, &resume, &settings, &quit};
  Wire(flow, resume, "ReturnFromSettingsIcon");
  Wire(flow, settings, "OpenSettings");
  Wire(flow, quit, "OpenPromptQuit");

  // In front of the menu page and taking every press, so the choice is made here.
  SceneObject& prompt = MakeBackdrop(scene, "quitPrompt", menu, {0, 0, 0, 0.6f});
  flow.promptMenuQuit = &prompt;
  SceneObject& box = MakePanel(scene, "quitPromptBox", prompt,
                               {kCentre, kCentre, {0, 0}, {560, 260}}, palette::kSolidPanel);
  MakeLabel(scene, "quitPromptText", box, {kCentre, kCentre, {0, 55}, {500, 90}},
            "Quit this run and return to the start menu?", {.size = 26});
  Wire(flow,
       MakeButton(scene, "quitYesButton", box, {kCentre, kCentre, {-110, -60}, {180, 60}}, "Yes"),
       "QuitGame");
  // No shares its operation with Resume, so declining runs the same path as resuming the game.
  Wire(flow,
       MakeButton(scene, "quitNoButton", box, {kCentre, kCentre, {110, -60}, {180, 60}}, "No",
                  palette::kQuiet),
       "ReturnFromSettingsIcon");
  // Hidden separately from the menu around it, so showing the menu again does not bring up the
  // prompt with it.
  prompt.SetActive(false);
  menu.SetActive(false);
}

// One panel serves both menus, whose Settings buttons run the same OpenSettings. It takes its
// parent from menuStuff without a null check, so the start menu must exist by now.
void BuildSettings(Scene& scene, MainScript& flow) {
  SceneObject& panel =
      MakePanel(scene, "settingsPanel", *flow.menuStuff, {kCentre, kCentre, {0, 0}, {680, 540}});
  flow.settingsStuff = &panel;
  Title(scene, "settingsTitle", panel, 225, "Settings");
  const LabelStyle caption{.size = 22, .alignment = TextAnchor::kMiddleLeft};
  MakeLabel(scene, "despawnCaption", panel, {kCentre, kCentre, {-60, 160}, {480, 34}},
            "Bodies stay for", caption);
  flow.despawnText =
      &MakeLabel(scene, "despawnText", panel, {kCentre, kCentre, {240, 120}, {120, 34}}, "",
                 {.size = 22, .alignment = TextAnchor::kMiddleRight});
  // The slider runs from 1 to 10, the volume slider from 0 to 1; whatever reads or sets their
  // values has to keep to these ranges. The text field to the right, despawnText, starts empty.
  flow.DespawnSlider = &MakeSlider(scene, "DespawnSlider", panel,
                                   {kCentre, kCentre, {-60, 120}, {480, 22}}, 1, 10, true);
  MakeLabel(scene, "volumeCaption", panel, {kCentre, kCentre, {-60, 70}, {480, 34}}, "Volume",
            caption);
  flow.VolumeSlider = &MakeSlider(scene, "VolumeSlider", panel,
                                  {kCentre, kCentre, {-60, 30}, {480, 22}}, 0, 1, false);
  // The first of three check box rows, 54 units apart (-30, -84, -138). The other two reuse its
  // anchor, pivot and size and change only the height, so a new width here applies to all three.
  const Spot row{kCentre, kCentre, {0, -30}, {560, 44}};
  flow.showHpCheck = &MakeCheckBox(scene, "showHpCheck", panel, row, "Show health");
  flow.showPointsCheck = &MakeCheckBox(scene, "showPointsCheck", panel,
                                       {row.anchor, row.pivot, {0, -84}, row.size}, "Show points");
  flow.showEnemiesCheck =
      &MakeCheckBox(scene, "showEnemiesCheck", panel, {row.anchor, row.pivot, {0, -138}, row.size},
                    "Show staff counters");
  // Wiring dereferences the fields, so it has to follow the lines above that fill them.
  Wire(flow, *flow.DespawnSlider, "DespawnTimeChanged");
  Wire(flow, *flow.VolumeSlider, "VolumeChanged");
  Wire(flow, *flow.showHpCheck, "ShowHp");
  Wire(flow, *flow.showPointsCheck, "ShowPoints");
  Wire(flow, *flow.showEnemiesCheck, "ShowEnemies");
  Wire(flow,
       MakeButton(scene, "settingsBackButton", panel, {kCentre, kCentre, {-130, -215}, {240, 56}},
                  "Back", palette::kQuiet),
       "OpenMenu");
  BuildPrivacyMenu(scene, panel, flow);
  panel.SetActive(false);
}

}  // namespace vork
