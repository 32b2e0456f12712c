// Consent through the real binary: the loading screen's question, the game scene's consent
// dialog and terms where the European rules apply, and where they do not; pressed through the
// user interface as a player would, with every answer read back from the settings store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/game_script.h"
#include "e2e/run_vork.h"

namespace vork::testing {
namespace {

// The two literals join into one string, and the script compares it as a whole with the text of
// `consentText0`. The space after "still" belongs to the sentence, so losing it at the join fails
// the check.
constexpr const char* kAdsText =
    "When enabled, you'll see ads that are more relevant to you. Otherwise, you will still "
    "receive ads, but they will no longer be tailored toward you.";

// googletest builds a new fixture for each test, so `folder_` and the settings store in it are not
// shared between tests. The first-launch tests rely on this: an answer left by another test would
// keep the dialog closed.
class ConsentFlow : public ::testing::Test {
 protected:
  /// From the loading screen (scene 0) in `region`.
  VorkRun FromTheStart(const GameScript& script, const std::string& region) {
    // Without `--scene` the run begins at the loading screen. The region is named outright, so the
    // locale of the machine running the test does not decide the outcome.
    return RunVork(
        {"--headless", "--script", "-", "--store", folder_.File("store.db"), "--region", region},
        script.text());
  }
  /// Straight into the game scene, with the locale's variables of `environment`.
  VorkRun InTheGameScene(const GameScript& script, const std::vector<std::string>& more,
                         const std::vector<std::string>& environment = {}) {
    std::vector<std::string> arguments = {
        "--headless", "--script", "-", "--scene", "GameScene", "--store", folder_.File("store.db")};
    // The caller's arguments follow the fixed ones, so a `--region` given in `more` ends up last
    // on the command line.
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunVork(arguments, script.text(), {}, environment);
  }
  // `script` must be the one the run was given, since its expected lines are gathered while it is
  // being built. Whole lists are compared, so a missing, extra or reordered line fails too. A
  // wrong status does not stop the comparison, so both failures show up together.
  static void ExpectOutput(const VorkRun& run, const GameScript& script) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(OutputLines(run.out), script.expected());
  }

  TempFolder folder_;
};

// The loading screen asks after 1 second and answers; the game scene comes 1 second later.
void ThroughThePopup(GameScript& script, const std::string& answer) {
  // The waits pin the exact frame: after 60 frames the popup is still hidden, and the 61st shows
  // it. Another 60 after the answer bring the game scene, and the last one lets its start-up run
  // before the caller's own checks, which are appended to the same script.
  script.Expect("scene", "Loading")
      .Do("frames 60")
      .Expect("active gdprPopup", "false")
      .Do("frames 1")
      .Expect("active gdprPopup", "true")
      .Do("click " + answer)
      .Expect("active gdprPopup", "false")
      .Do("frames 60")
      .Expect("scene", "GameScene")
      .Do("frames 1");  // the game flow's start-up
}

TEST_F(ConsentFlow, AFirstLaunchWhereTheRulesApplyAsksThreeTimesAndTheDialogsAnswerCounts) {
  GameScript script;
  ThroughThePopup(script, "acceptButton");
  // The popup's yes stores npa 0 but leaves ConsentIsSet at 0, which is why the dialog still
  // opens. npa is the inverse of the toggle: switching it off stores npa 1 and GDPRConsent.Ads 0.
  // A frame passes after each closing click before the dialog is counted as gone. The list of
  // opened links is emptied before the terms are tried, so the second check sees those two links
  // alone.
  script.Expect("store int npa", "0")
      .Expect("active consentDialog", "true")
      .Expect("store int ConsentIsSet", "0")
      .Get("initDone", "false")
      .Expect("text consentTitle0", "Ads Personalization")
      .Expect("text consentText0", kAdsText)
      .Expect("get consentToggle0.CheckBox.isOn", "true")
      .Expect("text \"privacyLink0 Caption\"", "Advertising partner's privacy policy")
      .Expect("text \"privacyLink1 Caption\"", "Game engine's privacy policy")
      .Expect("text \"privacyLink2 Caption\"", "Vork's privacy policy")
      .Do("click privacyLink0")
      .Do("click privacyLink1")
      .Do("click privacyLink2")
      .Expect("get Browser.BrowserLog.opened",
              "[https://vork.example/privacy/adverts, https://vork.example/privacy/engine, "
              "https://vork.example/privacy]")
      // Personalisation turned off in the dialog, against the popup's yes.
      .Do("click consentToggle0")
      .Do("click consentCloseButton")
      .Do("frames 1")
      .Expect("store int npa", "1")
      .Expect("store int GDPRConsent.Ads", "0")
      .Expect("store int ConsentIsSet", "1")
      .Expect("count consentDialog", "0")
      .Expect("active termsDialog", "true")
      .Expect("text \"termsLink Caption\"", "Terms of Service")
      .Expect("text \"termsPrivacyLink Caption\"", "Privacy Policy")
      .Do("set Browser.BrowserLog.opened []")
      .Do("click termsLink")
      .Do("click termsPrivacyLink")
      .Expect("get Browser.BrowserLog.opened",
              "[https://vork.example/terms, https://vork.example/privacy]")
      .Do("click termsCloseButton")
      .Do("frames 1")
      .Expect("count termsDialog", "0")
      // Start-up found the question open, so the adverts start when play is pressed.
      .Get("initDone", "false")
      .Do("click playButton")
      .Get("initDone", "true")
      .Do("frames 1")
      .Expect("count GDPRConsentCanvas", "0")
      .Expect("active difficultyPage", "true");
  ExpectOutput(FromTheStart(script, "DE"), script);
}

TEST_F(ConsentFlow, ClosingTheDialogWithTheToggleLeftOnAllowsPersonalisedAdverts) {
  GameScript script;
  ThroughThePopup(script, "cancelButton");
  // The popup's no has stored npa 1. Closing the dialog untouched turns that into npa 0 and Ads 1,
  // so the later answer replaces the earlier one in this direction as well.
  script.Expect("store int npa", "1")
      .Do("click consentCloseButton")
      .Do("frames 1")
      .Expect("store int npa", "0")
      .Expect("store int GDPRConsent.Ads", "1")
      .Expect("store int ConsentIsSet", "1")
      .Expect("active termsDialog", "true");
  // The lower-case code brings up the same dialogs as the upper-case "DE" above.
  ExpectOutput(FromTheStart(script, "fr"), script);
}

TEST_F(ConsentFlow, AFirstLaunchWhereTheRulesDoNotApplyAsksOnTheLoadingScreenOnly) {
  GameScript script;
  ThroughThePopup(script, "cancelButton");
  // ConsentIsSet becomes 1 with no dialog shown, while npa keeps the popup's no. The adverts have
  // started before play is pressed, unlike in the runs that ask. The second count, 60 frames on,
  // would catch a dialog that opens late.
  script.Expect("count GDPRConsentCanvas", "0")
      .Expect("store int ConsentIsSet", "1")
      .Get("initDone", "true")
      .Expect("store int npa", "1")
      .Do("frames 60")
      .Expect("count GDPRConsentCanvas", "0")
      .Do("click playButton")
      .Expect("active difficultyPage", "true");
  ExpectOutput(FromTheStart(script, "US"), script);
}

// Without --region the system locale decides; --region overrides it.
TEST_F(ConsentFlow, TheSystemLocaleDecidesUnlessARegionIsGiven) {
  // LC_ALL outranks LC_MESSAGES, which outranks LANG: British messages ask despite an American
  // LANG, and LC_ALL=C silences a German one. A locale that yields no country counts as one where
  // the rules do not apply.
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    bool asks;
  } cases[] = {
      {"German locale", {}, {"LANG=de_DE.UTF-8"}, true},
      {"British messages", {}, {"LC_MESSAGES=en_GB.UTF-8", "LANG=en_US.UTF-8"}, true},
      {"American locale", {}, {"LANG=en_US.UTF-8"}, false},
      {"C locale over German", {}, {"LC_ALL=C", "LANG=de_DE.UTF-8"}, false},
      {"no locale at all", {}, {}, false},
      {"a malformed locale", {}, {"LANG=de_DE;x"}, false},
      {"region over the locale", {"--region", "US"}, {"LANG=de_DE.UTF-8"}, false},
      {"region without a locale", {"--region", "no"}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A case that does not ask stores ConsentIsSet 1. In a shared store that would silence the
    // later "region without a locale" case, which must ask.
    TempFolder fresh;
    GameScript script;
    // The three values move together: asking gives one dialog, ConsentIsSet 0 and adverts not
    // started; not asking gives 0, 1 and started.
    script.Do("frames 1")
        .Expect("count consentDialog", c.asks ? "1" : "0")
        .Expect("store int ConsentIsSet", c.asks ? "0" : "1")
        .Get("initDone", c.asks ? "false" : "true");
    // Spelled out here because `InTheGameScene` would use the fixture's folder, the same one for
    // every case.
    std::vector<std::string> arguments = {
        "--headless", "--script", "-", "--scene", "GameScene", "--store", fresh.File("store.db")};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ExpectOutput(RunVork(arguments, script.text(), {}, c.environment), script);
  }
}

TEST_F(ConsentFlow, TheConsentPanelAsksAgainWithoutTheTerms) {
  GameScript script;
  // The answers are stored before the first frame, so start-up already finds the question settled.
  // The toggle then opens switched off to match them, and one click plus closing brings npa from 1
  // to 0. Closing leads to no terms dialog here, as it would on a first launch.
  script.Do("store set int ConsentIsSet 1")
      .Do("store set int npa 1")
      .Do("store set int GDPRConsent.Ads 0")
      .Do("frames 2")
      .Expect("count GDPRConsentCanvas", "0")
      .Get("initDone", "true")
      .Do("click settingsButton")
      .Do("click settingsPrivacyButton")
      .Expect("active privacyMenu", "true")
      .Do("click consentPanelButton")
      .Expect("active consentDialog", "true")
      .Expect("get consentToggle0.CheckBox.isOn", "false")  // as answered before
      .Do("click consentToggle0")
      .Do("click consentCloseButton")
      .Do("frames 1")
      .Expect("store int npa", "0")
      .Expect("store int ConsentIsSet", "1")
      .Expect("count termsDialog", "0")
      .Expect("count consentDialog", "0");
  // The region is one where the rules apply, so it is the stored answer that keeps the dialog away
  // at start-up.
  ExpectOutput(InTheGameScene(script, {"--region", "DE"}), script);
}

TEST_F(ConsentFlow, ARegionThatIsNoCountryCodeGivesTheUsageAndStatus2) {
  // In turn: too long, too short, a digit among the letters, empty, and a locale name in place of
  // a country.
  for (const char* region : {"DEU", "D", "1A", "", "de_DE"}) {
    SCOPED_TRACE(region);
    VorkRun run = RunVork({"--headless", "--script", "-", "--region", region});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--region needs a two-letter country code"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("usage: vork"), std::string::npos);
  }
  // Here the option ends the command line with no value after it, which is a different case from
  // the empty string above.
  VorkRun missing = RunVork({"--headless", "--script", "-", "--region"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("--region needs"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace vork::testing
