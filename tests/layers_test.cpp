// The layers of the source tree, checked on every include: the engine never sees the game, the
// game never sees the authored content or the executable, the engine's core needs nothing else of
// the engine, and each facility's detail/ stays its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One quoted include found in the tree. Its file uses forward slashes on every platform, so that
// BrokenRule can compare it with the target.
struct Include {
  std::string file;    // the including file, relative to src/
  int line = 0;        // (1-based)
  std::string target;  // as written between the quotes
};

// A new game folder has to be added here; one that is not listed is no game code to BrokenRule and
// may include content/ or app/.
const std::vector<std::string> kGameFolders = {"game_flow", "loading",   "creature",
                                               "joystick",  "personnel", "map"};

// A path without a slash comes back whole, because substr takes npos as "to the end".
std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

/// "platform/nav/detail/x.h" -> "nav"; empty when the path is not inside a facility.
std::string Facility(const std::string& path) {
  if (path.rfind("platform/", 0) != 0) return {};
  const std::string rest = path.substr(9);
  const auto slash = rest.find('/');
  // A file directly in platform/ belongs to no facility.
  return slash == std::string::npos ? std::string() : rest.substr(0, slash);
}

bool InDetail(const std::string& path) { return path.find("/detail/") != std::string::npos; }

bool IsGameFolder(const std::string& top) {
  return std::find(kGameFolders.begin(), kGameFolders.end(), top) != kGameFolders.end();
}

/// The rule an include breaks, or nothing when it keeps to the layers.
std::optional<std::string> BrokenRule(const std::string& from, const std::string& to) {
  const std::string from_top = TopFolder(from);
  const std::string to_top = TopFolder(to);
  // The first rule broken is the one reported. Engine files must write quoted includes from src/
  // down: a plain "button.h" has itself as its top folder and counts as the game.
  if (from_top == "platform" && to_top != "platform") return "the engine includes the game";
  if (IsGameFolder(from_top) && (to_top == "content" || to_top == "app"))
    return "game code includes the content or the executable";
  // An include of the game from core has already returned above, so only the engine's other
  // facilities are left to catch here.
  if (Facility(from) == "core" && to_top == "platform" && Facility(to) != "core")
    return "the engine's core includes another facility";
  // Code outside platform/ has an empty facility, which differs from that of any detail/ header
  // inside one, so the game is kept out as well.
  if (InDetail(to) && Facility(to) != Facility(from))
    return "a facility's detail/ is included from outside it";
  return std::nullopt;
}

std::vector<Include> ProjectIncludes(const fs::path& src) {
  // The backslash before the last quote matters: without it the bracket and quote would end the
  // raw string early. Angle-bracket includes do not match, nor do lines that begin with //.
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> found;
  // A missing src/ makes the iterator throw, which fails the test.
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch match;
      if (std::regex_search(text, match, kInclude))
        found.push_back({fs::relative(entry.path(), src).generic_string(), line, match[1]});
    }
  }
  return found;
}

// Tries the rules on made-up paths, since a rule that never fires would leave the check of the
// real tree passing.
TEST(Layers, EveryRuleCatchesTheIncludeItForbids) {
  struct Case {
    const char* from;
    const char* to;
    bool broken;
  };
  const Case cases[] = {
      {"platform/ui/button.cpp", "game_flow/main_script.h", true},
      {"platform/render/frame_plan.cpp", "content/scenes.h", true},
      {"game_flow/main_script.cpp", "content/sounds/sound_bank.h", true},
      {"map/gen_map.cpp", "app/command_line.h", true},
      {"platform/core/engine.cpp", "platform/scene/scene.h", true},
      {"platform/nav/nav_world.cpp", "platform/physics/detail/world.h", true},
      {"game_flow/levels.cpp", "platform/nav/detail/tiled_mesh.h", true},
      {"platform/nav/nav_world.cpp", "platform/nav/detail/tiled_mesh.h", false},
      {"platform/core/random.cpp", "platform/core/random.h", false},
      {"content/scenes.cpp", "game_flow/main_script.h", false},
      {"app/run_desktop.cpp", "content/scenes.h", false},
      {"creature/door_script.cpp", "game_flow/main_script.h", false},
      {"platform/engine/engine.cpp", "platform/scene/scene.h", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BrokenRule(c.from, c.to).has_value(), c.broken) << c.from << " -> " << c.to;
}

TEST(Layers, TheSourceTreeKeepsToThem) {
  const std::vector<Include> includes = ProjectIncludes(fs::path(VORK_SOURCE_DIR) / "src");
  // An empty or nearly empty list would break no rule and pass, so the scan must first prove that
  // it found the tree.
  ASSERT_GT(includes.size(), 100u) << "the source tree was not found";
  for (const Include& include : includes) {
    // The failure is not fatal, so one run lists every broken include.
    if (const auto rule = BrokenRule(include.file, include.target))
      ADD_FAILURE() << include.file << ":" << include.line << " includes \"" << include.target
                    << "\": " << *rule;
  }
}

}  // namespace
