// The game's screens on their own: the game flow with every object it drives, no facility.
#include "content/game_ui/game_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_flow/main_script.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/check_box.h"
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
      ui_ = BuildGameUi(scene);
      SceneObject& data = scene.CreateObject("GameData");
      flow_ = &data.AddComponent<MainScript>();
      flow_->auds = &data.AddComponent<AudioSource>();
      ConfigureMainScript(*flow_, ui_);
    });
    engine_.scenes().LoadNow(1);
  }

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
  GameUi ui_;
  MainScript* flow_ = nullptr;
};

TEST_F(GameUiTest, TheHealthBarShrinksTowardsItsLeftEnd) {
  const UiBox full = Box(ui_.hpColor);
  ASSERT_GT(full.width, 0);
  flow_->vorkHpTotal = 200;
  flow_->vorkHp = 50;
  flow_->UpdateHpBar();
  const UiBox quarter = Box(ui_.hpColor);
  EXPECT_NEAR(quarter.x, full.x, 0.5f);
  EXPECT_NEAR(quarter.width, full.width * 0.25f, 0.5f);
  EXPECT_NEAR(quarter.height, full.height, 0.5f);
  EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
}

// A control half off its panel or off the screen cannot be pressed where it is drawn.
TEST_F(GameUiTest, EveryControlLiesOnTheScreenAndInsideItsPanel) {
  const UiBox screen = Box(ui_.canvas);
  std::vector<Selectable*> controls;
  for (auto* c : ui_.canvas->GetComponentsInChildren<Button>(true)) controls.push_back(c);
  for (auto* c : ui_.canvas->GetComponentsInChildren<Slider>(true)) controls.push_back(c);
  for (auto* c : ui_.canvas->GetComponentsInChildren<CheckBox>(true)) controls.push_back(c);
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
  Button& play = *ui_.playButton->GetComponent<Button>();
  EXPECT_EQ(play.onClick.size(), 2u) << "the click sound, then the difficulty page";
  play.Press();
  EXPECT_TRUE(ui_.menuSecondary->activeSelf());
  EXPECT_FALSE(ui_.playButton->activeSelf());
  EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vork
