// The game's screens on their own: the game flow with every object it drives, no facility.
#include "content/game_ui/game_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/sounds/sound_bank.h"
#include "game_flow/main_script.h"
#include "platform/ads/house_adverts_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/check_box.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace vork {
namespace {

class GameUiTest : public ::testing::Test {
 protected:
  GameUiTest() : engine_(std::make_unique<MemoryStore>(), 5) {
    ClearErrorLog();
    engine_.scenes().Register(1, "GameScene", [this](Scene& scene) {
      SceneObject& data = scene.CreateObject("GameData");
      flow_ = &data.AddComponent<MainScript>();
      flow_->auds = &data.AddComponent<AudioSource>();
      flow_->click = GameSounds().ui_click;
      BuildGameUi(scene, *flow_);
    });
    engine_.scenes().LoadNow(1);
  }

  ObjectRef Named(const std::string& name) { return engine_.scene().Find(name); }

  static UiBox Box(const ObjectRef& object) {
    std::optional<UiBox> box = RectOf(*object).ScreenBox();
    EXPECT_TRUE(box.has_value()) << object->name();
    return box.value_or(UiBox{});
  }
  static bool Inside(const UiBox& inner, const UiBox& outer) {
    constexpr float kSlack = 0.5f;  // (pixels) rounding
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.right() <= outer.right() + kSlack && inner.top() <= outer.top() + kSlack;
  }

  Engine engine_;
  MainScript* flow_ = nullptr;
};

// The screens are the only place that fills the game flow's objects: a field the builder
// forgets stays null, and the game flow then logs and skips that panel at run time.
TEST_F(GameUiTest, TheScreensFillEveryObjectFieldOfTheGameFlow) {
  const std::string filled_elsewhere[] = {"npcs"};  // the staff alive, filled by the spawn
  int checked = 0;
  for (const FieldInfo& field : MainScript::StaticType().fields()) {
    if (std::ranges::find(filled_elsewhere, field.name) != std::end(filled_elsewhere)) continue;
    const Value value = field.get(*flow_);
    if (field.kind.type == ValueType::kObject) {
      EXPECT_NE(value.as<ObjectRef>()->get(), nullptr) << field.name;
      ++checked;
    } else if (field.kind.type == ValueType::kList && field.kind.element == ValueType::kObject) {
      const ValueList& entries = *value.as<ValueList>();
      EXPECT_FALSE(entries.empty()) << field.name;
      for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_NE(entries[i].as<ObjectRef>()->get(), nullptr) << field.name << "[" << i << "]";
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 40) << "the walk found the object fields";
}

TEST_F(GameUiTest, TheHealthBarShrinksTowardsItsLeftEnd) {
  const UiBox full = Box(flow_->hpColor);
  ASSERT_GT(full.width, 0);
  flow_->vorkHpTotal = 200;
  flow_->vorkHp = 50;
  flow_->UpdateHpBar();
  const UiBox quarter = Box(flow_->hpColor);
  EXPECT_NEAR(quarter.x, full.x, 0.5f);
  EXPECT_NEAR(quarter.width, full.width * 0.25f, 0.5f);
  EXPECT_NEAR(quarter.height, full.height, 0.5f);
  EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
}

// The feed sits right under the points counter at the top of the screen, newest line on top,
// in white (the fades only change its alpha), large enough for the longest line it can get.
TEST_F(GameUiTest, TheFeedStacksNewestOnTopUnderThePointsCounter) {
  const UiBox screen = Box(Named("Canvas"));
  const UiBox counter = Box(flow_->pointCounter);
  float above = counter.y;
  for (const ObjectRef& line : flow_->recentlyEarned) {
    const UiBox box = Box(line);
    EXPECT_TRUE(Inside(box, screen)) << line->name();
    EXPECT_LE(box.top(), above + 0.5f) << line->name() << " is not below the line before";
    EXPECT_NEAR(box.centre().x, counter.centre().x, 0.5f) << line->name();
    above = box.y;
    Label& label = *line->GetComponent<Label>();
    EXPECT_GE(label.fontSize, 20) << line->name();
    EXPECT_EQ(label.color, Color(1, 1, 1, 1)) << line->name();
    label.SetText("+2147483647 Scientist x99");
    EXPECT_LE(label.PreferredSize().x, RectOf(*line).size().x) << line->name();
    label.SetText("");
  }
  EXPECT_GT(above, screen.y + screen.height * 0.5f) << "the feed stays in the screen's top half";
}

// The longest record texts stay on one line of their label, so the three never run together.
TEST_F(GameUiTest, ARecordWithItsOldValueFitsOnOneLine) {
  const char* longest[] = {"Highest Level Reached On Easy: 9999 -> 10000",
                           "Highest Level Reached On Normal: 9999 -> 10000",
                           "Highest Level Reached On Hard: 9999 -> 10000"};
  for (std::size_t i = 0; i < flow_->topScores.size(); ++i) {
    const ObjectRef& record = flow_->topScores[i];
    Label& label = *record->GetComponent<Label>();
    label.SetText(longest[i]);
    EXPECT_LE(label.PreferredSize().x, RectOf(*record).size().x) << longest[i];
    EXPECT_LE(label.PreferredSize().y, RectOf(*record).size().y) << longest[i];
  }
}

// A control half off its panel or off the screen cannot be pressed where it is drawn.
TEST_F(GameUiTest, EveryControlLiesOnTheScreenAndInsideItsPanel) {
  const ObjectRef canvas = Named("Canvas");
  const UiBox screen = Box(canvas);
  std::vector<Selectable*> controls;
  for (auto* c : canvas->GetComponentsInChildren<Button>(true)) controls.push_back(c);
  for (auto* c : canvas->GetComponentsInChildren<Slider>(true)) controls.push_back(c);
  for (auto* c : canvas->GetComponentsInChildren<CheckBox>(true)) controls.push_back(c);
  ASSERT_GT(controls.size(), 20u);
  for (Selectable* control : controls) {
    SceneObject& object = control->object();
    const UiBox box = Box(&object);
    EXPECT_TRUE(Inside(box, screen)) << object.name();
    SceneObject* panel = object.parent();
    while (panel && !panel->GetComponent<UiImage>()) panel = panel->parent();
    if (panel) {
      EXPECT_TRUE(Inside(box, Box(panel))) << object.name() << " in " << panel->name();
    }
  }
}

TEST_F(GameUiTest, PlayIsWiredToTheClickSoundAndTheDifficultyPage) {
  const ObjectRef play_button = Named("playButton");
  Button& play = *play_button->GetComponent<Button>();
  EXPECT_EQ(play.onClick.size(), 2u) << "the click sound, then the difficulty page";
  play.Press();
  EXPECT_TRUE(flow_->menuSecondary->activeSelf());
  EXPECT_FALSE(play_button->activeSelf());
  EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
}

// The controls of the break, the shop, game over, the quit prompt and the settings, each
// pressed or moved as a player would, and what its operation did.
TEST_F(GameUiTest, TheRunsControlsReachTheirOperations) {
  Scene& scene = engine_.scene();
  auto press = [&](const char* name) {
    SceneObject* control = scene.FindAny(name);
    ASSERT_NE(control, nullptr) << name;
    Button* button = control->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->onClick.size(), 2u) << name << ": the click sound, then its operation";
    button->Press();
  };
  SettingsStore& store = engine_.store();
  MainScript& flow = *flow_;

  flow.LevelEnded();  // the break, with its shop button and the more-points offer
  ASSERT_TRUE(flow.morePointWatch->activeSelf());
  press("morePointsNoButton");
  EXPECT_FALSE(flow.morePointWatch->activeSelf());
  flow.MorePointsWatched();
  const std::int32_t points_before = flow.points;
  press("claimPointsButton");
  EXPECT_EQ(flow.points, points_before + 250);
  EXPECT_FALSE(flow.morePointsClaim->activeSelf());
  press("evolveButton");
  EXPECT_TRUE(flow.shopStuff->activeSelf());
  flow.points = 1000;
  press("buyHpButton");
  EXPECT_EQ(flow.vorkHpTotal, 110);
  press("buyRegenButton");
  EXPECT_EQ(flow.hpRegenerationSpeed, 1.1f);
  press("buySpeedButton");
  EXPECT_EQ(flow.speed, 5.25f);
  press("closeShopButton");
  EXPECT_FALSE(flow.shopStuff->activeSelf());
  EXPECT_TRUE(flow.evolveButton->activeSelf());

  flow.VorkDie();
  ASSERT_TRUE(flow.gameOverPrompt->activeSelf());
  press("revivalNoButton");
  EXPECT_FALSE(flow.gameOverPrompt->activeSelf());
  EXPECT_TRUE(flow.gameOverFinal->activeSelf());
  flow.VorkDie();
  ASSERT_TRUE(flow.gameOverPrompt->activeSelf()) << "no revival yet";
  {
    // The watch control starts the revival advert; watched to the end, it revives.
    ScopedHouseAdverts adverts;
    flow.LoadAdRespawn();
    adverts.Frames(engine_, 2);  // the game flow's start-up starts the service; then the answer
    press("revivalYesButton");
    EXPECT_EQ(flow.isAD, 1);
    adverts.Frame(engine_);
    SceneObject* advert = scene.FindAny("advertCanvas");
    ASSERT_NE(advert, nullptr) << "the advert went on screen";
    advert->GetComponent<AdvertScreen>()->Close();
    adverts.Frames(engine_, 2);
    EXPECT_TRUE(flow.gameOverStuff->activeSelf()) << "closed early: no revival";
    flow.LoadAdRespawn();
    adverts.Frame(engine_);
    press("revivalYesButton");
    adverts.Frames(engine_, 60 * 10 + 2);  // to the end of the advert, and its reward
  }
  EXPECT_FALSE(flow.gameOverStuff->activeSelf());
  EXPECT_TRUE(flow.isImmortal);

  store.SetInt("WatchAdNow", 0);
  flow.VorkDie();  // again in the same level: the final panel only
  press("returnButton");
  EXPECT_EQ(store.GetInt("WatchAdNow"), 1);
  store.SetInt("WatchAdNow", 0);
  flow.ClickedSettingsIcon();
  flow.OpenPromptQuit();
  press("quitYesButton");
  EXPECT_EQ(store.GetInt("WatchAdNow"), 1);

  scene.FindAny("DespawnSlider")->GetComponent<Slider>()->SetValue(4);
  EXPECT_EQ(store.GetInt("DespawnT"), 4);
  EXPECT_EQ(flow.despawnText->GetComponent<Label>()->text, "*4min*");
  scene.FindAny("VolumeSlider")->GetComponent<Slider>()->SetValue(0.3f);
  EXPECT_EQ(store.GetFloat("VolumeT"), 0.3f);
  for (const char* box : {"showHpCheck", "showPointsCheck", "showEnemiesCheck"}) {
    scene.FindAny(box)->GetComponent<CheckBox>()->SetIsOn(true);
    scene.FindAny(box)->GetComponent<CheckBox>()->SetIsOn(false);
  }
  EXPECT_FALSE(flow.showHp || flow.showPoints || flow.showEnemies);
  EXPECT_EQ(store.GetInt("ShowHpT") + store.GetInt("ShowPointsT") + store.GetInt("ShowEnemiesT"),
            3);
}

}  // namespace
}  // namespace vork
