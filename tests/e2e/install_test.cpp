// The installed game: `cmake --install` of this build tree into a fresh prefix lays out the
// freedesktop files, and the installed `vork` finds its assets from its own folder, whatever
// the working folder and wherever the prefix is moved to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_vork.h"

namespace vork::testing {
namespace {

namespace fs = std::filesystem;

const std::string kAppId = VORK_APP_ID;
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};  // (pixels)

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs `program` (a path, or a name looked up on PATH) with `arguments` in the working folder
// `folder`, with nothing on standard input.
VorkRun RunIn(const std::string& folder, const std::string& program,
              const std::vector<std::string>& arguments) {
  TempFolder files;
  const std::string out_path = files.File("out"), err_path = files.File("err");
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<std::string> copies = arguments;
    copies.insert(copies.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  VorkRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadFile(out_path);
  run.err = ReadFile(err_path);
  return run;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The files below `root`, as paths relative to it, sorted.
std::vector<std::string> FilesBelow(const fs::path& root) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), root).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A PNG's width and height (pixels), from its header; {0, 0} when it is no PNG.
std::pair<int, int> PngSize(const std::string& path) {
  const std::string bytes = ReadFile(path);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto word = [&](std::size_t at) {
    int value = 0;
    for (std::size_t i = at; i < at + 4; ++i) value = value * 256 + (unsigned char)bytes[i];
    return value;
  };
  return {word(16), word(20)};
}

// The "key=value" lines of a desktop entry's main group.
std::map<std::string, std::string> DesktopEntry(const std::string& path) {
  std::map<std::string, std::string> keys;
  std::stringstream lines(ReadFile(path));
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    const VorkRun install =
        RunIn(root_.path(), VORK_CMAKE_COMMAND, {"--install", VORK_BUILD_DIR, "--prefix", prefix_});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
  }

  // The installed game run headless from `folder` on `script` (a file made there).
  VorkRun PlayFrom(const std::string& folder, const std::string& prefix,
                   const std::string& script) {
    std::ofstream(folder + "/script.txt") << script;
    return RunIn(folder, prefix + "/bin/vork",
                 {"--headless", "--script", "script.txt", "--store", "store.db"});
  }

  TempFolder root_;
  const std::string prefix_ = root_.File("prefix");
};

TEST_F(Installed, LaysOutTheGameItsAssetsMenuEntryIconsAndMetainfo) {
  std::vector<std::string> expected = {
      "bin/vork",
      "share/applications/" + kAppId + ".desktop",
      "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
      "share/metainfo/" + kAppId + ".metainfo.xml",
      "share/vork/facility.png",
  };
  for (int size : kIconSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    expected.push_back("share/icons/hicolor/" + folder + "/apps/" + kAppId + ".png");
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesBelow(prefix_), expected);

  const fs::perms game = fs::status(prefix_ + "/bin/vork").permissions();
  EXPECT_NE(game & fs::perms::others_exec, fs::perms::none);
  for (int size : kIconSizes) {
    SCOPED_TRACE(size);
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const std::string icon =
        prefix_ + "/share/icons/hicolor/" + folder + "/apps/" + kAppId + ".png";
    EXPECT_EQ(PngSize(icon), std::make_pair(size, size));
  }
}

// What a menu shows and starts: the game's name, its one line, the Game category, the command
// on PATH and the icon that was installed under the same id.
TEST_F(Installed, TheMenuEntryNamesTheGameItsIconAndCategory) {
  const std::string entry_path = prefix_ + "/share/applications/" + kAppId + ".desktop";
  std::map<std::string, std::string> entry = DesktopEntry(entry_path);
  EXPECT_EQ(entry["Type"], "Application");
  EXPECT_EQ(entry["Name"], "Vork");
  EXPECT_EQ(entry["Comment"], "Play a huge reptile loose in an underground facility");
  EXPECT_EQ(entry["Exec"], "vork");
  EXPECT_EQ(entry["Icon"], kAppId);
  EXPECT_EQ(entry["Categories"], "Game;ActionGame;");
  EXPECT_EQ(entry["Terminal"], "false");
  EXPECT_TRUE(fs::exists(prefix_ + "/share/icons/hicolor/48x48/apps/" + entry["Icon"] + ".png"));

  const std::string metainfo = ReadFile(prefix_ + "/share/metainfo/" + kAppId + ".metainfo.xml");
  const std::string lines[] = {
      "<id>" + kAppId + "</id>",
      "<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>",
      "<binary>vork</binary>",
      std::string("<release version=\"") + VORK_PROJECT_VERSION + "\"",
  };
  for (const std::string& line : lines) {
    EXPECT_NE(metainfo.find(line), std::string::npos) << line;
  }
}

TEST_F(Installed, TheMenuEntryAndMetainfoValidate) {
  const std::string entry = prefix_ + "/share/applications/" + kAppId + ".desktop";
  const std::string metainfo = prefix_ + "/share/metainfo/" + kAppId + ".metainfo.xml";
  bool checked = false;
  if (OnPath("desktop-file-validate")) {
    const VorkRun run = RunIn(root_.path(), "desktop-file-validate", {entry});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out + run.err, "");
    checked = true;
  }
  if (OnPath("appstreamcli")) {
    const VorkRun run = RunIn(root_.path(), "appstreamcli", {"validate", "--no-net", metainfo});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    checked = true;
  }
  if (!checked) GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed";
}

TEST_F(Installed, PrintsTheProjectsVersion) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--version"}, {"--headless", "--version"}}) {
    SCOPED_TRACE(arguments.front() + " " + arguments.back());
    const VorkRun run = RunIn(root_.path(), prefix_ + "/bin/vork", arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("vork ") + VORK_PROJECT_VERSION + "\n");
    EXPECT_EQ(run.err, "");
  }
}

// A first launch answers the loading screen's advert question, then the game scene loads.
constexpr const char* kPastTheLoadingScreen = "frames 61\nclick acceptButton\nframes 64\n";
// The map's first spawn position comes from the installed facility picture: without it the
// facility is built empty.
const std::string kIntoTheFacility = std::string(kPastTheLoadingScreen) +
                                     "scene\nget Gen.GenMap.spawnablePos[0]\nactive startMenu\n";
constexpr const char* kInTheFacility =
    "scene => GameScene\n"
    "get Gen.GenMap.spawnablePos[0] => (9, 2.5, 45)\n"
    "active startMenu => true\n";

TEST_F(Installed, StartsFromAnyWorkingFolderAndAfterThePrefixIsMoved) {
  TempFolder elsewhere;
  VorkRun run = PlayFrom(elsewhere.path(), prefix_, kIntoTheFacility);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kInTheFacility);
  EXPECT_EQ(run.err, "");

  const std::string moved = root_.File("moved");
  fs::rename(prefix_, moved);
  fs::create_directories(elsewhere.File("deeper"));
  run = PlayFrom(elsewhere.File("deeper"), moved, kIntoTheFacility);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kInTheFacility);
  EXPECT_EQ(run.err, "");
}

// The source tree's assets are still where the build found them; the installed game must not
// reach for them while its own folder is there.
TEST_F(Installed, ReadsTheFacilityFromItsOwnDataFolder) {
  fs::remove(prefix_ + "/share/vork/facility.png");
  TempFolder elsewhere;
  const VorkRun run =
      PlayFrom(elsewhere.path(), prefix_, std::string(kPastTheLoadingScreen) + "scene\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "scene => GameScene\n");
  const std::string named = "cannot open " + prefix_ + "/share/vork/facility.png";
  EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
}

}  // namespace
}  // namespace vork::testing
