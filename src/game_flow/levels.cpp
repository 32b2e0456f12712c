#include <algorithm>
#include <cstdint>

#include "game_flow/int32_math.h"
#include "game_flow/main_script.h"
#include "game_flow/panels.h"
#include "game_flow/ui_access.h"
#include "personnel/vork_script.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/nav/path_agent.h"
#include "platform/physics/physics_queries.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr std::int64_t kFirstLevelStaff = 25;  // plus the level number, which is 0 then
constexpr std::int64_t kLaterLevelStaff = 40;  // plus the level number
// The first level keeps its staff out of the creature's face and out of its far corners: only
// spawn positions in this shell around the creature's starting point are used.
constexpr Vector3 kFirstLevelCentre(26, 1, 17.5f);
constexpr float kFirstLevelNearest = 15;   // (units) exclusive
constexpr float kFirstLevelFarthest = 50;  // (units) exclusive
constexpr int kFirstLevelDraws = 1000;
constexpr float kSightRange = 999;     // (units)
constexpr float kBreakLength = 30;     // (s)
constexpr float kChangeLogLength = 5;  // (s)

struct StaffKind {
  TemplateRef MainScript::*prefab;
  const char* field;
  void (*give)(const MainScript& flow, VorkScript& staff);
};

// Drawn by index 0, 1, 2.
const StaffKind kStaffKinds[] = {
    {&MainScript::DClassPrefab, "DClassPrefab",
     [](const MainScript& flow, VorkScript& staff) {
       staff.speed = flow.dClassSpeed;
       staff.hitDmg = flow.dClassDmg;
     }},
    {&MainScript::ScientistPrefab, "ScientistPrefab",
     [](const MainScript& flow, VorkScript& staff) {
       staff.speed = flow.scientistSpeed;
       staff.hitDmg = flow.scientistDmg;
     }},
    {&MainScript::vorkGuardPrefab, "vorkGuardPrefab",
     [](const MainScript& flow, VorkScript& staff) {
       staff.speed = flow.guardSpeed;
       staff.accuracy = flow.guardAim;
       staff.attackRange = flow.guardRange;
     }},
};

// A new member that would see the creature the moment it appears.
bool SeesCreature(Scene& scene, const SceneObject& member, const VorkScript& staff) {
  const SceneObject* target = staff.playerPos2.get();
  if (!target) return false;
  const Vector3 from = member.position();
  const Vector3 direction = (target->position() - from).Normalized();
  if (direction == Vector3::Zero()) return false;
  const auto hit = Raycast(scene, from + Vector3::Up(), direction, kSightRange,
                           static_cast<std::uint32_t>(staff.whichIgnore));
  return hit && hit->object().CompareTag("VorkTesk");
}

}  // namespace

void MainScript::SpawnNpcs() {
  if (!spawnPositions || spawnPositions->empty()) {
    LogError("MainScript: no spawn positions; no staff spawned");
    return;
  }
  const bool first_level = isFirstTime;
  isFirstTime = false;
  const std::int64_t count =
      std::int64_t{currentLevel} + (first_level ? kFirstLevelStaff : kLaterLevelStaff);
  for (std::int64_t i = 0; i < count; ++i) SpawnOne(first_level);
}

void MainScript::SpawnOne(bool first_level) {
  const StaffKind& kind = kStaffKinds[engine().random().Range(0, 3)];
  const Vector3 position = first_level ? FirstLevelPosition() : AnyPosition();
  const TemplateRef& prefab = this->*kind.prefab;
  if (!prefab) {
    LogError(std::string("MainScript: ") + kind.field + " is not set; a staff member is missing");
    return;
  }
  SceneObject& member = scene().Spawn(*prefab, position, Quaternion::Identity());
  VorkScript* staff = member.GetComponent<VorkScript>();
  if (!staff) {
    LogError("MainScript: \"" + member.name() + "\" has no VorkScript to take its values");
    npcs.push_back(&member);
    return;
  }
  // Moved once, wherever the draw puts it: the first level's shell does not apply here.
  if (SeesCreature(scene(), member, *staff)) member.SetPosition(AnyPosition());
  kind.give(*this, *staff);
  if (PathAgent* agent = member.GetComponent<PathAgent>()) agent->SetSpeed(staff->speed);
  npcs.push_back(&member);
}

Vector3 MainScript::FirstLevelPosition() {
  for (int draw = 0; draw < kFirstLevelDraws; ++draw) {
    const Vector3 candidate = AnyPosition();
    const float distance = Vector3::Distance(candidate, kFirstLevelCentre);
    if (distance > kFirstLevelNearest && distance < kFirstLevelFarthest) return candidate;
  }
  return Vector3::Zero();
}

Vector3 MainScript::AnyPosition() {
  const std::vector<Vector3>& positions = *spawnPositions;
  const auto count = static_cast<std::int32_t>(positions.size());
  return positions[static_cast<std::size_t>(engine().random().Range(0, count))];
}

void MainScript::NpcDied(SceneObject* npc) {
  if (!npc) {
    LogError("MainScript: NpcDied was given no staff member");
    return;
  }
  auto found = std::find_if(npcs.begin(), npcs.end(),
                            [npc](const ObjectRef& alive) { return alive.get() == npc; });
  // A member struck twice by one bite reports twice; the second report changes nothing, so
  // it must not refresh the counters and end the level a second time.
  if (found == npcs.end()) return;
  npcs.erase(found);
  UpdateCounters();
}

bool MainScript::BetweenLevels() const {
  return inTimeOut || (changeLogStuff && changeLogStuff->activeSelf());
}

void MainScript::LevelEnded() {
  // A level ends once: from its end until the next level's staff appear there is no level to
  // end, and ending it again would skip a level.
  if (BetweenLevels()) return;
  sinceResurrectAd = WrapAdd(sinceResurrectAd, -1);
  SetShown(pointStuff, true);
  SetShown(shopStuff, false);
  SetShown(evolveButton, true);
  SetShown(counterStuff, false);
  timerTillNextLevel = kBreakLength;
  currentLevel = WrapAdd(currentLevel, 1);
  SetShown(timeOutStuff, true);
  inTimeOut = true;
  latestTime = timerTotal;
  if (interstitial2) interstitial2->Destroy();
  LoadAdMid();
  if (currentLevel >= pointAdWatched && pointAdShown <= 2) SetShown(morePointWatch, true);
}

void MainScript::StartNextLevel() {
  AdMid();
  SetShown(hpPanel, showHp);
  SetShown(pointStuff, showPoints);
  SetShown(recentlyEarnedMain, showPoints);
  SetShown(shopStuff, false);
  SetShown(timeOutStuff, false);
  SetShown(changeLogStuff, true);
  SetText(changeLogLevel, "LEVEL - " + std::to_string(currentLevel));
  UpgradeEnemies();
  Invoke("StartNextLevelTrue", kChangeLogLength);
  SetShown(morePointWatch, false);
}

void MainScript::StartNextLevelTrue() {
  OpenJoysticks();
  SetShown(changeLogStuff, false);
  if (showEnemies) SetShown(counterStuff, true);
  SpawnNpcs();
  UpdateCounters();
}

}  // namespace vork
