#include <algorithm>
#include <cstdint>
#include <string>

#include "creature/third_person_movement.h"
#include "game_flow/int32_math.h"
#include "game_flow/main_script.h"
#include "game_flow/panels.h"
#include "game_flow/time_text.h"
#include "game_flow/ui_access.h"
#include "personnel/vork_script.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr std::int32_t kMostRevivals = 6;        // per run
constexpr float kInvulnerableAfterRevival = 15;  // (s)

}  // namespace

// The refresh that follows rounds the health to whole percent, so the creature dies at half a
// percent of its maximum or less, not only at exactly 0.
void MainScript::DamagePlayer(std::int32_t by) {
  if (isImmortal) return;
  if (by < 0) {
    LogError("MainScript: DamagePlayer was given " + std::to_string(by) + "; damage heals nothing");
    return;
  }
  vorkHp = std::max(vorkHp - static_cast<float>(by), 0.0f);
  UpdateHpBar();
}

void MainScript::VorkDie() {
  CloseJoysticks();
  if (ThirdPersonMovement* creature = Creature()) creature->isDead = true;
  // After a revival the next one waits until a further level has been cleared.
  const bool offer = sinceResurrectAd <= 0 && resurrectedAdWatched < kMostRevivals;
  SetShown(gameOverStuff, true);
  SetShown(gameOverPrompt, offer);
  SetShown(gameOverFinal, !offer);
  SetText(timeTook, "Time: " + TimeText(latestTime));
  SetText(reachedLevelEnd, "Reached Level " + std::to_string(currentLevel));
  SetText(casualtyEnd, "Total Casualties: " + std::to_string(casualties));

  Escort();
}

// One member walks up to the creature; the rest stop fighting and gather around it.
void MainScript::Escort() {
  if (npcs.empty()) return;
  const auto leader =
      static_cast<std::size_t>(engine().random().Range(0, static_cast<std::int32_t>(npcs.size())));
  for (std::size_t i = 0; i < npcs.size(); ++i) {
    VorkScript* staff = npcs[i] ? npcs[i]->GetComponent<VorkScript>() : nullptr;
    if (!staff) continue;
    if (i == leader) {
      staff->GoToVork();
      continue;
    }
    staff->dontGoAround = true;
    staff->dontAttack = true;
    staff->goesAroundVork = true;
  }
}

void MainScript::ResurrectVork() {
  sinceResurrectAd = 1;
  resurrectedAdWatched = WrapAdd(resurrectedAdWatched, 1);
  OpenJoysticks();
  SetShown(gameOverStuff, false);
  ThirdPersonMovement* creature = Creature();
  if (creature) creature->isDead = false;
  immortalityTimer = kInvulnerableAfterRevival;
  isImmortal = true;
  vorkHp = vorkHpTotal;
  vorkDead = false;
  // Whatever carried the creature off lets go of it where it stands.
  if (creature) creature->object().SetParent(nullptr, true);
  for (const ObjectRef& npc : npcs) {
    VorkScript* staff = npc ? npc->GetComponent<VorkScript>() : nullptr;
    if (!staff) continue;
    staff->goesAroundVork = false;
    staff->isTheOneTaking = false;
    staff->dontAttack = false;
  }
  if (rewarded2) rewarded2->Destroy();
  LoadAdRespawn();
  UpdateHpBar();
}

}  // namespace vork
