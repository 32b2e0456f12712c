/*
 * Runs the map report on picture files and checks its status, its report and its error text. The
 * good plan is tested by reading counts back out of the report and comparing them with each other
 * and with the plan's size. Bad pictures must leave the report empty and give a single line of
 * error.
 */
#include "app/map_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace vork {
namespace {

// Finds the line that starts with the label, after spaces, and returns the number behind the
// colon. The colon keeps "doorx" from matching the "doorx2" line. The label goes into the pattern
// unescaped, so it must hold no regex characters. A missing line fails the test but lets it run on
// with -1.
int Count(const std::string& report, const std::string& label) {
  std::smatch match;
  const std::regex line("(^|\n) *" + label + ": ([0-9]+)");
  if (!std::regex_search(report, match, line)) {
    ADD_FAILURE() << "no line for " << label << " in:\n" << report;
    return -1;
  }
  return std::stoi(match[2]);
}

TEST(MapInfoTest, ReportsTheListsAndPiecesOfTheFacilityPlan) {
  std::ostringstream out, err;
  const std::string plan = VORK_SOURCE_DIR "/assets/facility.png";
  ASSERT_EQ(RunMapInfo(plan, out, err), 0) << err.str();
  const std::string report = out.str();
  EXPECT_TRUE(err.str().empty()) << err.str();
  EXPECT_NE(report.find("48 x 48"), std::string::npos) << report;
  // The border of a 48 x 48 grid with each corner counted once: 48 * 48 - 46 * 46 = 188 = 4 * 47.
  EXPECT_EQ(Count(report, "outerWalls"), 4 * 47);
  EXPECT_GE(Count(report, "spawnablePos"), 150);
  EXPECT_EQ(Count(report, "blocks3"), Count(report, "outerWalls"));
  const int doors = Count(report, "doorx") + Count(report, "doorx2") + Count(report, "doorz") +
                    Count(report, "doorz2");
  EXPECT_EQ(doors, Count(report, "doorPos"));
  EXPECT_GT(Count(report, "doorx"), 0);
  EXPECT_GT(Count(report, "doorx2"), 0);

  std::ostringstream again, again_err;
  RunMapInfo(plan, again, again_err);
  EXPECT_EQ(again.str(), report) << "the door draws are seeded";
}

TEST(MapInfoTest, UnreadableOrOversizedPictureGivesStatus2AndNamesTheFile) {
  const std::string broken = ::testing::TempDir() + "map_info_broken.png";
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // RunMapInfo opens it.
  std::ofstream(broken) << "not a picture at all";
  const std::string missing = ::testing::TempDir() + "map_info_missing.png";
  // An earlier run may have left a file of this name, and the case needs a path that does not
  // exist.
  std::remove(missing.c_str());
  // 257 x 1 grey pixels: a good picture, but wider than any facility plan may be.
  const std::string oversized = VORK_SOURCE_DIR "/tests/app/oversized_plan.png";
  for (const std::string& path : {broken, missing, oversized}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunMapInfo(path, out, err), 2) << path;
    EXPECT_TRUE(out.str().empty()) << out.str();
    const std::string message = err.str();
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  }
}

}  // namespace
}  // namespace vork
