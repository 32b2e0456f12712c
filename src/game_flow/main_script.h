#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/advertising.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/value.h"

namespace vork {

class ThirdPersonMovement;

/// The game-flow controller on "GameData": the state of a run, its per-frame step, the levels,
/// the HUD, the menus and the shop. Exactly one lives in the game scene; a run ends by reloading
/// the scene, which makes a fresh one. Other components find it through "GameData" when they
/// need it and read and write its fields directly.
///
/// Labels, panels and controls are scene objects; the user interface is reached through
/// ui_access.h only.
class MainScript : public Component {
  VORK_COMPONENT(MainScript)

 public:
  // The run and its levels.
  bool hasStarted = false;        // a difficulty has been chosen; the run clock runs
  std::int32_t currentLevel = 0;  // the first level is 0; during a break, the coming level
  bool isFirstTime = true;        // the next spawn is the run's first and uses its rules
  std::vector<ObjectRef> npcs;    // staff alive in this level, in spawn order
  std::int32_t dClass = 0;        // staff of each kind in `npcs`, from the last counter refresh
  std::int32_t scientists = 0;
  std::int32_t guards = 0;
  /// The map generator's own list of spawn positions, shared, not copied.
  std::shared_ptr<std::vector<Vector3>> spawnPositions = std::make_shared<std::vector<Vector3>>();
  TemplateRef DClassPrefab;      // names begin with "D-C"
  TemplateRef ScientistPrefab;   // names begin with "sci"
  TemplateRef vorkGuardPrefab;   // names begin with "vork"
  bool inTimeOut = false;        // the break between two levels
  float timerTillNextLevel = 0;  // (s) left in the break
  float timerTotal = 0;          // (s) game time since the run started
  float latestTime = 0;          // (s) the run clock when the last level was cleared
  std::int32_t casualties = 0;   // staff killed in this run
  std::int32_t difficulty = 0;   // 0 Easy, 1 Normal, 2 Hard
  bool ShowNpcs = true;          // new staff get their outline from the start

  // The creature.
  float vorkHp = 100;            // current health
  float vorkHpTotal = 100;       // maximum health
  float vorkHpPercentage = 100;  // whole percent of the maximum, from the last refresh
  bool vorkDead = false;
  std::int32_t hpRegenerationPerSecond = 1;  // (health) one regeneration tick adds
  float hpRegenerationSpeed = 1;             // (ticks / s)
  float regenerationTimer = 0;               // a tick happens when it reaches 1
  bool isImmortal = false;
  float immortalityTimer = 0;  // (s) of invulnerability left
  float speed = 5;             // (units / s) the creature's walking speed

  // Staff tuning; the run starts from these values and grows them level by level.
  std::int32_t dClassDmg = 5;     // (health per punch)
  std::int32_t scientistDmg = 5;  // (health per punch)
  std::int32_t bulletDmg = 2;     // (health per bullet) read by each bullet as it hits
  /// Aim error (spread) of Site Guards' shots; the change log shows 100 - this as accuracy
  /// [Limit: >= 1 to grow].
  float guardAim = 10;
  float guardRange = 12;             // (units) Site Guards' shooting range
  float dClassSpeed = 3.5f;          // (units / s) below the creature's 5
  float scientistSpeed = 3;          // (units / s)
  float guardSpeed = 3;              // (units / s)
  std::int32_t howManyUpgrades = 3;  // growth picks per level [Limit: 0..8]
  float timeToDespawn = 2;           // (min) a body stays before it is removed
  TemplateRef spatter;               // blood a dying member leaves

  // Points and the earned-points feed.
  std::int32_t points = 0;
  std::int32_t rewardForDClass = 10;  // (points) base reward of one kill of each kind
  std::int32_t rewardForScientist = 20;
  std::int32_t rewardForGuard = 30;
  std::int32_t multiplier = 1;
  float fadeAllOutTime = 0;  // (s) until the feed fades out; 5 after every blow that kills
  ObjectRef pointCounter;
  ObjectRef recentlyEarnedMain;
  std::array<ObjectRef, 5> recentlyEarned;  // the feed's lines, newest first

  // HUD, break, change log and game over.
  ObjectRef levelCounter;
  ObjectRef npcCounter1;
  ObjectRef npcCounter2;
  ObjectRef npcCounter3;
  ObjectRef npcCounter4;
  ObjectRef counterStuff;
  ObjectRef hpPanel;
  ObjectRef hpBar;  // 100 units long, pivot at its centre
  ObjectRef hpColor;
  ObjectRef hpText;
  ObjectRef aboutToDiePanel;
  ObjectRef pointStuff;
  ObjectRef timeOutStuff;
  ObjectRef timeOutTimer;
  ObjectRef changeLogStuff;
  ObjectRef changeLog;
  ObjectRef changeLogLevel;
  ObjectRef gameOverStuff;
  ObjectRef gameOverPrompt;
  ObjectRef gameOverFinal;
  ObjectRef timeTook;
  ObjectRef reachedLevelEnd;
  ObjectRef casualtyEnd;
  std::array<ObjectRef, 3> topScores;  // records on Easy, Normal, Hard
  ObjectRef MobileControls;            // parent of the touch joysticks

  // Menus, shop and settings.
  ObjectRef shopStuff;
  std::vector<ObjectRef> buyStuff;  // one per shop item; only the count is used
  std::vector<ObjectRef> buyPriceCounter;
  std::vector<ObjectRef> buyStatCounter;
  std::vector<std::int32_t> buyPrices = {40, 60, 100};  // (points) health, regeneration, speed
  ObjectRef evolveButton;
  ComponentRef<AudioSource> auds;
  AudioClipPtr select;  // a control selected
  AudioClipPtr click;   // a control pressed
  ObjectRef menuStuff;
  std::vector<ObjectRef> menuPrimary;
  ObjectRef menuSecondary;
  ObjectRef menu2Stuff;
  std::vector<ObjectRef> menu2Main;
  ObjectRef settingsStuff;
  ObjectRef settingsIcon;
  ObjectRef creditsStuff;
  ObjectRef promptMenuQuit;
  ObjectRef DespawnSlider;
  ObjectRef VolumeSlider;
  ObjectRef despawnText;
  ObjectRef showHpCheck;
  ObjectRef showPointsCheck;
  ObjectRef showEnemiesCheck;
  bool showHp = true;
  bool showPoints = true;
  bool showEnemies = true;

  // Adverts and consent.
  ObjectRef morePointWatch;
  ObjectRef morePointsClaim;
  std::string fef1;  // middle parts of the four advert unit identifiers
  std::string fef2;
  std::string fef3;
  std::string fef4;
  bool initDone = false;  // the advertising service has been initialised
  // Reward hand-off. The advertising service's reward events come on its own thread and only
  // store 1 into ad1 (revival) or ad2 (more points), which the frame step reads and clears:
  // these two words are all that the game shares with another thread. isAD (a rewarded
  // advert was started) stays on the main thread.
  std::int32_t isAD = 0;
  std::atomic<std::int32_t> ad1 = 0;
  std::atomic<std::int32_t> ad2 = 0;
  static_assert(std::atomic<std::int32_t>::is_always_lock_free, "the reward words are plain words");

  ~MainScript() override;
  static void Describe(TypeBuilder<MainScript>& type);

  // Levels.
  void SpawnNpcs();
  void NpcDied(SceneObject* npc);
  void LevelEnded();
  void StartNextLevel();
  void StartNextLevelTrue();
  void UpgradeEnemies();

  // Points and the earned-points feed.
  /// The creature's bite hands over the staff members one blow killed, in order: counts them
  /// by kind, pays n × n × the kind's reward × multiplier for n of a kind and puts one line per
  /// kind in the feed. A member listed twice counts twice; other objects count nothing.
  void GetKills(std::vector<ObjectRef> onesKilled);
  /// Redraws the points counter.
  void PointsUpdate();
  void AddPoints(std::int32_t amount);
  /// Readies the feed for `howMany` new lines at the top and starts their fade-in.
  void FadeInStuff(std::int32_t howMany);
  /// Scrolls the feed down by one line, dropping the oldest, and puts `toPut` on top.
  void SetLine(std::string toPut);
  /// Fades the top `amount` lines in, from alpha 0.1 to 1 in ten steps of 0.05 s.
  Routine FadeInAmount(std::int32_t amount);
  /// Fades the whole feed out, from alpha 0.9 to 0 in ten steps of 0.1 s, unless a new kill
  /// sets the feed's wait again.
  Routine FadeOutAll();

  // HUD.
  void UpdateCounters();
  void UpdateHpBar();

  // Damage, death and records.
  /// A punch or a bullet takes `by` from the creature's health, unless it is invulnerable.
  void DamagePlayer(std::int32_t by);
  void VorkDie();
  void ResurrectVork();
  /// End the run: a level above the difficulty's record becomes the record, and the scene is
  /// reloaded for the next run. The two are the same.
  void VorkReturnToContainment();
  void QuitGame();
  void SetRecords();

  // Menus.
  void StartGame();
  void PlayEasy();
  void PlayNormal();
  void PlayHard();
  void StartReal();
  void OpenSettings();
  void OpenCredits();
  void OpenMenu();
  void ClickedSettingsIcon();
  void ReturnFromSettingsIcon();
  void OpenPromptQuit();
  void DisableMenu();
  void SelectedButton();
  void ClickedButton();
  void GiveBonus();

  // Shop.
  void UpdateShop();
  void BuyHp();
  void BuyRegen();
  void BuySpeed();
  void OpenShop();
  void CloseShop();

  // Settings.
  void DespawnTimeChanged();
  void VolumeChanged();
  void ShowHp();
  void ShowPoints();
  void ShowEnemies();

  // Adverts. The three handlers run on the advertising service's thread.
  void AdLeave();
  void Interstitial_OnAdLoaded(InterstitialAd& sender);
  void LoadAdMid();
  void AdMid();
  void LoadAdMorePoints();
  void WatchAdMorePoints();
  void HandleUserEarnedReward(RewardedAd& sender, const AdReward& reward);
  void MorePointsWatched();
  void NoWatchAd2();
  void ClaimedMorePoints();
  void LoadAdRespawn();
  void WatchAdRespawn();
  void HandleUserEarnedReward2(RewardedAd& sender, const AdReward& reward);
  void NoWatchAd();
  void WatchedAdSuccesfully();

  // Consent.
  /// Shows the consent dialog and waits until the player closes it; then stores the answer
  /// under "npa", shows the terms after the first answer, and settles the question.
  Routine ShowGDPRConsentDialogAndWait();
  /// Asks for consent again (the terms do not follow once the question is settled).
  void ShowConsentPanel();
  void ShowTermsOfService();
  void TermsOfServiceDialogClosed();

 protected:
  void Start() override;
  void Update() override;

 private:
  /// Applies the difficulty (0 Easy, 1 Normal, 2 Hard) and starts the run.
  void Play(std::int32_t chosen);
  void SettleConsent();
  void InitialiseAdvertising();
  void RestoreSettings();
  void ApplyStoredVolume();
  void TakeSpawnPositions();
  void CountDownBreak(float dt);
  void Regenerate(float dt);
  void CountDownFeed(float dt);
  void CountDownInvulnerability(float dt);
  void HandOffRewards();
  /// In the break or the change log after it: the level has ended and the next has not begun.
  bool BetweenLevels() const;
  /// How many of the feed's labels a count of lines covers.
  std::size_t FeedLines(std::int32_t count) const;
  Vector3 FirstLevelPosition();
  Vector3 AnyPosition();
  void SpawnOne(bool first_level);
  /// At the creature's death: one member walks up to it, the rest stop and gather around.
  void Escort();
  void EndRun();
  /// One purchase of the shop's item (0 health, 1 regeneration, 2 speed); false when the
  /// points do not cover its price.
  bool Buy(std::size_t item);
  /// After a purchase: the shop's labels and the points counter.
  void Bought();
  /// Plays `clip` once on `auds`; `field` names the clip's field for the log.
  void PlaySound(const AudioClipPtr& clip, const char* field);
  /// The creature's controller on the parent of "T-Pose", or null (logged) when missing.
  ThirdPersonMovement* Creature();
  void OpenJoysticks();
  void CloseJoysticks();

  std::int32_t pointAdWatched = 0;        // level from which the more-points offer returns
  std::int32_t pointAdShown = 0;          // the offer stands while at most 2
  std::int32_t resurrectedAdWatched = 0;  // revivals in this run
  std::int32_t sinceResurrectAd = 0;      // 1 after a revival, lowered at each level end
  InterstitialAdPtr interstitial;         // the leaving advert
  InterstitialAdPtr interstitial2;        // the between-levels advert
  RewardedAdPtr rewarded;                 // the more-points advert
  RewardedAdPtr rewarded2;                // the revival advert
  std::string ADS_PERSONALIZATION_CONSENT = "Ads";  // the consent dialog's only section
};

}  // namespace vork
