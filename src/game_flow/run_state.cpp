/*
 * Sets a run's starting values, then drives its timers frame by frame. Start deals with consent
 * and adverts first, resets health, speed and counters, restores the settings and takes the
 * staff's spawn places. Update reads the frame's time once and hands it to four timers, each of
 * which returns at once while idle and acts when it falls due. Advert rewards are taken after
 * them, through isAD, ad1 and ad2.
 */
#include <algorithm>

#include "creature/third_person_movement.h"
#include "game_flow/main_script.h"
#include "game_flow/store_keys.h"
#include "game_flow/time_text.h"
#include "game_flow/ui_access.h"
#include "map/gen_map.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"

namespace vork {

void MainScript::Start() {
  SettingsStore& store = engine().store();
  engine().time().SetTargetFrameRate(60);
  initDone = false;
  SettleConsent();
  pointAdShown = 0;
  if (Read(store, keys::kConsentIsSet) == 1) InitialiseAdvertising();
  if (Read(store, keys::kWatchAdNow) == 1) {
    AdLeave();
    // Cleared after use, or every later start would call AdLeave again.
    Write(store, keys::kWatchAdNow, 0);
  }
  pointAdWatched = 0;
  casualties = 0;
  multiplier = 1;
  ShowNpcs = true;
  hasStarted = false;
  SetRecords();
  speed = 5;
  if (ThirdPersonMovement* creature = Creature()) creature->speed = speed;
  regenerationTimer = 0;
  vorkHp = 100;
  vorkHpTotal = 100;
  // The shop labels show vorkHpTotal and speed, so this must follow their resets above.
  UpdateShop();
  currentLevel = 0;
  isAD = 0;
  ad1.store(0);
  ad2.store(0);
  timerTotal = 0;
  UpdateCounters();
  UpdateHpBar();
  isImmortal = false;
  immortalityTimer = 0;
  RestoreSettings();
  engine().time().SetTimeScale(1);
  TakeSpawnPositions();
  isFirstTime = true;
}

// Without the map, spawnPositions keeps what it held and the start goes on.
void MainScript::TakeSpawnPositions() {
  SceneObject* gen = scene().Find("Gen");
  GenMap* map = gen ? gen->GetComponent<GenMap>() : nullptr;
  if (!map || !map->spawnablePos) {
    LogError("MainScript: no GenMap with spawn positions on \"Gen\"; staff cannot be placed");
    return;
  }
  spawnPositions = map->spawnablePos;
}

void MainScript::Update() {
  const float dt = engine().time().deltaTime();
  CountDownBreak(dt);
  Regenerate(dt);
  CountDownFeed(dt);
  CountDownInvulnerability(dt);
  HandOffRewards();
  if (hasStarted) timerTotal += dt;
}

void MainScript::CountDownBreak(float dt) {
  if (!inTimeOut) return;
  if (timerTillNextLevel > 0) timerTillNextLevel -= dt;
  SetText(timeOutTimer, TimeText(timerTillNextLevel));
  if (timerTillNextLevel > 0) return;
  timerTillNextLevel = 0;
  // The last step can overshoot: at -0.01 s TimeText gives "-1:-1", which this replaces within the
  // same frame.
  SetText(timeOutTimer, "0:00");
  inTimeOut = false;
  StartNextLevel();
}

// Regeneration keeps going while invulnerable and during the break, but not while dead.
void MainScript::Regenerate(float dt) {
  if (vorkHp >= vorkHpTotal || vorkDead) return;
  // The speed is in ticks per second: at 2, one falls due about every half second.
  regenerationTimer += hpRegenerationSpeed * dt;
  if (regenerationTimer < 1) return;
  // A tick drops whatever the timer ran over, so slow frames never heal twice at once.
  regenerationTimer = 0;
  vorkHp = std::min(vorkHp + static_cast<float>(hpRegenerationPerSecond), vorkHpTotal);
  UpdateHpBar();
}

void MainScript::CountDownFeed(float dt) {
  if (fadeAllOutTime <= 0) return;
  fadeAllOutTime -= dt;
  if (fadeAllOutTime > 0) return;
  // Zero marks the feed idle, so the fade starts once per countdown.
  fadeAllOutTime = 0;
  StartRoutine(FadeOutAll());
}

void MainScript::CountDownInvulnerability(float dt) {
  if (immortalityTimer <= 0) return;
  immortalityTimer -= dt;
  SetText(hpText, "Invulnerable " + TimeText(immortalityTimer));
  if (immortalityTimer > 0) return;
  immortalityTimer = 0;
  isImmortal = false;
  UpdateHpBar();
}

// At most one reward a frame, the revival first; a reward earned while no rewarded advert was
// started waits for the next one.
void MainScript::HandOffRewards() {
  if (isAD != 1) return;
  if (ad1.load() == 1) {
    // Clearing isAD spends the advert: if ad2 is 1 as well, it stays set until isAD is 1 again.
    isAD = 0;
    ad1.store(0);
    ResurrectVork();
    return;
  }
  if (ad2.load() == 1) {
    ad2.store(0);
    isAD = 0;
    MorePointsWatched();
  }
}

}  // namespace vork
