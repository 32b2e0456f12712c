// Where the game looks for its assets, from the folder its executable is in: an installed
// prefix, a copied game, and the build tree's fallback.

#include "platform/core/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_vork.h"

namespace vork::test {
namespace {

namespace fs = std::filesystem;

struct AssetsCase {
  const char* name;
  std::vector<const char*> folders;  // made below the case's root before the lookup
  std::vector<const char*> files;    // plain files made there
  const char* executable_folder;     // below the root, as SDL gives it (trailing slash)
  const char* expected;              // below the root; nullptr: the built-in folder
};

TEST(AssetsFolder, PrefersTheInstalledDataFolderThenAssetsBesideThenTheBuiltIn) {
  const AssetsCase cases[] = {
      {"installed prefix", {"usr/bin", "usr/share/vork"}, {}, "usr/bin/", "usr/share/vork"},
      {"copied game", {"game/assets"}, {}, "game/", "game/assets"},
      {"both: the installed one", {"p/bin/assets", "p/share/vork"}, {}, "p/bin/", "p/share/vork"},
      {"neither: built in", {"p/bin", "p/share"}, {}, "p/bin/", nullptr},
      {"a file is no folder",
       {"p/bin", "p/share"},
       {"p/share/vork", "p/bin/assets"},
       "p/bin/",
       nullptr},
  };
  for (const AssetsCase& c : cases) {
    SCOPED_TRACE(c.name);
    vork::testing::TempFolder root;
    for (const char* folder : c.folders) fs::create_directories(root.File(folder));
    for (const char* file : c.files) std::ofstream(root.File(file)) << "not a folder";
    const std::string expected = c.expected ? root.File(c.expected) : "/built/in/assets";
    EXPECT_EQ(AssetsFolderFrom(root.File(c.executable_folder), "/built/in/assets"), expected);
  }
}

TEST(AssetsFolder, AnUnknownExecutableFolderFallsBackToTheBuiltIn) {
  EXPECT_EQ(AssetsFolderFrom("", "/built/in/assets"), "/built/in/assets");
}

}  // namespace
}  // namespace vork::test
