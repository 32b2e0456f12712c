#include <cmath>
#include <string>

#include "game_flow/main_script.h"
#include "game_flow/ui_access.h"
#include "platform/core/error_log.h"
#include "platform/core/format.h"

namespace vork {
namespace {

constexpr float kHealthStep = 10;     // maximum health one purchase adds
constexpr float kRegenFactor = 1.1f;  // one purchase multiplies the regeneration by it
constexpr float kSpeedStep = 0.25f;   // (units / s) one purchase adds
constexpr std::size_t kStatLabels = 3;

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

}  // namespace vork
