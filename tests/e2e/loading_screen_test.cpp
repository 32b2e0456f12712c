// The loading screen through the real binary: its question holds the game still, the policy
// link keeps it waiting, and the advert settings in the game send the player back to answer
// again without the game scene's consent dialog returning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/game_script.h"
#include "e2e/run_vork.h"

namespace vork::testing {
namespace {

class LoadingScreen : public ::testing::Test {
 protected:
  VorkRun Run(const GameScript& script, const std::vector<std::string>& more) {
    std::vector<std::string> arguments = {"--headless", "--script", "-", "--store",
                                          folder_.File("store.db")};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunVork(arguments, script.text());
  }
  static void ExpectOutput(const VorkRun& run, const GameScript& script) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(OutputLines(run.out), script.expected());
  }

  TempFolder folder_;
};

TEST_F(LoadingScreen, ThePrivacyControlKeepsTheScreenWaitingUntilAnAnswer) {
  GameScript script;
  script.Do("frames 61")
      .Expect("active gdprPopup", "true")
      .Do("click privacyButton")
      .Expect("get Browser.BrowserLog.opened", "[https://vork.example/privacy]")
      .Expect("active gdprPopup", "true")
      .Do("seconds 10")
      .Expect("scene", "Loading")
      .Expect("active gdprPopup", "true")
      .Expect("store int npa", "0")  // nothing stored: an absent key reads 0
      .Do("click privacyButton")
      .Expect("get Browser.BrowserLog.opened",
              "[https://vork.example/privacy, https://vork.example/privacy]")
      .Do("click acceptButton")
      .Expect("store int npa", "0")
      .Do("frames 59")
      .Expect("scene", "Loading")
      .Do("frames 1")
      .Expect("scene", "GameScene");
  ExpectOutput(Run(script, {"--region", "US"}), script);
}

// A returning player who answered before is not asked; the game comes after 2 seconds.
TEST_F(LoadingScreen, AStoredAnswerIsNotAskedAgain) {
  GameScript script;
  script.Do("store set int npa 0")
      .Expect("get Loading.Loading.loadingDelay", "2")
      .Do("frames 120")
      .Expect("active gdprPopup", "false")
      .Expect("scene", "Loading")
      .Do("frames 1")
      .Expect("scene", "GameScene");
  ExpectOutput(Run(script, {"--region", "DE"}), script);
}

// The consent dialog was answered; the advert settings clear the loading screen's answer
// only, so only the loading screen asks again.
TEST_F(LoadingScreen, AfterTheAdvertSettingsTheLoadingScreenAsksAgainAndTheGameSceneDoesNot) {
  GameScript script;
  script.Do("store set int npa 0")
      .Do("store set int ConsentIsSet 1")
      .Do("store set int GDPRConsent.Ads 1")
      .Do("frames 2")
      .Expect("count GDPRConsentCanvas", "0")
      .Do("click settingsButton")
      .Do("click settingsPrivacyButton")
      .Expect("active privacyMenu", "true")
      .Do("click privacyBackButton")
      .Expect("active privacyMenu", "false")
      .Expect("active settingsPanel", "true")
      .Do("click settingsPrivacyButton")
      .Do("click adsSettingsButton")
      .Expect("store int npa", "-1")
      .Expect("scene", "GameScene")
      .Do("frames 1")
      .Expect("scene", "Loading")
      .Do("frames 61")
      .Expect("active gdprPopup", "true")
      .Do("click cancelButton")
      .Expect("store int npa", "1")
      .Do("frames 60")
      .Expect("scene", "GameScene")
      .Do("frames 1")
      .Expect("count GDPRConsentCanvas", "0")
      .Expect("store int ConsentIsSet", "1")
      .Expect("get GameData.MainScript.initDone", "true")
      .Expect("store int npa", "1");
  ExpectOutput(Run(script, {"--region", "DE", "--scene", "GameScene"}), script);
}

// From the paused in-game menu: the run ends, and the loading screen's wait still runs.
TEST_F(LoadingScreen, TheAdvertSettingsWorkFromThePausedInGameMenu) {
  GameScript script;
  script.Do("store set int npa 1")
      .StartRun("easyButton")
      .Do("click settingsIcon")
      .Do("frames 1")
      .Do("click inGameSettingsButton")
      .Do("click settingsPrivacyButton")
      .Do("click adsSettingsButton")
      .Do("frames 1")
      .Expect("scene", "Loading")
      .Do("frames 61")
      .Expect("active gdprPopup", "true")
      .Do("click acceptButton")
      .Do("frames 60")
      .Expect("scene", "GameScene")
      .Do("frames 1")
      .Expect("get GameData.MainScript.hasStarted", "false")
      .Expect("store int npa", "0");
  ExpectOutput(Run(script, {"--region", "US", "--scene", "GameScene"}), script);
}

}  // namespace
}  // namespace vork::testing
