// Starting the engine from the command line: what an unknown scene name prints.

#include <gtest/gtest.h>

#include "e2e/run_vork.h"

namespace vork {
namespace {

using testing::RunVork;
using testing::TempFolder;

// The name comes from the command line as it was typed: its control bytes are shown escaped,
// never sent to the terminal, and a long one is cut.
TEST(StartEngineTest, AnUnknownSceneIsNamedAsItCanBeShown) {
  struct Case {
    std::string scene;
    std::string shown;
  };
  const Case cases[] = {
      {"Moon", "\"Moon\""},
      {"Mo\x1b[2Jon\r\n", "\"Mo\\x1b[2Jon\\r\\n\""},
      {std::string(100, 'a'), "\"" + std::string(80, 'a') + "…\" (100 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    TempFolder folder;
    const auto run = RunVork(
        {"--headless", "--script", "-", "--store", folder.File("store.db"), "--scene", c.scene});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vork: unknown scene " + c.shown +
                           "; the scenes are: \"Loading\" \"GameScene\" \"TestScene\"\n");
  }
}

}  // namespace
}  // namespace vork
