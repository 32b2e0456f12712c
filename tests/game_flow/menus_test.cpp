// The start menu, the difficulty choice, the in-game menu and the shop's labels.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game_flow_fixture.h"

namespace vork::game_flow_test {
namespace {

using GameFlowDifficulty = GameFlowTest;

TEST_F(GameFlowDifficulty, EachChoiceSetsHealthRegenerationAndGrowthThenStartsTheRun) {
  struct Case {
    const char* name;
    // A pointer to the menu operation lets the same body run all three choices.
    void (MainScript::*play)();
    std::int32_t difficulty;
    std::int32_t previous_diff;
    float health;
    float regeneration;
    std::int32_t upgrades;
    const char* health_label;
    const char* regeneration_label;
  };
  const Case cases[] = {
      {"Easy", &MainScript::PlayEasy, 0, 1, 200, 2, 3, "200 >> 210", "2 >> 2.2"},
      {"Normal", &MainScript::PlayNormal, 1, 2, 150, 1.2f, 5, "150 >> 160", "1.2 >> 1.32"},
      {"Hard", &MainScript::PlayHard, 2, 3, 100, 1, 8, "100 >> 110", "1 >> 1.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the scene and points flow() at a new game flow, while the store keeps the previous
    // choice. The stored difficulty checked below must therefore be overwritten each time; it is
    // kept one higher than the field, so Easy is 0 in the field and 1 in the store.
    Reload();
    StartUp();
    flow().StartGame();
    (flow().*c.play)();

    EXPECT_EQ(flow().difficulty, c.difficulty);
    EXPECT_EQ(Read(store(), keys::kPreviousDiff), c.previous_diff);
    EXPECT_EQ(flow().vorkHp, c.health);
    EXPECT_EQ(flow().vorkHpTotal, c.health);
    EXPECT_EQ(flow().hpRegenerationSpeed, c.regeneration);
    EXPECT_EQ(flow().howManyUpgrades, c.upgrades);
    // The labels show the current value and the one after a purchase: health grows by 10,
    // regeneration by a tenth, so 1.2 leads to 1.32.
    EXPECT_EQ(TextOf(flow().buyStatCounter[0]), c.health_label);
    EXPECT_EQ(TextOf(flow().buyStatCounter[1]), c.regeneration_label);

    EXPECT_TRUE(flow().hasStarted);
    EXPECT_TRUE(creature().hasStarted);
    EXPECT_FALSE(Shown(flow().menuStuff));
    EXPECT_FALSE(Shown(flow().menuSecondary));
    EXPECT_TRUE(Shown(flow().MobileControls));
    EXPECT_TRUE(Shown(flow().settingsIcon));
    EXPECT_TRUE(Shown(flow().counterStuff));
    EXPECT_TRUE(Shown(flow().hpPanel));
    // The settings panel starts under the start menu, which is now hidden. Unless it moved to the
    // in-game menu, it could not be seen during a run, even when set active.
    EXPECT_EQ(flow().settingsStuff->parent(), flow().menu2Stuff.get());
    EXPECT_EQ(flow().npcs.size(), 25u);
    EXPECT_EQ(TextOf(flow().pointCounter), "0 Points");
  }
}

TEST_F(GameFlowDifficulty, HiddenHudPartsStayHiddenWhenTheRunStarts) {
  // A stored 1 means hidden. Both values have to be in the store before the run starts, and the
  // points value covers the recently earned lines as well as the point counter.
  Write(store(), keys::kShowHpT, 1);
  Write(store(), keys::kShowPointsT, 1);
  StartRun();
  EXPECT_FALSE(Shown(flow().hpPanel));
  EXPECT_FALSE(Shown(flow().pointStuff));
  EXPECT_FALSE(Shown(flow().recentlyEarnedMain));
  EXPECT_TRUE(Shown(flow().counterStuff));
}

using GameFlowMenus = GameFlowTest;

TEST_F(GameFlowMenus, TheStartMenuPagesLeadBackToTheMainPage) {
  // The scene builder makes no such canvas, so the test adds one before start-up. It has to be
  // gone one frame after StartGame.
  scene().CreateObject("GDPRConsentCanvas(Clone)");
  StartUp();

  flow().StartGame();
  Step();
  EXPECT_EQ(scene().Find("GDPRConsentCanvas(Clone)"), nullptr);
  EXPECT_FALSE(Shown(flow().menuPrimary[0]));
  EXPECT_TRUE(Shown(flow().menuSecondary));
  // OpenMenu is the way back from every page: it closes whichever one is open and shows the
  // primary controls again.
  flow().OpenMenu();
  EXPECT_TRUE(Shown(flow().menuPrimary[1]));
  EXPECT_FALSE(Shown(flow().menuSecondary));

  flow().OpenCredits();
  EXPECT_FALSE(Shown(flow().menuPrimary[0]));
  EXPECT_TRUE(Shown(flow().creditsStuff));
  flow().OpenMenu();
  EXPECT_FALSE(Shown(flow().creditsStuff));

  flow().OpenSettings();
  EXPECT_FALSE(Shown(flow().menuPrimary[0]));
  EXPECT_TRUE(Shown(flow().settingsStuff));
  flow().OpenMenu();
  EXPECT_FALSE(Shown(flow().settingsStuff));
  EXPECT_TRUE(Shown(flow().menuPrimary[0]));
  EXPECT_TRUE(Shown(flow().menuStuff));
}

TEST_F(GameFlowMenus, TheInGameMenuFreezesTheRunAndAppliesHudChoicesOnLeaving) {
  StartRun();
  Step(60);
  const float clock = flow().timerTotal;
  ASSERT_GT(clock, 0);

  flow().ClickedSettingsIcon();
  EXPECT_EQ(engine().time().timeScale(), 0);
  EXPECT_TRUE(Shown(flow().menu2Stuff));
  EXPECT_TRUE(Shown(flow().menu2Main[0]));
  // Frames go on while the time scale is 0, but the run's clock must not gain anything from these
  // two seconds.
  Step(120);
  EXPECT_EQ(flow().timerTotal, clock);

  // The settings open inside the in-game menu and lead back to its main page.
  flow().OpenSettings();
  EXPECT_FALSE(Shown(flow().menu2Main[0]));
  // Shown() looks only at the panel's own flag. This check also needs every parent to be active,
  // which holds only if the panel sits under the open in-game menu.
  EXPECT_TRUE(flow().settingsStuff->ActiveInHierarchy());
  // Changes the choice without touching the panel. The health panel is still shown after OpenMenu
  // and disappears only with ReturnFromSettingsIcon.
  flow().showHp = false;
  flow().OpenMenu();
  EXPECT_TRUE(Shown(flow().menu2Main[0]));
  EXPECT_FALSE(Shown(flow().settingsStuff));
  EXPECT_FALSE(Shown(flow().menuStuff));
  EXPECT_TRUE(Shown(flow().hpPanel));

  flow().OpenPromptQuit();
  EXPECT_TRUE(Shown(flow().promptMenuQuit));
  // Leaves with the quit prompt still open, so that the next opening of the menu has to hide it.
  flow().ReturnFromSettingsIcon();
  EXPECT_EQ(engine().time().timeScale(), 1);
  EXPECT_FALSE(Shown(flow().menu2Stuff));
  EXPECT_FALSE(Shown(flow().hpPanel));
  Step();
  EXPECT_GT(flow().timerTotal, clock);

  flow().ClickedSettingsIcon();
  EXPECT_FALSE(Shown(flow().promptMenuQuit));
}

TEST_F(GameFlowMenus, EachBonusDoublesTheMultiplier) {
  StartUp();
  flow().GiveBonus();
  flow().GiveBonus();
  // Two calls take the multiplier from 1 to 2 and then to 4; adding one each time would end at 3.
  EXPECT_EQ(flow().multiplier, 4);
}

TEST_F(GameFlowMenus, ButtonSoundsNeedAnAudioSourceAndTheirClips) {
  StartUp();
  flow().ClickedButton();
  flow().SelectedButton();
  EXPECT_TRUE(ErrorLogLines().empty());
  EXPECT_EQ(Field("click"), "ui_click");
  EXPECT_EQ(Field("select"), "ui_select");

  expect_clean_log_ = false;
  // Without its clip the report names the empty field, as there is no clip name to give. Without
  // the audio source, further down, it names the clip that could not be played.
  flow().select = nullptr;
  flow().SelectedButton();
  ASSERT_EQ(ErrorLogLines().size(), 1u);
  EXPECT_NE(ErrorLogLines()[0].find("select"), std::string::npos) << ErrorLogLines()[0];

  // Emptied so that the count of one below covers only the missing audio source.
  ClearErrorLog();
  flow().auds = nullptr;
  flow().ClickedButton();
  ASSERT_EQ(ErrorLogLines().size(), 1u);
  EXPECT_NE(ErrorLogLines()[0].find("ui_click"), std::string::npos) << ErrorLogLines()[0];
}

using GameFlowShop = GameFlowTest;

TEST_F(GameFlowShop, LabelsShowPricesAndWhatTheNextPurchaseGives) {
  struct Case {
    float total;
    float regeneration;
    float speed;
    const char* labels[3];
  };
  const Case cases[] = {
      {150, 1.2f, 5, {"150 >> 160", "1.2 >> 1.32", "5 >> 5.25"}},
      // One regeneration purchase at 1.2: the rate shows cut to 1.3 and its next from that.
      {160, 1.2f * 1.1f, 5.25f, {"160 >> 170", "1.3 >> 1.43", "5.25 >> 5.5"}},
      {100, 1.1f, 5.5f, {"100 >> 110", "1.1 >> 1.21", "5.5 >> 5.75"}},
  };
  StartUp();
  // The last two prices differ from the fixture's 20 and 30, so the labels can only match if
  // UpdateShop writes them anew.
  flow().buyPrices = {15, 21, 35};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels[1]);
    flow().vorkHpTotal = c.total;
    flow().hpRegenerationSpeed = c.regeneration;
    flow().speed = c.speed;
    // The labels come straight from the fields set above, with no purchase made. In the second
    // case the rate of 1.32 is cut to 1.3 first, so the next value is 1.3 * 1.1 = 1.43 and not
    // 1.45.
    flow().UpdateShop();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TextOf(flow().buyStatCounter[i]), c.labels[i]);
    EXPECT_EQ(TextOf(flow().buyPriceCounter[0]), "15 PTS");
    EXPECT_EQ(TextOf(flow().buyPriceCounter[1]), "21 PTS");
    EXPECT_EQ(TextOf(flow().buyPriceCounter[2]), "35 PTS");
  }
}

TEST_F(GameFlowShop, TooFewPricesAreReportedAndChangeNoLabel) {
  expect_clean_log_ = false;
  StartUp();
  const std::string before = TextOf(flow().buyPriceCounter[0]);
  // One price for three items. The refresh is refused as a whole: even the first label, which does
  // have a price, keeps its text, and a single line is logged.
  flow().buyPrices = {99};
  flow().UpdateShop();
  EXPECT_EQ(TextOf(flow().buyPriceCounter[0]), before);
  EXPECT_EQ(ErrorLogLines().size(), 1u);
}

}  // namespace
}  // namespace vork::game_flow_test
