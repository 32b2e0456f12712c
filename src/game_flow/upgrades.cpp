#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game_flow/int32_math.h"
#include "game_flow/main_script.h"
#include "game_flow/ui_access.h"
#include "platform/engine/engine.h"
#include "platform/core/format.h"
#include "platform/core/random.h"

namespace vork {
namespace {

constexpr std::int32_t kGrowthKinds = 8;
constexpr std::int32_t kLevelsPerDamageStep = 5;  // the damage steps widen every five levels
constexpr float kSpeedStep = 0.5f;                // (units / s)
constexpr float kRangeStep = 0.5f;                // (units)
constexpr float kLongestRange = 15;               // (units) the range grows only below it
constexpr float kSharpestAim = 1;                 // the aim error shrinks only above it
constexpr float kAimStep = 1;

// The staff a level spawns; the run's first level, level 0, is smaller than all the others.
std::int64_t StaffOfLevel(std::int64_t level) {
  return level == 0 ? 25 : level + 40;
}

// The personnel line shows the staff of the level just cleared and of the coming one, so the
// player reads the numbers that really meet the creature, at every level.
std::string PersonnelLine(std::int32_t coming_level) {
  const std::int64_t coming = coming_level;
  return "Personnel Count " + std::to_string(StaffOfLevel(coming - 1)) + " >> " +
         std::to_string(StaffOfLevel(coming));
}

std::string Line(const char* name, const std::string& before, const std::string& after) {
  return name + before + " >> " + after;
}

// What one growth pick works with: the level's damage widening and the shared generator.
struct Growing {
  MainScript& flow;
  Random& random;
  std::int64_t widening;  // 2 × (level div 5)
};

// A punch or bullet grows by a whole number from 1 to `widest` (both included).
std::string GrowDamage(const char* name, std::int32_t& field, Random& random, std::int64_t widest) {
  const auto top = static_cast<std::int32_t>(std::clamp<std::int64_t>(widest, 1, INT32_MAX - 1));
  const std::int32_t step = random.Range(1, top + 1);
  const std::int32_t before = field;
  field = WrapAdd(field, step);
  return Line(name, std::to_string(before), std::to_string(field));
}

// The line shows the value the field now holds, for every speed alike.
std::string GrowSpeed(const char* name, float& field) {
  const float before = field;
  field += kSpeedStep;
  return Line(name, FormatFloat(before), FormatFloat(field));
}

using Grow = std::optional<std::string> (*)(Growing& growing);

// By kind 0 to 7; a kind that has reached its limit changes nothing and writes no line.
constexpr std::array<Grow, kGrowthKinds> kGrowths = {
    [](Growing& g) -> std::optional<std::string> {
      return GrowDamage("D-Class Damage ", g.flow.dClassDmg, g.random, g.widening + 4);
    },
    [](Growing& g) -> std::optional<std::string> {
      return GrowDamage("Scientist Damage ", g.flow.scientistDmg, g.random, g.widening + 5);
    },
    [](Growing& g) -> std::optional<std::string> {
      return GrowDamage("Bullet Damage ", g.flow.bulletDmg, g.random, g.widening + 2);
    },
    [](Growing& g) -> std::optional<std::string> {
      return GrowSpeed("D-Class Speed ", g.flow.dClassSpeed);
    },
    [](Growing& g) -> std::optional<std::string> {
      return GrowSpeed("Scientist Speed ", g.flow.scientistSpeed);
    },
    [](Growing& g) -> std::optional<std::string> {
      return GrowSpeed("Site Guard Speed ", g.flow.guardSpeed);
    },
    [](Growing& g) -> std::optional<std::string> {
      float& range = g.flow.guardRange;
      if (!(range < kLongestRange)) return std::nullopt;
      const float before = range;
      range += kRangeStep;
      return Line("Site Guard Shoot Range ", FormatFloat(before), FormatFloat(range));
    },
    // The player reads the aim error as an accuracy of 100 minus it.
    [](Growing& g) -> std::optional<std::string> {
      float& aim = g.flow.guardAim;
      if (!(aim > kSharpestAim)) return std::nullopt;
      const std::string line =
          Line("Site Guard Accuracy ", FormatFloat(100 - aim), FormatFloat(100 - (aim - kAimStep)));
      aim -= kAimStep;
      return line;
    },
};

}  // namespace

// Each pick is uniform among the kinds not picked yet: a kind drawn again is drawn over.
void MainScript::UpgradeEnemies() {
  std::string log = PersonnelLine(currentLevel) + "\n";
  Growing growing{*this, engine().random(),
                  2 * (std::int64_t{currentLevel} / kLevelsPerDamageStep)};
  // More picks than kinds could never all be distinct.
  const std::int32_t picks = std::clamp(howManyUpgrades, 0, kGrowthKinds);
  std::array<bool, kGrowthKinds> picked{};
  for (std::int32_t pick = 0; pick < picks; ++pick) {
    std::int32_t kind = growing.random.Range(0, kGrowthKinds);
    while (picked[static_cast<std::size_t>(kind)]) kind = growing.random.Range(0, kGrowthKinds);
    picked[static_cast<std::size_t>(kind)] = true;
    if (auto line = kGrowths[static_cast<std::size_t>(kind)](growing)) log += *line + "\n";
  }
  SetText(changeLog, std::move(log));
}

}  // namespace vork
