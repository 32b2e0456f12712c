#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game_flow/main_script.h"
#include "game_flow/staff_kinds.h"
#include "game_flow/ui_access.h"
#include "platform/core/error_log.h"
#include "platform/core/format.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

constexpr float kBarLength = 100;  // (units of the bar's parent) at full health
constexpr float kBarAlpha = 177.0f / 255.0f;
constexpr float kMostTint = 0.5f;  // alpha of the red screen at 0 %

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

void MainScript::UpdateCounters() {
  dClass = 0;
  scientists = 0;
  guards = 0;
  std::int32_t* counts[] = {&dClass, &scientists, &guards};  // by StaffKind
  for (const ObjectRef& npc : npcs) {
    if (const std::optional<StaffKind> kind = KindOf(npc)) ++*counts[static_cast<int>(*kind)];
  }

  const ObjectRef* labels[] = {&npcCounter1, &npcCounter2, &npcCounter3, &npcCounter4};
  for (const ObjectRef* label : labels) SetText(*label, "");
  std::vector<std::string> lines;
  if (dClass != 0) lines.push_back("D-CLASS: " + std::to_string(dClass));
  if (scientists != 0) lines.push_back("SCIENTISTS: " + std::to_string(scientists));
  if (guards != 0) lines.push_back("SITE GUARDS: " + std::to_string(guards));
  for (std::size_t i = 0; i < lines.size(); ++i) SetText(*labels[i], lines[i]);

  // Whatever refreshed the counters, finding no staff in a started run ends the level.
  if (lines.empty() && hasStarted) LevelEnded();
  SetText(levelCounter, "LEVEL - " + std::to_string(currentLevel));
}

void MainScript::UpdateHpBar() {
  // A tie goes to the even neighbour (12.5 % reads 12 %); no health at all is 0 %, with no
  // division by zero on the way.
  const float exact = vorkHp == 0 ? 0.0f : 100.0f / (vorkHpTotal / vorkHp);
  const float percent = std::nearbyint(exact);
  vorkHpPercentage = percent;

  // The bar shrinks towards its left end, which stays where it is.
  if (SceneObject* bar = hpBar.get()) {
    bar->SetLocalScale({percent / kBarLength, 1, 1});
    bar->SetLocalPosition({(percent - kBarLength) * 0.5f, 0, 0});
  } else {
    LogError("MainScript: hpBar is not set; the health bar cannot be drawn");
  }
  const float red = Clamp01((100 - percent) / 50);
  const float green = 1 - Clamp01((50 - percent) / 50);
  SetColor(hpColor, Color(red, green, 0, kBarAlpha));
  SetText(hpText, FormatFloat(percent) + "%");

  // Checked on every refresh at 0 %, also when the creature is dead already.
  if (percent == 0) {
    vorkDead = true;
    VorkDie();
  }
  SetColor(aboutToDiePanel, Color(1, 0, 0, kMostTint * Clamp01((50 - percent) / 50)));
}

}  // namespace vork
