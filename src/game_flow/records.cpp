#include <algorithm>
#include <cstdint>
#include <string>

#include "game_flow/main_script.h"
#include "game_flow/panels.h"
#include "game_flow/store_keys.h"
#include "game_flow/ui_access.h"
#include "platform/engine/engine.h"

namespace vork {
namespace {

struct RecordLabel {
  std::int32_t previous_diff;  // "previousDiff" of a run on this difficulty
  const char* new_record_text;
  const char* plain_text;
};

// Easy, Normal, Hard. The plain Hard text has never had its colon.
constexpr RecordLabel kRecordLabels[] = {
    {1, "Highest Level Reached On Easy: ", "Highest Level Reached On Easy: "},
    {2, "Highest Level Reached On Normal: ", "Highest Level Reached On Normal: "},
    {3, "Highest Level Reached On Hard: ", "Highest Level Reached On Hard "},
};

constexpr const char* kGameScene = "GameScene";

}  // namespace

// The level reached is the number of levels cleared, since the first level is 0. Only a higher
// level is a record; its gain is kept for the next start menu to show once.
void MainScript::EndRun() {
  SettingsStore& store = engine().store();
  const std::string record_key = keys::TopScoreKeyName(difficulty);
  const std::int32_t record = store.GetInt(record_key);
  if (record < currentLevel) {
    const std::int64_t gain = std::int64_t{currentLevel} - record;
    Write(store, keys::kNewRecord,
          static_cast<std::int32_t>(std::min<std::int64_t>(gain, INT32_MAX)));
    store.SetInt(record_key, currentLevel);
  }
  // The next start-up shows the leaving advert.
  Write(store, keys::kWatchAdNow, 1);
  engine().scenes().Load(kGameScene);
}

void MainScript::VorkReturnToContainment() {
  EndRun();
}

void MainScript::QuitGame() {
  EndRun();
}

// A record set by the last run shows once with its old value, then plainly from the next start.
void MainScript::SetRecords() {
  SettingsStore& store = engine().store();
  for (std::int32_t difficulty_index = 0; difficulty_index < 3; ++difficulty_index) {
    const RecordLabel& row = kRecordLabels[difficulty_index];
    const ObjectRef& label = topScores[static_cast<std::size_t>(difficulty_index)];
    const std::int32_t record = store.GetInt(keys::TopScoreKeyName(difficulty_index));
    if (record <= 0) {
      SetShown(label, false);
      continue;
    }
    const std::int32_t gain = Read(store, keys::kNewRecord);
    if (gain > 0 && Read(store, keys::kPreviousDiff) == row.previous_diff) {
      const std::int64_t old_record = std::int64_t{record} - gain;
      SetText(label,
              row.new_record_text + std::to_string(old_record) + " -> " + std::to_string(record));
      SetShown(label, true);
      Write(store, keys::kNewRecord, 0);
      continue;
    }
    SetText(label, row.plain_text + std::to_string(record));
    SetShown(label, true);
  }
  Write(store, keys::kNewRecord, 0);
}

}  // namespace vork
