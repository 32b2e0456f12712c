/*
 * Saves small images with SavePng, then either loads the file again to compare pixels or looks for
 * the path in the error text.
 */
#include "platform/render/png_file.h"

#include <gtest/gtest.h>

#include "e2e/run_vork.h"
#include "platform/picture/picture.h"

namespace vork {
namespace {

TEST(SavePngTest, APictureReadsBackTheRightWayUp) {
  testing::TempFolder folder;
  Image image;
  image.width = 3;
  image.height = 2;
  image.rgba.assign(3 * 2 * 4, 0);
  image.rgba[0] = 255;  // bottom-left red
  image.rgba[3] = 255;
  // Column 2 of row 1 is pixel 1 * 3 + 2 = 5, so its bytes start at 20.
  image.rgba[5 * 4 + 2] = 255;  // top-right blue, half see-through
  image.rgba[5 * 4 + 3] = 128;
  const std::string path = folder.File("shot.png");
  ASSERT_EQ(SavePng(image, path), "");
  auto loaded = LoadPicture(path);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded.value()->width(), 3);
  // Opposite corners are read, so a picture flipped either way fails.
  EXPECT_EQ(loaded.value()->GetPixel(0, 0), Color::Red());
  EXPECT_FLOAT_EQ(loaded.value()->GetPixel(2, 1).b, 1);
  EXPECT_FLOAT_EQ(loaded.value()->GetPixel(2, 1).a, 128 / 255.0f);
}

TEST(SavePngTest, FailuresNameTheFile) {
  testing::TempFolder folder;
  Image image{1, 1, {0, 0, 0, 255}};
  const std::string nowhere = folder.File("no/such/folder.png");
  EXPECT_NE(SavePng(image, nowhere).find(nowhere), std::string::npos);
  // The folder exists here, so it is the image without pixels that makes the save fail.
  const std::string empty = SavePng(Image{}, folder.File("empty.png"));
  EXPECT_NE(empty.find("empty.png"), std::string::npos);
}

}  // namespace
}  // namespace vork
