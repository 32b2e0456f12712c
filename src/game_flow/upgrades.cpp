#include <cstdint>
#include <string>

#include "game_flow/main_script.h"
#include "game_flow/ui_access.h"

namespace vork {
namespace {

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

}  // namespace

// The staff's growth picks are still to come; for now the change log holds the personnel line.
void MainScript::UpgradeEnemies() {
  std::string log = PersonnelLine(currentLevel) + "\n";
  SetText(changeLog, std::move(log));
}

}  // namespace vork
