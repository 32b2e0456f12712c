// The real binary handed a store path that is not the game's: it runs its script with the
// settings in memory, says so in one line naming the path, and leaves the path as it was.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/run_vork.h"
#include "platform/store/store_test_support.h"

namespace vork::testing {
namespace {

using store_test::MakeDatabase;
using store_test::ScopedEnv;
using store_test::SnapshotOf;
using store_test::WriteFile;

// Writes a record, reads it back, and runs three frames of the test scene.
constexpr const char* kScript =
    "store set int TopScore1 12\nstore int TopScore1\nframes 3\nget Probe.Probe.ticks\n";
constexpr const char* kOutput = "store int TopScore1 => 12\nget Probe.Probe.ticks => 3\n";

struct StorePathCase {
  const char* name;
  const char* what;  // what the message calls it
  bool needs_root;   // a device node can only be made by root
  void (*make)(const std::string& path);
};

const StorePathCase kCases[] = {
    {"a folder with a file in it", "a folder", false,
     [](const std::string& p) {
       std::filesystem::create_directory(p);
       WriteFile(p + "/keep.txt", "kept");
     }},
    {"a FIFO", "a FIFO", false, [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
    {"a device", "a character device", true,
     [](const std::string& p) { ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)); }},
    {"a text file", "a file that is not an SQLite database", false,
     [](const std::string& p) { WriteFile(p, "my notes\n"); }},
    {"another program's database",
     "another program's SQLite database: table 'ints' has other columns", false,
     [](const std::string& p) {
       MakeDatabase(p, "CREATE TABLE ints(a, b, c); INSERT INTO ints VALUES(1, 2, 3);");
     }},
    {"a link to a folder", "a symbolic link to a folder", false,
     [](const std::string& p) {
       std::filesystem::create_directory(p + "-real");
       std::filesystem::create_directory_symlink(p + "-real", p);
     }},
};

// One run of `vork` with the store at `path` (the per-user default when `given` is false):
// the script ran in full, the one message names the path, and nothing there was touched.
void ExpectLeftAlone(const StorePathCase& c, const std::string& folder, const std::string& path,
                     bool given) {
  SCOPED_TRACE(c.name);
  c.make(path);
  const store_test::Snapshot before = SnapshotOf(folder);
  std::vector<std::string> arguments = {"--headless", "--script", "-", "--scene", "TestScene"};
  if (given) arguments.insert(arguments.end(), {"--store", path});
  const VorkRun run = RunVork(arguments, kScript);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kOutput);
  EXPECT_EQ(run.err, "vork: settings store '" + path + "' is not the game's (" + c.what +
                         "); it is left as it is and settings are kept in memory only\n");
  EXPECT_EQ(SnapshotOf(folder), before);
}

TEST(StorePaths, AGivenPathThatIsNotTheGamesIsLeftAsItWas) {
  for (const StorePathCase& c : kCases) {
    if (c.needs_root && ::geteuid() != 0) continue;  // only root can make a device node
    TempFolder folder;
    ExpectLeftAlone(c, folder.path(), folder.File("settings.db"), /*given=*/true);
  }
}

// Sets an environment variable for the runs it lives through.
TEST(StorePaths, TheDefaultPathFollowsTheSameRules) {
  for (const StorePathCase& c : kCases) {
    if (c.needs_root && ::geteuid() != 0) continue;
    TempFolder folder;
    const ScopedEnv data_home("XDG_DATA_HOME", folder.path());
    std::filesystem::create_directory(folder.File("Vork"));
    ExpectLeftAlone(c, folder.path(), folder.File("Vork/settings.db"), /*given=*/false);
  }
}

}  // namespace
}  // namespace vork::testing
