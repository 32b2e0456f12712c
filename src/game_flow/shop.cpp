#include <cmath>
#include <cstdint>
#include <string>

#include "creature/third_person_movement.h"
#include "game_flow/int32_math.h"
#include "game_flow/main_script.h"
#include "game_flow/panels.h"
#include "game_flow/ui_access.h"
#include "platform/core/error_log.h"
#include "platform/core/format.h"

namespace vork {
namespace {

constexpr float kHealthStep = 10;     // maximum health one purchase adds
constexpr float kRegenFactor = 1.1f;  // one purchase multiplies the regeneration by it
constexpr float kSpeedStep = 0.25f;   // (units / s) one purchase adds
constexpr std::size_t kStatLabels = 3;

// By item: health, regeneration, speed.
constexpr std::size_t kHealth = 0;
constexpr std::size_t kRegeneration = 1;
constexpr std::size_t kSpeed = 2;
// (points) what each purchase adds to the item's price.
constexpr std::int32_t kPriceSteps[] = {1, 2, 5};

std::string Stat(float now, float next) {
  return FormatFloat(now) + " >> " + FormatFloat(next);
}

}  // namespace

void MainScript::UpdateShop() {
  const std::size_t items = buyStuff.size();
  if (buyPrices.size() < items || buyPriceCounter.size() < items) {
    LogError("MainScript: the shop has fewer prices or price labels than items");
    return;
  }
  for (std::size_t i = 0; i < items; ++i) {
    SetText(buyPriceCounter[i], std::to_string(buyPrices[i]) + " PTS");
  }
  if (buyStatCounter.size() < kStatLabels) {
    LogError("MainScript: the shop needs three stat labels (health, regeneration, speed)");
    return;
  }
  SetText(buyStatCounter[0], Stat(vorkHpTotal, vorkHpTotal + kHealthStep));
  // The rate shows cut to one decimal, and its next value is worked out from that cut value,
  // so the label reads 1.3 >> 1.43 while a purchase at 1.32 really gives 1.452.
  const float shown_rate = std::floor(hpRegenerationSpeed * 10) / 10;
  SetText(buyStatCounter[1], Stat(shown_rate, shown_rate * kRegenFactor));
  SetText(buyStatCounter[2], Stat(speed, speed + kSpeedStep));
}

// A purchase the points do not cover does nothing, without a word.
bool MainScript::Buy(std::size_t item) {
  if (buyPrices.size() <= item) {
    LogError("MainScript: the shop has no price for item " + std::to_string(item));
    return false;
  }
  const std::int32_t price = buyPrices[item];
  if (points < price) return false;
  switch (item) {
    case kHealth:
      // Only the maximum: the creature heals up to it by regenerating.
      vorkHpTotal += kHealthStep;
      break;
    case kRegeneration:
      hpRegenerationSpeed *= kRegenFactor;
      break;
    default:
      speed += kSpeedStep;
      break;
  }
  points = WrapSub(points, price);
  buyPrices[item] = WrapAdd(buyPrices[item], kPriceSteps[item]);
  return true;
}

void MainScript::Bought() {
  UpdateShop();
  PointsUpdate();
}

void MainScript::BuyHp() {
  if (Buy(kHealth)) Bought();
}

void MainScript::BuyRegen() {
  if (Buy(kRegeneration)) Bought();
}

// The creature walks faster from its next step on.
void MainScript::BuySpeed() {
  if (!Buy(kSpeed)) return;
  if (ThirdPersonMovement* creature = Creature()) creature->speed = speed;
  Bought();
}

// The break's countdown goes on while the shop is open.
void MainScript::OpenShop() {
  SetShown(evolveButton, false);
  SetShown(shopStuff, true);
  CloseJoysticks();
}

void MainScript::CloseShop() {
  SetShown(evolveButton, true);
  SetShown(shopStuff, false);
  OpenJoysticks();
}

}  // namespace vork
