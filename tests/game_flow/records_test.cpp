// The record labels of the start menu.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "game_flow_fixture.h"

namespace vork::game_flow_test {
namespace {

using GameFlowRecords = GameFlowTest;

TEST_F(GameFlowRecords, ANewRecordShowsOnceWithItsOldValueOnItsOwnLabel) {
  struct Case {
    const char* name;
    std::array<std::int32_t, 3> records;  // Easy, Normal, Hard
    // The gain over the old record, not a record itself: with 7 stored for Hard, a gain of 2 reads
    // as "5 -> 7". Zero means nothing new.
    std::int32_t new_record;
    // Counts the difficulties from 1, while the records and labels count from 0, so 3 is Hard at
    // index 2.
    std::int32_t previous_diff;
    std::array<const char*, 3> labels;  // null: hidden
  };
  const Case cases[] = {
      {"a Hard record just set",
       {3, 0, 7},
       2,
       3,
       {"Highest Level Reached On Easy: 3", nullptr, "Highest Level Reached On Hard: 5 -> 7"}},
      {"a Normal record just set",
       {0, 4, 0},
       2,
       2,
       {nullptr, "Highest Level Reached On Normal: 2 -> 4", nullptr}},
      {"no new record",
       {1, 4, 7},
       0,
       3,
       {"Highest Level Reached On Easy: 1", "Highest Level Reached On Normal: 4",
        "Highest Level Reached On Hard 7"}},
      {"nothing stored", {0, 0, 0}, 0, 0, {nullptr, nullptr, nullptr}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reload();
    // The store outlives the reload, so each case writes its zeros too; otherwise the previous
    // case's records would show.
    for (std::int32_t i = 0; i < 3; ++i) store().SetInt(keys::TopScoreKeyName(i), c.records[i]);
    Write(store(), keys::kNewRecord, c.new_record);
    Write(store(), keys::kPreviousDiff, c.previous_diff);
    StartUp();

    for (std::size_t i = 0; i < 3; ++i) {
      const ObjectRef& label = flow().topScores[i];
      EXPECT_EQ(Shown(label), c.labels[i] != nullptr) << "label " << i;
      if (c.labels[i]) {
        EXPECT_EQ(TextOf(label), c.labels[i]);
      }
    }
    // Start-up uses the gain up, even when there was none to show.
    EXPECT_EQ(Read(store(), keys::kNewRecord), 0);
  }
}

TEST_F(GameFlowRecords, TheStartUpAfterTheNextShowsTheRecordPlainly) {
  store().SetInt(keys::TopScoreKeyName(2), 7);
  Write(store(), keys::kNewRecord, 2);
  Write(store(), keys::kPreviousDiff, 3);
  StartUp();
  ASSERT_EQ(TextOf(flow().topScores[2]), "Highest Level Reached On Hard: 5 -> 7");

  // The record stays in the store while its gain was zeroed by the first start-up, so only the
  // plain 7 is left to show.
  Reload();
  StartUp();
  EXPECT_EQ(TextOf(flow().topScores[2]), "Highest Level Reached On Hard 7");
}

}  // namespace
}  // namespace vork::game_flow_test
