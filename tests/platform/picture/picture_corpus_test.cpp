// Runs the picture loader over the fuzzer's kept corpus (tests/fuzz/corpus/picture/), so every
// input that once reached new code in libFuzzer is replayed in each CI run, without clang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/png_crc.h"
#include "platform/picture/picture.h"

namespace vork {
namespace {

namespace fs = std::filesystem;

TEST(PictureCorpusTest, EveryCorpusFileDecodesOrFailsWithANamedError) {
  const fs::path corpus = fs::path(VORK_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "picture";
  ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
  int files = 0, decoded = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string path = entry.path().string();
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    auto from_memory = DecodePicture(bytes.data(), bytes.size(), path);
    auto from_file = LoadPicture(path);
    ASSERT_EQ(from_memory.ok(), from_file.ok()) << path;
    if (from_memory.ok()) {
      ++decoded;
      const Picture& picture = *from_memory.value();
      EXPECT_GE(picture.width(), 1) << path;
      EXPECT_GE(picture.height(), 1) << path;
      EXPECT_LE(picture.width(), Picture::kMaxSide) << path;
      EXPECT_LE(picture.height(), Picture::kMaxSide) << path;
      EXPECT_EQ(picture.GetPixel(picture.width(), 0), Color::Clear()) << path;
    } else {
      EXPECT_NE(from_memory.error().find(path), std::string::npos) << from_memory.error();
      EXPECT_EQ(from_memory.error(), from_file.error());
    }
    // The fuzzer also decodes each input with its chunk CRCs made right; so does the replay.
    const auto fixed = fuzz::WithFixedCrcs(bytes.data(), bytes.size());
    auto repaired = DecodePicture(fixed.data(), fixed.size(), path);
    if (repaired.ok()) {
      EXPECT_GE(repaired->get()->width(), 1) << path;
      EXPECT_LE(repaired->get()->width(), Picture::kMaxSide) << path;
    } else {
      EXPECT_NE(repaired.error().find(path), std::string::npos) << repaired.error();
    }
  }
  EXPECT_GE(files, 10) << "the corpus lost its seeds";
  EXPECT_GE(decoded, 5) << "the corpus should keep valid pictures of several colour types";
}

}  // namespace
}  // namespace vork
