/*
 * Registers the fields and operations of MainScript under text names and holds the helpers that
 * the other game flow code shares. Describe is the entry point and hands the type builder to one
 * function per group. The registered fields are the live state of the run, so a value written by
 * name is what the level, health and advert code works with next, but the write itself refreshes
 * no label or panel. The helpers find the creature, switch the touch joysticks and play a clip;
 * where a scene piece is missing they log an error and return.
 */
#include "game_flow/main_script.h"

#include "creature/third_person_movement.h"
#include "joystick/kv_joystick.h"
#include "platform/audio/clip_value.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// npcs is the source and the three staff counts are derived: UpdateCounters sets them to zero and
// counts the list again, so a count written by name lasts only until the next refresh. An empty
// list ends the level only while hasStarted is true. SpawnNpcs clears isFirstTime, which picks the
// smaller first level: 25 staff at level 0, against 42 at level 2 later on.
void DescribeRun(TypeBuilder<MainScript>& type) {
  type.Field("hasStarted", &MainScript::hasStarted)
      .Field("currentLevel", &MainScript::currentLevel)
      .Field("isFirstTime", &MainScript::isFirstTime)
      .Field("npcs", &MainScript::npcs)
      .Field("dClass", &MainScript::dClass)
      .Field("scientists", &MainScript::scientists)
      .Field("guards", &MainScript::guards)
      .Field("spawnPositions", &MainScript::spawnPositions)
      .Field("DClassPrefab", &MainScript::DClassPrefab)
      .Field("ScientistPrefab", &MainScript::ScientistPrefab)
      .Field("vorkGuardPrefab", &MainScript::vorkGuardPrefab)
      .Field("inTimeOut", &MainScript::inTimeOut)
      .Field("timerTillNextLevel", &MainScript::timerTillNextLevel)
      .Field("timerTotal", &MainScript::timerTotal)
      .Field("latestTime", &MainScript::latestTime)
      .Field("casualties", &MainScript::casualties)
      .Field("difficulty", &MainScript::difficulty)
      .Field("ShowNpcs", &MainScript::ShowNpcs);
}

// Writing vorkHp by name neither redraws the bar nor kills the creature; both happen in
// UpdateHpBar, which also overwrites vorkHpPercentage. With vorkHp 30 of vorkHpTotal 120 it gets
// 100 / (120 / 30) = 25 %: the bar is a quarter long, its colour has red 1 and green 0.5, and the
// red screen has alpha 0.25. While isImmortal is true DamagePlayer takes nothing off.
void DescribeCreature(TypeBuilder<MainScript>& type) {
  type.Field("vorkHp", &MainScript::vorkHp)
      .Field("vorkHpTotal", &MainScript::vorkHpTotal)
      .Field("vorkHpPercentage", &MainScript::vorkHpPercentage)
      .Field("vorkDead", &MainScript::vorkDead)
      .Field("hpRegenerationPerSecond", &MainScript::hpRegenerationPerSecond)
      .Field("hpRegenerationSpeed", &MainScript::hpRegenerationSpeed)
      .Field("regenerationTimer", &MainScript::regenerationTimer)
      .Field("isImmortal", &MainScript::isImmortal)
      .Field("immortalityTimer", &MainScript::immortalityTimer)
      .Field("speed", &MainScript::speed);
}

// SpawnOne copies the speeds, the guard's aim and range and the two melee damages into a member as
// it spawns, and does not come back to it, so a changed value reaches the members spawned
// afterwards. That is why StartNextLevel upgrades the enemies before the next staff appear.
void DescribeTuning(TypeBuilder<MainScript>& type) {
  type.Field("dClassDmg", &MainScript::dClassDmg)
      .Field("scientistDmg", &MainScript::scientistDmg)
      .Field("bulletDmg", &MainScript::bulletDmg)
      .Field("guardAim", &MainScript::guardAim)
      .Field("guardRange", &MainScript::guardRange)
      .Field("dClassSpeed", &MainScript::dClassSpeed)
      .Field("scientistSpeed", &MainScript::scientistSpeed)
      .Field("guardSpeed", &MainScript::guardSpeed)
      .Field("howManyUpgrades", &MainScript::howManyUpgrades)
      .Field("timeToDespawn", &MainScript::timeToDespawn)
      .Field("spatter", &MainScript::spatter);
}

// The points are 32-bit and wrap: a claim of 250 on top of 2147483500 gives -2147483546. Code that
// changes them has to call PointsUpdate afterwards, as ClaimedMorePoints does.
void DescribePoints(TypeBuilder<MainScript>& type) {
  type.Field("points", &MainScript::points)
      .Field("rewardForDClass", &MainScript::rewardForDClass)
      .Field("rewardForScientist", &MainScript::rewardForScientist)
      .Field("rewardForGuard", &MainScript::rewardForGuard)
      .Field("multiplier", &MainScript::multiplier)
      .Field("fadeAllOutTime", &MainScript::fadeAllOutTime)
      .Field("pointCounter", &MainScript::pointCounter)
      .Field("recentlyEarnedMain", &MainScript::recentlyEarnedMain)
      .Field("recentlyEarned", &MainScript::recentlyEarned);
}

// The staff labels fill from the first without gaps: with no D-class, 3 scientists and 2 guards,
// npcCounter1 reads "SCIENTISTS: 3", npcCounter2 "SITE GUARDS: 2" and the other two are blank.
// changeLogStuff is more than a display: BetweenLevels asks whether it is active, so no level can
// end while that panel is open.
void DescribeHud(TypeBuilder<MainScript>& type) {
  type.Field("levelCounter", &MainScript::levelCounter)
      .Field("npcCounter1", &MainScript::npcCounter1)
      .Field("npcCounter2", &MainScript::npcCounter2)
      .Field("npcCounter3", &MainScript::npcCounter3)
      .Field("npcCounter4", &MainScript::npcCounter4)
      .Field("counterStuff", &MainScript::counterStuff)
      .Field("hpPanel", &MainScript::hpPanel)
      .Field("hpBar", &MainScript::hpBar)
      .Field("hpColor", &MainScript::hpColor)
      .Field("hpText", &MainScript::hpText)
      .Field("aboutToDiePanel", &MainScript::aboutToDiePanel)
      .Field("pointStuff", &MainScript::pointStuff)
      .Field("timeOutStuff", &MainScript::timeOutStuff)
      .Field("timeOutTimer", &MainScript::timeOutTimer)
      .Field("changeLogStuff", &MainScript::changeLogStuff)
      .Field("changeLog", &MainScript::changeLog)
      .Field("changeLogLevel", &MainScript::changeLogLevel)
      .Field("gameOverStuff", &MainScript::gameOverStuff)
      .Field("gameOverPrompt", &MainScript::gameOverPrompt)
      .Field("gameOverFinal", &MainScript::gameOverFinal)
      .Field("timeTook", &MainScript::timeTook)
      .Field("reachedLevelEnd", &MainScript::reachedLevelEnd)
      .Field("casualtyEnd", &MainScript::casualtyEnd)
      .Field("topScores", &MainScript::topScores)
      .Field("MobileControls", &MainScript::MobileControls);
}

// showHp, showPoints and showEnemies are the player's choices that the start of a level applies to
// the panels. They differ only in the case of the first letter from the operations ShowHp,
// ShowPoints and ShowEnemies, so keep the case exact when using either by name.
void DescribeMenus(TypeBuilder<MainScript>& type) {
  type.Field("shopStuff", &MainScript::shopStuff)
      .Field("buyStuff", &MainScript::buyStuff)
      .Field("buyPriceCounter", &MainScript::buyPriceCounter)
      .Field("buyStatCounter", &MainScript::buyStatCounter)
      .Field("buyPrices", &MainScript::buyPrices)
      .Field("evolveButton", &MainScript::evolveButton)
      .Field("auds", &MainScript::auds)
      .Field("select", &MainScript::select)
      .Field("click", &MainScript::click)
      .Field("menuStuff", &MainScript::menuStuff)
      .Field("menuPrimary", &MainScript::menuPrimary)
      .Field("menuSecondary", &MainScript::menuSecondary)
      .Field("menu2Stuff", &MainScript::menu2Stuff)
      .Field("menu2Main", &MainScript::menu2Main)
      .Field("settingsStuff", &MainScript::settingsStuff)
      .Field("settingsIcon", &MainScript::settingsIcon)
      .Field("creditsStuff", &MainScript::creditsStuff)
      .Field("promptMenuQuit", &MainScript::promptMenuQuit)
      .Field("DespawnSlider", &MainScript::DespawnSlider)
      .Field("VolumeSlider", &MainScript::VolumeSlider)
      .Field("despawnText", &MainScript::despawnText)
      .Field("showHpCheck", &MainScript::showHpCheck)
      .Field("showPointsCheck", &MainScript::showPointsCheck)
      .Field("showEnemiesCheck", &MainScript::showEnemiesCheck)
      .Field("showHp", &MainScript::showHp)
      .Field("showPoints", &MainScript::showPoints)
      .Field("showEnemies", &MainScript::showEnemies);
}

// A level runs in a circle: SpawnNpcs fills npcs, NpcDied removes a member, UpdateCounters finds
// none left and calls LevelEnded, and StartNextLevel leads to StartNextLevelTrue 5 s later. That
// last step is requested through Invoke by its text name, so a rename must change that string too;
// the compiler will not notice a mismatch.
void DescribeRunOperations(TypeBuilder<MainScript>& type) {
  type.Operation("SpawnNpcs", &MainScript::SpawnNpcs)
      .Operation("NpcDied", &MainScript::NpcDied)
      .Operation("LevelEnded", &MainScript::LevelEnded)
      .Operation("StartNextLevel", &MainScript::StartNextLevel)
      .Operation("StartNextLevelTrue", &MainScript::StartNextLevelTrue)
      .Operation("UpgradeEnemies", &MainScript::UpgradeEnemies)
      .Operation("GetKills", &MainScript::GetKills)
      .Operation("PointsUpdate", &MainScript::PointsUpdate)
      .Operation("AddPoints", &MainScript::AddPoints)
      .Operation("FadeInStuff", &MainScript::FadeInStuff)
      .Operation("SetLine", &MainScript::SetLine)
      .Operation("FadeInAmount", &MainScript::FadeInAmount)
      .Operation("FadeOutAll", &MainScript::FadeOutAll)
      .Operation("UpdateCounters", &MainScript::UpdateCounters)
      .Operation("UpdateHpBar", &MainScript::UpdateHpBar)
      .Operation("DamagePlayer", &MainScript::DamagePlayer)
      .Operation("VorkDie", &MainScript::VorkDie)
      .Operation("ResurrectVork", &MainScript::ResurrectVork)
      .Operation("VorkReturnToContainment", &MainScript::VorkReturnToContainment)
      .Operation("QuitGame", &MainScript::QuitGame)
      .Operation("SetRecords", &MainScript::SetRecords);
}

void DescribeMenuOperations(TypeBuilder<MainScript>& type) {
  type.Operation("StartGame", &MainScript::StartGame)
      .Operation("PlayEasy", &MainScript::PlayEasy)
      .Operation("PlayNormal", &MainScript::PlayNormal)
      .Operation("PlayHard", &MainScript::PlayHard)
      .Operation("StartReal", &MainScript::StartReal)
      .Operation("OpenSettings", &MainScript::OpenSettings)
      .Operation("OpenCredits", &MainScript::OpenCredits)
      .Operation("OpenMenu", &MainScript::OpenMenu)
      .Operation("ClickedSettingsIcon", &MainScript::ClickedSettingsIcon)
      .Operation("ReturnFromSettingsIcon", &MainScript::ReturnFromSettingsIcon)
      .Operation("OpenPromptQuit", &MainScript::OpenPromptQuit)
      .Operation("DisableMenu", &MainScript::DisableMenu)
      .Operation("SelectedButton", &MainScript::SelectedButton)
      .Operation("ClickedButton", &MainScript::ClickedButton)
      .Operation("GiveBonus", &MainScript::GiveBonus)
      .Operation("UpdateShop", &MainScript::UpdateShop)
      .Operation("BuyHp", &MainScript::BuyHp)
      .Operation("BuyRegen", &MainScript::BuyRegen)
      .Operation("BuySpeed", &MainScript::BuySpeed)
      .Operation("OpenShop", &MainScript::OpenShop)
      .Operation("CloseShop", &MainScript::CloseShop)
      .Operation("DespawnTimeChanged", &MainScript::DespawnTimeChanged)
      .Operation("VolumeChanged", &MainScript::VolumeChanged)
      .Operation("ShowHp", &MainScript::ShowHp)
      .Operation("ShowPoints", &MainScript::ShowPoints)
      .Operation("ShowEnemies", &MainScript::ShowEnemies);
}

// Watching and paying are separate steps. WatchAdMorePoints only opens the advert, and
// ClaimedMorePoints adds the points and loads the next one. ShowGDPRConsentDialogAndWait returns a
// Routine; ShowConsentPanel is the plain call that starts it.
void DescribeAdvertOperations(TypeBuilder<MainScript>& type) {
  // The service's event handlers are not here: they take the advert that raised the event.
  type.Operation("AdLeave", &MainScript::AdLeave)
      .Operation("LoadAdMid", &MainScript::LoadAdMid)
      .Operation("AdMid", &MainScript::AdMid)
      .Operation("LoadAdMorePoints", &MainScript::LoadAdMorePoints)
      .Operation("WatchAdMorePoints", &MainScript::WatchAdMorePoints)
      .Operation("MorePointsWatched", &MainScript::MorePointsWatched)
      .Operation("NoWatchAd2", &MainScript::NoWatchAd2)
      .Operation("ClaimedMorePoints", &MainScript::ClaimedMorePoints)
      .Operation("LoadAdRespawn", &MainScript::LoadAdRespawn)
      .Operation("WatchAdRespawn", &MainScript::WatchAdRespawn)
      .Operation("NoWatchAd", &MainScript::NoWatchAd)
      .Operation("WatchedAdSuccesfully", &MainScript::WatchedAdSuccesfully)
      .Operation("ShowGDPRConsentDialogAndWait", &MainScript::ShowGDPRConsentDialogAndWait)
      .Operation("ShowConsentPanel", &MainScript::ShowConsentPanel)
      .Operation("ShowTermsOfService", &MainScript::ShowTermsOfService)
      .Operation("TermsOfServiceDialogClosed", &MainScript::TermsOfServiceDialogClosed);
}

}  // namespace

void MainScript::Describe(TypeBuilder<MainScript>& type) {
  DescribeRun(type);
  DescribeCreature(type);
  DescribeTuning(type);
  DescribePoints(type);
  DescribeHud(type);
  DescribeMenus(type);
  // ad1 (revival) and ad2 (more points) go through load and store because the reward handlers set
  // them on the advertising service's thread. pointAdWatched is a level number, not a count:
  // LevelEnded makes the offer once currentLevel has reached it. Declining at 3 moves it to 5, so
  // a player already at level 6 gets the offer again at the next level end, provided pointAdShown
  // is still 2 or less. sinceResurrectAd is 1 after a revival and drops by one per level ended;
  // VorkDie offers a revival at 0 or below.
  type.Field("morePointWatch", &MainScript::morePointWatch)
      .Field("morePointsClaim", &MainScript::morePointsClaim)
      .Field("fef1", &MainScript::fef1)
      .Field("fef2", &MainScript::fef2)
      .Field("fef3", &MainScript::fef3)
      .Field("fef4", &MainScript::fef4)
      .Field("initDone", &MainScript::initDone)
      .Field("isAD", &MainScript::isAD)
      .Property(
          "ad1", [](const MainScript& flow) { return flow.ad1.load(); },
          [](MainScript& flow, std::int32_t value) { flow.ad1.store(value); })
      .Property(
          "ad2", [](const MainScript& flow) { return flow.ad2.load(); },
          [](MainScript& flow, std::int32_t value) { flow.ad2.store(value); })
      .Field("pointAdWatched", &MainScript::pointAdWatched)
      .Field("pointAdShown", &MainScript::pointAdShown)
      .Field("resurrectedAdWatched", &MainScript::resurrectedAdWatched)
      .Field("sinceResurrectAd", &MainScript::sinceResurrectAd)
      .Field("interstitial", &MainScript::interstitial)
      .Field("interstitial2", &MainScript::interstitial2)
      .Field("rewarded", &MainScript::rewarded)
      .Field("rewarded2", &MainScript::rewarded2)
      .Field("ADS_PERSONALIZATION_CONSENT", &MainScript::ADS_PERSONALIZATION_CONSENT);
  DescribeRunOperations(type);
  DescribeMenuOperations(type);
  DescribeAdvertOperations(type);
}

// Searches the scene anew on each call and may return null, so callers must check, as VorkDie and
// ResurrectVork do. A missing model, a model without a parent and a parent without the component
// all end in the same logged error.
ThirdPersonMovement* MainScript::Creature() {
  SceneObject* model = scene().Find("T-Pose");
  SceneObject* root = model ? model->parent() : nullptr;
  ThirdPersonMovement* creature = root ? root->GetComponent<ThirdPersonMovement>() : nullptr;
  if (!creature) LogError("MainScript: no ThirdPersonMovement on the parent of \"T-Pose\"");
  return creature;
}

void MainScript::OpenJoysticks() {
  if (!MobileControls) {
    LogError("MainScript: MobileControls is not set; no joystick to open");
    return;
  }
  // Nothing reads a result from IsOpen: it is called for its effect, so the loop is not a mere
  // query.
  for (kv_Joystick* stick : MobileControls->GetComponentsInChildren<kv_Joystick>()) {
    stick->IsOpen();
  }
}

// VorkDie calls this first, and UpdateHpBar runs VorkDie on each refresh at 0 %, so sticks that
// are closed already can be closed again.
void MainScript::CloseJoysticks() {
  if (!MobileControls) {
    LogError("MainScript: MobileControls is not set; no joystick to close");
    return;
  }
  for (kv_Joystick* stick : MobileControls->GetComponentsInChildren<kv_Joystick>()) {
    stick->IsClosed();
  }
}

// The field name serves only the error text, telling which clip the scene lacks. The clip is
// checked before the source because the message about a missing source reads the clip's name.
void MainScript::PlaySound(const AudioClipPtr& clip, const char* field) {
  if (!clip) {
    LogError(std::string("MainScript: no clip set for ") + field);
    return;
  }
  AudioSource* source = auds.get();
  if (!source) {
    LogError("MainScript: no audio source (auds) to play \"" + clip->name() + "\"");
    return;
  }
  source->PlayOneShot(clip);
}

}  // namespace vork
