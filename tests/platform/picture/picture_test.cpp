/*
 * Builds PNG files in memory or in a temporary directory, runs them through DecodePicture and
 * LoadPicture, and checks sizes, pixels, error texts, time and memory. Well-formed pictures start
 * as a PngRecipe, which MakePng packs row by row and hands to libpng; malformed or extreme ones
 * are put together chunk by chunk with Signature, Ihdr and Chunk. Recipe rows run from the top
 * while GetPixel counts j from the bottom, so expected values are flipped with y = height - 1 - j.
 * The bomb tests share one block of deflated zeros and measure memory in a forked child.
 */
#include "platform/picture/picture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vork {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// ---- Writing test PNGs with libpng -----------------------------------------------------------

struct PngRecipe {
  // The other constructor stops this struct from being an aggregate, so this one is needed for the
  // empty braces that stand for the recipe in DecodeCases.
  PngRecipe() = default;
  // Takes what a plain picture needs; palettes and transparent colours are set on the fields
  // afterwards.
  PngRecipe(int width_, int height_, int color_type_, int bit_depth_, bool interlaced_,
            std::vector<std::vector<int>> rows_)
      : width(width_),
        height(height_),
        color_type(color_type_),
        bit_depth(bit_depth_),
        interlaced(interlaced_),
        rows(std::move(rows_)) {}

  // Must agree with rows: libpng reads height row pointers and, from each, as many bytes as width,
  // channels and bit depth call for, without knowing how long the row really is.
  int width = 1, height = 1;
  int color_type = PNG_COLOR_TYPE_RGBA;
  int bit_depth = 8;
  bool interlaced = false;
  std::vector<std::vector<int>> rows;   // from the top: samples, channel after channel
  std::vector<png_color> palette;       // for PNG_COLOR_TYPE_PALETTE
  std::vector<png_byte> palette_alpha;  // tRNS for a palette
  int transparent_grey = -1;            // tRNS for grey, when >= 0
  // Written only when it holds exactly three values, given at the picture's own bit depth.
  std::vector<int> transparent_rgb;     // tRNS for RGB: red, green, blue
};

// Packs samples into PNG row bytes: big-endian for 16 bits, high bits first below 8.
Bytes PackRow(const std::vector<int>& samples, int bit_depth) {
  // Each sample has to fit in bit_depth bits, since below 8 bits a larger one would spill into its
  // neighbours.
  Bytes out;
  if (bit_depth == 16) {
    for (int s : samples) {
      // 0x1234 becomes the bytes 0x12, 0x34.
      out.push_back(static_cast<std::uint8_t>(s >> 8));
      out.push_back(static_cast<std::uint8_t>(s & 0xff));
    }
  } else if (bit_depth == 8) {
    for (int s : samples) out.push_back(static_cast<std::uint8_t>(s));
  } else {
    const int per_byte = 8 / bit_depth;
    // Rounds up to whole bytes: three 2-bit samples give (3 + 3) / 4 = 1 byte. The zero fill
    // matters because the samples are ORed in, and it leaves the unused low bits of the last byte
    // at zero.
    out.assign((samples.size() + per_byte - 1) / per_byte, 0);
    for (std::size_t k = 0; k < samples.size(); ++k) {
      // The first sample of a byte takes the highest bits. At 2 bits the shifts are 6, 4, 2, 0, so
      // the row {0, 1, 2} packs to 0 | 0x10 | 0x08 = 0x18.
      const int shift = 8 - bit_depth * (static_cast<int>(k % per_byte) + 1);
      out[k / per_byte] |= static_cast<std::uint8_t>(samples[k] << shift);
    }
  }
  return out;
}

// libpng calls this through a C function pointer for each piece of output; the io pointer is the
// vector that WriteWithLibpng registered.
extern "C" void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Passing a null flush function instead would select libpng's default, which treats the io pointer
// as a FILE*.
extern "C" void FlushNothing(png_structp) {}

// Only plain data lives in this frame, since libpng may longjmp back into it.
bool WriteWithLibpng(const PngRecipe& recipe, png_bytepp rows, Bytes* out) {
  // With null error callbacks libpng uses its own handlers, which print the message and then
  // longjmp to the buffer set below.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 the first time and non-zero when a later libpng call fails, so this one
  // branch cleans up for every call below it. png and info do not change after the setjmp, so
  // their values still hold after the jump.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendToBytes, FlushNothing);
  // The header has to come first: png_set_PLTE checks the palette against the colour type and bit
  // depth stored here.
  png_set_IHDR(png, info, recipe.width, recipe.height, recipe.bit_depth, recipe.color_type,
               recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!recipe.palette.empty()) {
    png_set_PLTE(png, info, recipe.palette.data(), static_cast<int>(recipe.palette.size()));
  }
  if (!recipe.palette_alpha.empty()) {
    png_set_tRNS(png, info, recipe.palette_alpha.data(),
                 static_cast<int>(recipe.palette_alpha.size()), nullptr);
  }
  if (recipe.transparent_grey >= 0) {
    // For grey and RGB, tRNS names a single colour instead of a list of alphas, hence the null
    // list and the count of 0.
    png_color_16 grey{};
    grey.gray = static_cast<png_uint_16>(recipe.transparent_grey);
    png_set_tRNS(png, info, nullptr, 0, &grey);
  }
  if (recipe.transparent_rgb.size() == 3) {
    png_color_16 colour{};
    colour.red = static_cast<png_uint_16>(recipe.transparent_rgb[0]);
    colour.green = static_cast<png_uint_16>(recipe.transparent_rgb[1]);
    colour.blue = static_cast<png_uint_16>(recipe.transparent_rgb[2]);
    png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  png_write_info(png, info);
  // Takes the full rows even for Adam7, as libpng picks the pixels of each pass itself.
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The row pointers lead into packed, which must therefore stay alive until the write is over. If
// libpng fails, the test is marked as failed and whatever bytes were already written are returned.
Bytes MakePng(const PngRecipe& recipe) {
  std::vector<Bytes> packed;
  for (const auto& row : recipe.rows) packed.push_back(PackRow(row, recipe.bit_depth));
  std::vector<png_bytep> rows;
  for (auto& row : packed) rows.push_back(row.data());
  Bytes out;
  EXPECT_TRUE(WriteWithLibpng(recipe, rows.data(), &out));
  return out;
}

// ---- Files ------------------------------------------------------------------------------------

class TempDir {
 public:
  TempDir() {
    // The process id keeps test processes running at the same time apart, and the counter does the
    // same for several directories within one process.
    path_ = fs::temp_directory_path() /
            ("vork_picture_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    fs::create_directories(path_);
  }
  ~TempDir() {
    // The error_code overload reports a failed removal through its argument instead of throwing
    // out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string Write(const std::string& name, const Bytes& bytes) const {
    const std::string file = (path_ / name).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller can open the returned path.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  // Creates nothing, which suits the missing file case. An empty name yields the directory itself
  // with a trailing separator.
  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  // A FIFO that nothing writes to: opening it for reading as usual waits for ever.
  std::string Fifo(const std::string& name) const {
    // A loader that opened this path in the ordinary blocking way would hang the test rather than
    // fail it.
    const std::string file = Path(name);
    EXPECT_EQ(::mkfifo(file.c_str(), 0644), 0) << file;
    return file;
  }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

// Turns byte values into the 0 to 1 floats of Color, so 51 becomes 0.2; alpha is opaque unless
// given.
Color Rgba(int r, int g, int b, int a = 255) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// Scales back to 0..255 so that failure messages use the same units as the expected values in the
// cases.
std::string Describe(const Color& c) {
  return "(" + std::to_string(c.r * 255) + ", " + std::to_string(c.g * 255) + ", " +
         std::to_string(c.b * 255) + ", " + std::to_string(c.a * 255) + ")";
}

// ---- Decoding every colour type ---------------------------------------------------------------

struct DecodeCase {
  // Appears in failure messages, and serves as the file name when the case is loaded from disk.
  std::string name;
  PngRecipe recipe;
  // The expected corners, i from the left and j from the bottom.
  Color bottom_left, bottom_right, top_left, top_right;
};

// Expected corners are written out by hand rather than computed from the samples, so they check
// the flip and the conversion independently. EveryPrefixOfAValidFileFailsCleanly uses the first
// case as its valid file, so keep a small, valid picture in front.
std::vector<DecodeCase> DecodeCases() {
  std::vector<DecodeCase> cases;
  {
    DecodeCase c{"rgba8", {}, {}, {}, {}, {}};
    // Three pixels of four channels make twelve samples a row. The first row supplies the top
    // corners and the second the bottom ones; the middle column is not looked at by ExpectCorners.
    c.recipe = {3,
                2,
                PNG_COLOR_TYPE_RGBA,
                8,
                false,
                {{255, 0, 0, 255, 1, 2, 3, 4, 0, 0, 255, 128},
                 {0, 255, 0, 255, 10, 20, 30, 40, 255, 255, 255, 0}}};
    c.top_left = Rgba(255, 0, 0);
    c.top_right = Rgba(0, 0, 255, 128);
    c.bottom_left = Rgba(0, 255, 0);
    c.bottom_right = Rgba(255, 255, 255, 0);
    cases.push_back(c);
  }
  {
    DecodeCase c{"rgb8", {}, {}, {}, {}, {}};
    c.recipe = {2, 2,     PNG_COLOR_TYPE_RGB,
                8, false, {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 17, 34, 51}}};
    c.top_left = Rgba(255, 0, 0);
    c.top_right = Rgba(0, 255, 0);
    c.bottom_left = Rgba(0, 0, 255);
    c.bottom_right = Rgba(17, 34, 51);
    cases.push_back(c);
  }
  {
    DecodeCase c{"rgb8_trns", {}, {}, {}, {}, {}};
    // (1, 2, 4) lies close to other colours but does not match the transparent one, so it stays
    // opaque. Matching pixels keep their red, green and blue and lose only their alpha.
    c.recipe = {2, 2, PNG_COLOR_TYPE_RGB, 8, false, {{9, 8, 7, 1, 2, 3}, {1, 2, 4, 9, 8, 7}}};
    c.recipe.transparent_rgb = {9, 8, 7};
    c.top_left = Rgba(9, 8, 7, 0);
    c.top_right = Rgba(1, 2, 3);
    c.bottom_left = Rgba(1, 2, 4);
    c.bottom_right = Rgba(9, 8, 7, 0);
    cases.push_back(c);
  }
  {
    DecodeCase c{"rgb16_trns", {}, {}, {}, {}, {}};
    c.recipe = {2,  1,     PNG_COLOR_TYPE_RGB,
                16, false, {{0x1234, 0x5678, 0x9abc, 0x0101, 0x0202, 0x0303}}};
    // The key is compared at 16 bits. In the first pixel 0x1234 is 4660, and 4660 / 257 = 18.1,
    // which gives 18.
    c.recipe.transparent_rgb = {0x1234, 0x5678, 0x9abc};
    c.top_left = c.bottom_left = Rgba(18, 86, 154, 0);  // v / 257 rounded, and transparent
    c.top_right = c.bottom_right = Rgba(1, 2, 3);
    cases.push_back(c);
  }
  {
    DecodeCase c{"palette2_trns", {}, {}, {}, {}, {}};
    // Row two packs to 0xc4, with the last two bits as padding. Its first index, 3, has no alpha
    // entry and so stays opaque, while its last, 1, picks up alpha 128.
    c.recipe = {3, 2, PNG_COLOR_TYPE_PALETTE, 2, false, {{0, 1, 2}, {3, 0, 1}}};
    c.recipe.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {200, 210, 220}};
    c.recipe.palette_alpha = {0, 128};  // the other entries are opaque
    c.top_left = Rgba(10, 20, 30, 0);
    c.top_right = Rgba(70, 80, 90);
    c.bottom_left = Rgba(200, 210, 220);
    c.bottom_right = Rgba(40, 50, 60, 128);
    cases.push_back(c);
  }
  {
    DecodeCase c{"palette8", {}, {}, {}, {}, {}};
    c.recipe = {2, 3, PNG_COLOR_TYPE_PALETTE, 8, false, {{2, 1}, {0, 0}, {1, 2}}};
    c.recipe.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    c.top_left = Rgba(7, 8, 9);
    c.top_right = Rgba(4, 5, 6);
    c.bottom_left = Rgba(4, 5, 6);
    c.bottom_right = Rgba(7, 8, 9);
    cases.push_back(c);
  }
  {
    DecodeCase c{"grey8", {}, {}, {}, {}, {}};
    c.recipe = {2, 2, PNG_COLOR_TYPE_GRAY, 8, false, {{0, 255}, {128, 7}}};
    c.top_left = Rgba(0, 0, 0);
    c.top_right = Rgba(255, 255, 255);
    c.bottom_left = Rgba(128, 128, 128);
    c.bottom_right = Rgba(7, 7, 7);
    cases.push_back(c);
  }
  {
    DecodeCase c{"grey1", {}, {}, {}, {}, {}};
    // One bit a pixel: the top row packs to 0xa0, and the samples 0 and 1 must widen to 0 and 255.
    c.recipe = {3, 2, PNG_COLOR_TYPE_GRAY, 1, false, {{1, 0, 1}, {0, 0, 1}}};
    c.top_left = Rgba(255, 255, 255);
    c.top_right = Rgba(255, 255, 255);
    c.bottom_left = Rgba(0, 0, 0);
    c.bottom_right = Rgba(255, 255, 255);
    cases.push_back(c);
  }
  {
    DecodeCase c{"grey4_trns", {}, {}, {}, {}, {}};
    // Four-bit grey widens by a factor of 17, so 10 becomes 170 and 15 becomes 255. The
    // transparent value is given in the unscaled 0..15 range.
    c.recipe = {2, 2, PNG_COLOR_TYPE_GRAY, 4, false, {{15, 5}, {0, 10}}};
    c.recipe.transparent_grey = 5;  // 5 of 15 is 85 of 255
    c.top_left = Rgba(255, 255, 255);
    c.top_right = Rgba(85, 85, 85, 0);
    c.bottom_left = Rgba(0, 0, 0);
    c.bottom_right = Rgba(170, 170, 170);
    cases.push_back(c);
  }
  {
    DecodeCase c{"grey_alpha8", {}, {}, {}, {}, {}};
    // Two samples a pixel, grey then alpha; the grey is copied to all three colours and has to
    // survive even where alpha is 0.
    c.recipe = {2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {{50, 100, 0, 255}, {255, 0, 200, 201}}};
    c.top_left = Rgba(50, 50, 50, 100);
    c.top_right = Rgba(0, 0, 0, 255);
    c.bottom_left = Rgba(255, 255, 255, 0);
    c.bottom_right = Rgba(200, 200, 200, 201);
    cases.push_back(c);
  }
  {
    // 16-bit samples that are multiples of 257 map to exact bytes.
    DecodeCase c{"rgba16", {}, {}, {}, {}, {}};
    // 0x8080 is 128 * 257 and 0x0101 is 1 * 257, so neither rounding nor dropping the low byte
    // changes these results.
    c.recipe = {2,
                2,
                PNG_COLOR_TYPE_RGBA,
                16,
                false,
                {{0xffff, 0, 0, 0xffff, 0x8080, 0x4040, 0x2020, 0x1010},
                 {0, 0, 0, 0, 0x0101, 0x0202, 0x0303, 0xffff}}};
    c.top_left = Rgba(255, 0, 0);
    c.top_right = Rgba(128, 64, 32, 16);
    c.bottom_left = Rgba(0, 0, 0, 0);
    c.bottom_right = Rgba(1, 2, 3);
    cases.push_back(c);
  }
  {
    DecodeCase c{"rgb16", {}, {}, {}, {}, {}};
    c.recipe = {2, 1, PNG_COLOR_TYPE_RGB, 16, false, {{0xffff, 0x0000, 0x7f7f, 0x0101, 0xfefe, 0}}};
    c.top_left = c.bottom_left = Rgba(255, 0, 127);
    c.top_right = c.bottom_right = Rgba(1, 254, 0);
    cases.push_back(c);
  }
  {
    DecodeCase c{"grey16", {}, {}, {}, {}, {}};
    c.recipe = {1, 2, PNG_COLOR_TYPE_GRAY, 16, false, {{0xffff}, {0x7f7f}}};
    c.top_left = c.top_right = Rgba(255, 255, 255);
    c.bottom_left = c.bottom_right = Rgba(127, 127, 127);
    cases.push_back(c);
  }
  {
    DecodeCase c{"grey_alpha16", {}, {}, {}, {}, {}};
    c.recipe = {1, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {{0x0000, 0xffff}, {0xffff, 0x8080}}};
    c.top_left = c.top_right = Rgba(0, 0, 0, 255);
    c.bottom_left = c.bottom_right = Rgba(255, 255, 255, 128);
    cases.push_back(c);
  }
  {
    // Adam7: a picture larger than 8x8 so that every pass holds pixels.
    DecodeCase c{"rgb8_interlaced", {}, {}, {}, {}, {}};
    c.recipe = {11, 9, PNG_COLOR_TYPE_RGB, 8, true, {}};
    // Red follows the column and green the row, so a pixel put in the wrong place shows. The last
    // pixel, x = 10 and y = 8, is (200, 200, 80).
    for (int y = 0; y < 9; ++y) {
      std::vector<int> row;
      for (int x = 0; x < 11; ++x) row.insert(row.end(), {x * 20, y * 25, (x * y) % 256});
      c.recipe.rows.push_back(row);
    }
    c.top_left = Rgba(0, 0, 0);
    c.top_right = Rgba(200, 0, 0);
    c.bottom_left = Rgba(0, 200, 0);
    c.bottom_right = Rgba(200, 200, 80);
    cases.push_back(c);
  }
  {
    DecodeCase c{"palette1_interlaced", {}, {}, {}, {}, {}};
    c.recipe = {9, 10, PNG_COLOR_TYPE_PALETTE, 1, true, {}};
    c.recipe.palette = {{0, 0, 0}, {255, 128, 1}};
    // Only entry 0 has an alpha, so the two colours of the chequerboard differ in opacity as well.
    c.recipe.palette_alpha = {7};
    for (int y = 0; y < 10; ++y) {
      std::vector<int> row;
      for (int x = 0; x < 9; ++x) row.push_back((x + y) % 2);
      c.recipe.rows.push_back(row);
    }
    c.top_left = Rgba(0, 0, 0, 7);       // (0 + 0) % 2
    c.top_right = Rgba(0, 0, 0, 7);      // (8 + 0) % 2
    c.bottom_left = Rgba(255, 128, 1);   // (0 + 9) % 2
    c.bottom_right = Rgba(255, 128, 1);  // (8 + 9) % 2
    cases.push_back(c);
  }
  return cases;
}

// The ASSERTs return from this helper only; a caller's loop still goes on to its next case.
void ExpectCorners(const Picture& picture, const DecodeCase& c) {
  const int w = c.recipe.width, h = c.recipe.height;
  // Sizes are checked first because the corner positions below are worked out from the recipe, not
  // from the picture.
  ASSERT_EQ(picture.width(), w) << c.name;
  ASSERT_EQ(picture.height(), h) << c.name;
  struct Corner {
    const char* name;
    int i, j;
    Color expected;
  };
  for (const Corner& corner :
       {Corner{"bottom left", 0, 0, c.bottom_left},
        Corner{"bottom right", w - 1, 0, c.bottom_right}, Corner{"top left", 0, h - 1, c.top_left},
        Corner{"top right", w - 1, h - 1, c.top_right}}) {
    const Color got = picture.GetPixel(corner.i, corner.j);
    EXPECT_EQ(got, corner.expected) << c.name << " " << corner.name << ": got " << Describe(got)
                                    << ", want " << Describe(corner.expected);
  }
  // Covers one step past each edge, one past both, and a far point. The first element fixes the
  // pair type that the bare braces after it then take.
  for (auto [i, j] : {std::pair{-1, 0}, {0, -1}, {w, 0}, {0, h}, {w, h}, {-1000000, 1000000}}) {
    EXPECT_EQ(picture.GetPixel(i, j), Color::Clear()) << c.name << " outside at " << i << "," << j;
  }
}

TEST(PictureTest, LoadsEveryColourTypeFromFile) {
  TempDir dir;
  for (const DecodeCase& c : DecodeCases()) {
    // The file lies in dir, which removes everything when the test ends, so it must outlive the
    // loads.
    const std::string path = dir.Write(c.name + ".png", MakePng(c.recipe));
    auto result = LoadPicture(path);
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.error();
    ExpectCorners(*result.value(), c);
  }
}

TEST(PictureTest, DecodesEveryColourTypeFromMemory) {
  for (const DecodeCase& c : DecodeCases()) {
    const Bytes png = MakePng(c.recipe);
    auto result = DecodePicture(png.data(), png.size(), c.name);
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.error();
    ExpectCorners(*result.value(), c);
  }
}

TEST(PictureTest, InterlacedMatchesEveryPixel) {
  // The same grid goes through both layouts; if only the interlaced run fails, the fault lies in
  // how the passes are handled.
  for (bool interlaced : {false, true}) {
    PngRecipe recipe{13, 10, PNG_COLOR_TYPE_RGBA, 8, interlaced, {}};
    for (int y = 0; y < recipe.height; ++y) {
      std::vector<int> row;
      for (int x = 0; x < recipe.width; ++x)
        row.insert(row.end(), {x * 19, y * 23, x ^ y, 255 - x});
      recipe.rows.push_back(row);
    }
    const Bytes png = MakePng(recipe);
    auto result = DecodePicture(png.data(), png.size(), "grid.png");
    ASSERT_TRUE(result.ok()) << result.error();
    for (int j = 0; j < recipe.height; ++j) {
      // j counts up from the bottom row: with height 10, j = 0 is recipe row 9.
      const int y = recipe.height - 1 - j;
      for (int i = 0; i < recipe.width; ++i) {
        ASSERT_EQ(result->get()->GetPixel(i, j), Rgba(i * 19, y * 23, i ^ y, 255 - i))
            << "interlaced " << interlaced << " at " << i << "," << j;
      }
    }
  }
}

// The upper limit itself has to load; the error test covers a side of 4097, which has to be
// refused.
TEST(PictureTest, AcceptsTheLargestSides) {
  for (auto [w, h] : {std::pair{Picture::kMaxSide, 1},
                      {1, Picture::kMaxSide},
                      {Picture::kMaxSide, Picture::kMaxSide}}) {
    PngRecipe recipe{w, h, PNG_COLOR_TYPE_GRAY, 1, false, {}};
    recipe.rows.assign(h, std::vector<int>(w, 0));
    // Row 0 is the top. At least one side is longer than 1 in each shape, so this pixel is never
    // the bottom left one, which is checked to be black.
    recipe.rows[0][w - 1] = 1;  // the top right pixel is white
    const Bytes png = MakePng(recipe);
    auto result = DecodePicture(png.data(), png.size(), "big.png");
    ASSERT_TRUE(result.ok()) << w << "x" << h << ": " << result.error();
    EXPECT_EQ(result->get()->width(), w);
    EXPECT_EQ(result->get()->height(), h);
    EXPECT_EQ(result->get()->GetPixel(w - 1, h - 1), Color::White());
    EXPECT_EQ(result->get()->GetPixel(0, 0), Color::Black());
  }
}

TEST(PictureTest, ConstructorAndGetPixel) {
  // Two pixels wide, one high: left red, right half-transparent blue.
  Picture picture(2, 1, {255, 0, 0, 255, 0, 0, 255, 51});
  EXPECT_EQ(picture.GetPixel(0, 0), Color::Red());
  EXPECT_EQ(picture.GetPixel(1, 0), Color(0, 0, 1, 0.2f));
  EXPECT_EQ(picture.GetPixel(2, 0), Color::Clear());
  // A buffer too short never reads past its end.
  Picture short_buffer(4, 4, {1, 2, 3, 4});
  // A 4x4 picture needs 64 bytes and gets 4. Rows are stored from the top, so (3, 0) would start
  // at byte 3 * 16 + 3 * 4 = 60, past the end, while (0, 3) starts at byte 0 and is complete.
  EXPECT_EQ(short_buffer.GetPixel(3, 0), Color::Clear());
  EXPECT_EQ(short_buffer.GetPixel(0, 3), Rgba(1, 2, 3, 4));
}

// ---- Errors -----------------------------------------------------------------------------------

void PutBigEndian32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  // Overwrites four existing bytes, so bytes must already reach at + 4. The value 4096 is stored
  // as 00 00 10 00.
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (24 - 8 * k));
}

// A PNG chunk with its length and CRC.
Bytes Chunk(const char type[4], const Bytes& data) {
  Bytes chunk(4);
  PutBigEndian32(chunk, 0, static_cast<std::uint32_t>(data.size()));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  // The CRC covers the type and the data but not the length field. Only four characters of type
  // are used, so a string literal's closing NUL stays out.
  uLong crc = crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(type), 4);
  // An empty vector may return a null pointer, and crc32 answers null with its starting value,
  // which would throw away the CRC of the type. IEND takes this path.
  if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  chunk.resize(chunk.size() + 4);
  PutBigEndian32(chunk, chunk.size() - 4, static_cast<std::uint32_t>(crc));
  return chunk;
}

Bytes Signature() {
  return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
}

Bytes Ihdr(std::uint32_t width, std::uint32_t height, int bit_depth, int color_type) {
  // The last three bytes stay zero: the standard compression and filter methods, and no
  // interlacing.
  Bytes data(13, 0);
  PutBigEndian32(data, 0, width);
  PutBigEndian32(data, 4, height);
  data[8] = static_cast<std::uint8_t>(bit_depth);
  data[9] = static_cast<std::uint8_t>(color_type);
  return Chunk("IHDR", data);
}

// A header only (with a valid CRC), for the size checks.
Bytes HeaderOnly(std::uint32_t width, std::uint32_t height) {
  // The CRCs are right, so a decoder gets as far as judging the size instead of stopping at a
  // damaged chunk. There is no IDAT at all.
  Bytes png = Signature();
  const Bytes ihdr = Ihdr(width, height, 8, PNG_COLOR_TYPE_RGBA);
  png.insert(png.end(), ihdr.begin(), ihdr.end());
  const Bytes iend = Chunk("IEND", {});
  png.insert(png.end(), iend.begin(), iend.end());
  return png;
}

// Noise hardly compresses, so IDAT fills nearly the whole file and its midpoint falls inside the
// image data. The fixed seed gives the same pixels each run.
Bytes NoisyPng() {
  PngRecipe recipe{64, 64, PNG_COLOR_TYPE_RGB, 8, false, {}};
  std::uint32_t seed = 12345;
  for (int y = 0; y < 64; ++y) {
    std::vector<int> row;
    for (int k = 0; k < 64 * 3; ++k) {
      seed = seed * 1103515245 + 12345;
      // Takes the top byte because the low bits of this kind of generator repeat after short
      // periods.
      row.push_back(static_cast<int>(seed >> 24));
    }
    recipe.rows.push_back(row);
  }
  return MakePng(recipe);
}

TEST(PictureTest, ErrorsNameTheFileAndTheReason) {
  TempDir dir;
  const Bytes valid = NoisyPng();
  Bytes corrupt = valid;
  corrupt[valid.size() / 2] ^= 0x55;  // inside IDAT: its CRC no longer matches
  Bytes bad_ihdr = HeaderOnly(2, 2);
  // Skips the 8-byte signature, the 8 bytes of chunk length and type, and the 8 bytes of width and
  // height, which leads to the bit depth at offset 24.
  bad_ihdr[8 + 8 + 8] = 3;  // bit depth 3 (the CRC is then wrong too)
  struct ErrorCase {
    std::string name;
    std::string path;
    std::string reason;
  };
  // Each file is written as its entry is built. The 20-byte file ends inside IHDR, just after the
  // width, and 0x7fffffff is the largest side that the PNG format allows.
  const std::vector<ErrorCase> cases{
      {"missing", dir.Path("missing.png"), "No such file or directory"},
      {"directory", dir.Path(""), "Is a directory"},
      {"FIFO", dir.Fifo("pipe.png"), "not a regular file"},
      {"empty", dir.Write("empty.png", {}), "empty file"},
      {"text",
       dir.Write("text.png", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}),
       "not a PNG"},
      {"short", dir.Write("short.png", Bytes{0x89, 'P', 'N'}), "not a PNG"},
      {"truncated",
       dir.Write("truncated.png", Bytes(valid.begin(), valid.begin() + valid.size() / 2)),
       "truncated"},
      {"header only", dir.Write("header.png", Bytes(valid.begin(), valid.begin() + 20)),
       "truncated"},
      {"corrupt", dir.Write("corrupt.png", corrupt), "corrupt"},
      {"bad IHDR", dir.Write("bad_ihdr.png", bad_ihdr), "corrupt"},
      {"too wide", dir.Write("wide.png", HeaderOnly(4097, 1)), "too large"},
      {"too high", dir.Write("high.png", HeaderOnly(1, 4097)), "too large"},
      {"huge", dir.Write("huge.png", HeaderOnly(0x7fffffff, 0x7fffffff)), "too large"},
      {"zero width", dir.Write("zero_width.png", HeaderOnly(0, 5)), "invalid size 0x5"},
      {"zero height", dir.Write("zero_height.png", HeaderOnly(5, 0)), "invalid size 5x0"},
      {"zero", dir.Write("zero.png", HeaderOnly(0, 0)), "invalid size 0x0"},
  };
  for (const ErrorCase& c : cases) {
    auto result = LoadPicture(c.path);
    ASSERT_FALSE(result.ok()) << c.name;
    // Both parts are searched for separately, so the wording around the path and the reason is
    // free to change, except in the missing file message compared below.
    EXPECT_NE(result.error().find(c.path), std::string::npos) << c.name << ": " << result.error();
    EXPECT_NE(result.error().find(c.reason), std::string::npos)
        << c.name << ": '" << result.error() << "' lacks '" << c.reason << "'";
  }
  // The exact form of the most common one.
  EXPECT_EQ(LoadPicture(dir.Path("missing.png")).error(),
            "cannot open " + dir.Path("missing.png") + ": No such file or directory");
}

TEST(PictureTest, EveryPrefixOfAValidFileFailsCleanly) {
  const Bytes valid = MakePng(DecodeCases()[0].recipe);
  // Stops one byte short of the full size, so cuts inside the signature, inside every chunk and
  // between chunks are all tried.
  for (std::size_t size = 0; size < valid.size(); ++size) {
    auto result = DecodePicture(valid.data(), size, "prefix.png");
    // IEND's 12 bytes carry no picture data, but the file is still incomplete.
    EXPECT_FALSE(result.ok()) << "size " << size << " of " << valid.size();
    EXPECT_NE(result.error().find("prefix.png"), std::string::npos) << result.error();
  }
  EXPECT_TRUE(DecodePicture(valid.data(), valid.size(), "whole.png").ok());
  EXPECT_FALSE(DecodePicture(nullptr, 0, "null.png").ok());
}

// ---- Decompression bombs ----------------------------------------------------------------------

// zlib data that inflates to `size` zero bytes (about a thousandth of that compressed).
Bytes DeflateZeros(std::size_t size) {
  // The output is a complete zlib stream with its own header and checksum, ready to be an IDAT
  // body or to follow a zTXt or iCCP prefix.
  z_stream stream{};
  // Run-length matching is quick and, on zeros, as tight as the best level.
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15, 9, Z_RLE), Z_OK);
  const Bytes zeros(1 << 20, 0);
  Bytes out;
  Bytes buffer(1 << 16);
  std::size_t left = size;
  int flush = Z_NO_FLUSH;
  do {
    // Feeds the same 1 MiB of zeros again and again, so the full input is never held in memory.
    const std::size_t now = std::min(left, zeros.size());
    // zlib declares next_in as non-const by default, though deflate only reads from it.
    stream.next_in = const_cast<Bytef*>(zeros.data());
    stream.avail_in = static_cast<uInt>(now);
    left -= now;
    // The last piece asks deflate to finish the stream. A size of 0 goes straight here and still
    // gives a valid, empty stream.
    flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    // A completely filled buffer means deflate may have more to hand over, so it is called again
    // until it leaves room.
    do {
      stream.next_out = buffer.data();
      stream.avail_out = static_cast<uInt>(buffer.size());
      deflate(&stream, flush);
      out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
    } while (stream.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&stream);
  return out;
}

// Shared by the bomb tests: 128 MiB of zeros, twice what the largest picture holds.
const Bytes& ZeroBomb() {
  // Built on first use and then reused, since deflating 128 MiB for each test would be slow.
  static const Bytes bomb = DeflateZeros(std::size_t{128} << 20);
  return bomb;
}

// How much the peak memory of a child process grows while it decodes `png` (in KiB), or -1.
long PeakGrowthKibWhileDecoding(const Bytes& png, bool* decoded) {
  // A process's peak memory never goes down, so growth measured in the test process could be
  // hidden under the peak of an earlier test. A child gives the decode a measurement of its own.
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    const bool ok = DecodePicture(png.data(), png.size(), "bomb.png").ok();
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    // Both numbers go out in a single small write, which a pipe delivers in one piece.
    long report[2] = {after.ru_maxrss - before.ru_maxrss, ok ? 1 : 0};
    // The child then leaves through _exit, so the test framework's exit handlers and the
    // destructors copied from the parent do not run a second time.
    [[maybe_unused]] auto written = ::write(pipe_fds[1], report, sizeof report);
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  long report[2] = {-1, 0};
  // The parent has closed its own write end, so if the child dies before reporting, this read sees
  // the end of the pipe instead of waiting, and the function returns -1.
  const bool got = ::read(pipe_fds[0], report, sizeof report) == sizeof report;
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  *decoded = report[1] != 0;
  return got ? report[0] : -1;
}

TEST(PictureTest, CompressedTextBombIsNeverInflated) {
  // A 1x1 picture carrying a zTXt chunk and an iCCP profile that each inflate to 128 MiB.
  const Bytes one_pixel = MakePng({1, 1, PNG_COLOR_TYPE_RGB, 8, false, {{1, 2, 3}}});
  const Bytes& bomb = ZeroBomb();
  // A zTXt body is a keyword, a NUL and a compression method byte, where 0 means deflate, followed
  // by the zlib stream. iCCP below has the same layout with a profile name.
  Bytes ztxt{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  ztxt.insert(ztxt.end(), bomb.begin(), bomb.end());
  Bytes iccp{'p', 'r', 'o', 'f', 'i', 'l', 'e', 0, 0};
  iccp.insert(iccp.end(), bomb.begin(), bomb.end());
  // The signature is 8 bytes and the IHDR chunk 4 + 4 + 13 + 4 = 25. The extra chunks go in right
  // here because iCCP has to come before the image data.
  const std::size_t after_ihdr = 8 + 25;
  Bytes png(one_pixel.begin(), one_pixel.begin() + after_ihdr);
  for (const Bytes& chunk : {Chunk("iCCP", iccp), Chunk("zTXt", ztxt)}) {
    png.insert(png.end(), chunk.begin(), chunk.end());
  }
  png.insert(png.end(), one_pixel.begin() + after_ihdr, one_pixel.end());

  const auto start = std::chrono::steady_clock::now();
  // Decoded here for the pixel and the time, then once more in a child for the memory.
  auto result = DecodePicture(png.data(), png.size(), "bomb.png");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result->get()->GetPixel(0, 0), Rgba(1, 2, 3));
  EXPECT_LT(elapsed, std::chrono::seconds(2));

  bool decoded = false;
  const long growth = PeakGrowthKibWhileDecoding(png, &decoded);
  EXPECT_TRUE(decoded);
  // A failed measurement is -1, which would pass the upper bound on its own.
  EXPECT_GE(growth, 0);
  // Inflating even one of the two chunks in full would add 128 MiB, four times this bound.
  EXPECT_LT(growth, 32 * 1024) << "KiB";
}

TEST(PictureTest, ImageDataBombIsCutShort) {
  // 4096x4096 RGBA needs 64 MiB; the IDAT stream inflates to 128 MiB, far more than that.
  Bytes png = Signature();
  for (const Bytes& chunk :
       {Ihdr(4096, 4096, 8, PNG_COLOR_TYPE_RGBA), Chunk("IDAT", ZeroBomb()), Chunk("IEND", {})}) {
    png.insert(png.end(), chunk.begin(), chunk.end());
  }
  // Starts as true so that a measurement that never ran cannot pass as a refused picture.
  bool decoded = true;
  const long growth = PeakGrowthKibWhileDecoding(png, &decoded);
  EXPECT_FALSE(decoded);
  EXPECT_GE(growth, 0);
  // Keeping the picture and the whole inflated stream together would take 64 + 128 = 192 MiB and
  // break this bound.
  EXPECT_LT(growth, 160 * 1024) << "KiB";  // the 64 MiB picture, and libpng's small buffers

  const auto start = std::chrono::steady_clock::now();
  auto result = DecodePicture(png.data(), png.size(), "idat_bomb.png");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().find("idat_bomb.png"), std::string::npos) << result.error();
  // Pins the reason, so a refusal on other grounds, such as the size check, does not count.
  EXPECT_NE(result.error().find("too much image data"), std::string::npos) << result.error();
  // Inflating all of it would take several times as long as the picture itself.
  EXPECT_LT(elapsed, std::chrono::seconds(3));
}

TEST(PictureTest, ImageDataOfExactlyTheRightSizeLoads) {
  // The same, with as much data as the picture holds: 4096 rows of a filter byte and 4096 pixels.
  Bytes png = Signature();
  // 4096 * (1 + 16384) = 67112960 bytes, the exact counterpart of the test above: the limit on
  // image data must not turn away a full picture. A filter byte of 0 means that the row is
  // unfiltered.
  for (const Bytes& chunk :
       {Ihdr(4096, 4096, 8, PNG_COLOR_TYPE_RGBA),
        Chunk("IDAT", DeflateZeros(std::size_t{4096} * (1 + 4096 * 4))), Chunk("IEND", {})}) {
    png.insert(png.end(), chunk.begin(), chunk.end());
  }
  auto result = DecodePicture(png.data(), png.size(), "zeros.png");
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result->get()->GetPixel(4095, 4095), Color::Clear());
}

TEST(PictureTest, InterlacedAtEverySmallSize) {
  // Adam7 leaves passes empty on small pictures; every size must still find its last row.
  for (int w = 1; w <= 17; ++w) {
    for (int h = 1; h <= 17; ++h) {
      PngRecipe recipe{w, h, PNG_COLOR_TYPE_GRAY, 8, true, {}};
      for (int y = 0; y < h; ++y) {
        std::vector<int> row;
        for (int x = 0; x < w; ++x) row.push_back((x * 13 + y * 7) % 256);
        recipe.rows.push_back(row);
      }
      const Bytes png = MakePng(recipe);
      auto result = DecodePicture(png.data(), png.size(), "small.png");
      ASSERT_TRUE(result.ok()) << w << "x" << h << ": " << result.error();
      for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
          // Rebuilds the sample from the flipped row. The remainder matters at the largest sizes:
          // 16 * 13 + 16 * 7 = 320 wraps to 64.
          const int v = (i * 13 + (h - 1 - j) * 7) % 256;
          ASSERT_EQ(result->get()->GetPixel(i, j), Rgba(v, v, v)) << w << "x" << h;
        }
      }
    }
  }
}

TEST(PictureTest, ShortFileClaimingTheLargestSizeIsRefused) {
  // A valid 4096x4096 header but only a few bytes of image data.
  Bytes png = Signature();
  // A valid stream, but one that ends after 1000 bytes, where a single row of 16-bit RGBA takes 1
  // + 4096 * 8 = 32769. Chunks and checksums are in order, so only the lack of data can give it
  // away.
  const Bytes some = DeflateZeros(1000);
  for (const Bytes& chunk :
       {Ihdr(4096, 4096, 16, PNG_COLOR_TYPE_RGBA), Chunk("IDAT", some), Chunk("IEND", {})}) {
    png.insert(png.end(), chunk.begin(), chunk.end());
  }
  auto result = DecodePicture(png.data(), png.size(), "short_data.png");
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().find("short_data.png"), std::string::npos) << result.error();
}

}  // namespace
}  // namespace vork
