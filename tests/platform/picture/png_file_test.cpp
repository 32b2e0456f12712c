/*
 * Saves small pictures as PNG files and checks what ends up on disk: the right way up when loaded
 * back, the path named in an error, and an earlier file either replaced whole or left alone. Tests
 * work in a temporary folder of their own, build pixels with Black or Noise, pass them through
 * Save or SavePng, and judge the result with LoadPicture, Bytes or Names. Names lists the whole
 * folder, so comparing it also catches a stray file left beside the target.
 */
#include "platform/picture/png_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "e2e/run_vork.h"
#include "platform/picture/picture.h"

namespace vork {
namespace {

namespace fs = std::filesystem;

// (pixels) 4 bytes a pixel, rows from the bottom up.
struct Pixels {
  // The zero defaults make Pixels{} an empty picture, which a save is expected to refuse.
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

Result<void> Save(const Pixels& pixels, const std::string& path) {
  return SavePng(pixels.width, pixels.height, pixels.rgba, path);
}

Pixels Black(int width, int height) {
  Pixels pixels{width, height, {}};
  // The sides are multiplied as int before the cast, so their product must fit an int.
  pixels.rgba.assign(static_cast<std::size_t>(width * height) * 4, 0);
  // Alpha is the fourth byte of each pixel, so a 1 x 1 picture becomes 0, 0, 0, 255: opaque black.
  for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
  return pixels;
}

// Noise does not compress, so its PNG is about as large as its pixels.
Pixels Noise(int side) {
  Pixels pixels = Black(side, side);
  // The fixed seed gives the same bytes on each run, so the size of the PNG does not vary.
  std::mt19937 random(7);
  for (std::uint8_t& byte : pixels.rgba) byte = static_cast<std::uint8_t>(random());
  return pixels;
}

// Reads the file raw, with no whitespace skipped. A file that cannot be opened gives an empty
// string, not an error.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  // A directory iterator promises no order, and the tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SavePngTest, APictureReadsBackTheRightWayUp) {
  testing::TempFolder folder;
  Pixels image = Black(3, 2);
  // Clears the opaque alpha from Black as well, so pixels not set below are fully see-through.
  image.rgba.assign(3 * 2 * 4, 0);
  image.rgba[0] = 255;  // bottom-left red
  image.rgba[3] = 255;
  // Pixel 5 is row 1 times width 3 plus column 2, so its blue is byte 22 and its alpha byte 23.
  image.rgba[5 * 4 + 2] = 255;  // top-right blue, half see-through
  image.rgba[5 * 4 + 3] = 128;
  const std::string path = folder.File("shot.png");
  const Result<void> saved = Save(image, path);
  ASSERT_TRUE(saved) << saved.error();
  auto loaded = LoadPicture(path);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded.value()->width(), 3);
  EXPECT_EQ(loaded.value()->GetPixel(0, 0), Color::Red());
  EXPECT_FLOAT_EQ(loaded.value()->GetPixel(2, 1).b, 1);
  EXPECT_FLOAT_EQ(loaded.value()->GetPixel(2, 1).a, 128 / 255.0f);
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"shot.png"});
}

TEST(SavePngTest, FailuresNameTheFile) {
  testing::TempFolder folder;
  const std::string nowhere = folder.File("no/such/folder.png");
  const Result<void> missing = Save(Black(1, 1), nowhere);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find(nowhere), std::string::npos);
  const Result<void> empty = Save(Pixels{}, folder.File("empty.png"));
  ASSERT_FALSE(empty);
  EXPECT_NE(empty.error().find("empty.png"), std::string::npos);
  // A 2 x 2 picture needs 16 bytes and gets 4, so the size must be checked before the rows are
  // read.
  const Result<void> short_rows = SavePng(2, 2, Black(1, 1).rgba, folder.File("short.png"));
  EXPECT_FALSE(short_rows);
  // None of the three refused saves may leave even a partial file.
  EXPECT_TRUE(Names(folder.path()).empty());
}

TEST(SavePngTest, AnEarlierPictureIsReplacedWhole) {
  testing::TempFolder folder;
  const std::string path = folder.File("shot.png");
  ASSERT_TRUE(Save(Black(4, 4), path));
  // Both pictures have 16 pixels, so only the width and height read back tell the second from the
  // first.
  ASSERT_TRUE(Save(Black(8, 2), path));
  auto loaded = LoadPicture(path);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded.value()->width(), 8);
  EXPECT_EQ(loaded.value()->height(), 2);
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"shot.png"});
}

// What is at the screenshot's path and is not a regular file is never opened, written, moved or
// replaced: a FIFO would hold the game up for ever and a device would be written to.
TEST(SavePngTest, WhatIsNotARegularFileIsLeftAsItIs) {
  struct Case {
    const char* what;
    const char* said;  // the kind the message names
    // `beside` is a second free path in the same folder; the link case puts its target there.
    std::function<void(const std::string& path, const std::string& beside)> make;
    fs::file_type kind;  // of the path, not following a link
  };
  const Case cases[] = {
      {"FIFO", "a FIFO",
       [](const std::string& path, const std::string&) {
         // A failed ASSERT in here returns from the lambda only; the test itself goes on.
         ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
       },
       fs::file_type::fifo},
      {"folder", "a folder",
       [](const std::string& path, const std::string&) {
         fs::create_directory(path);
         std::ofstream(path + "/kept.txt") << "kept";
       },
       fs::file_type::directory},
      {"link to a FIFO", "a FIFO",
       [](const std::string& path, const std::string& beside) {
         ASSERT_EQ(::mkfifo(beside.c_str(), 0644), 0);
         fs::create_symlink(beside, path);
       },
       fs::file_type::symlink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder folder;
    const std::string path = folder.File("shot.png");
    c.make(path, folder.File("elsewhere"));
    // Listed after `make`, so the link case expects both the link and its target to remain.
    const std::vector<std::string> before = Names(folder.path());
    const Result<void> saved = Save(Black(2, 2), path);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(),
              "cannot write " + path + ": it is " + c.said + ", which is left as it is");
    // status() would follow the link and report a FIFO, hiding a link that had been replaced by
    // its target's kind.
    EXPECT_EQ(fs::symlink_status(path).type(), c.kind);
    EXPECT_EQ(Names(folder.path()), before);
    if (c.kind == fs::file_type::directory) {
      EXPECT_EQ(Bytes(path + "/kept.txt"), "kept");
    }
  }
}

// A write that stops part-way (here: the file size limit, as a full disk would) leaves the
// picture that was there, whole, and nothing beside it.
TEST(SavePngTest, AWriteThatFailsLeavesTheEarlierPicture) {
  testing::TempFolder folder;
  const std::string path = folder.File("shot.png");
  ASSERT_TRUE(Save(Black(4, 4), path));
  const std::string earlier = Bytes(path);

  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
  // error that the save can report.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Only the soft limit is lowered; the hard one stays, so the old value can be set again without
  // privileges.
  rlimit small = old_limit;
  small.rlim_cur = 4096;  // (bytes)
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // 64 x 64 x 4 is 16384 bytes of noise, far over the 4096 allowed, so the write is sure to be cut
  // short.
  const Result<void> saved = Save(Noise(64), path);
  // The limit holds for the whole process, so it is put back before any check on the save can
  // leave the test early.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit), 0);
  std::signal(SIGXFSZ, old_handler);

  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().find(path), std::string::npos) << saved.error();
  EXPECT_EQ(Bytes(path), earlier);
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"shot.png"});
}

}  // namespace
}  // namespace vork
