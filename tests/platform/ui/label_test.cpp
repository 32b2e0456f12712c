// Labels: the text the automation reads, where glyphs land, fonts and the draw list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/glyph_atlas.h"
#include "platform/ui/ui_test_scene.h"

namespace vork::ui_test {
namespace {

// Lays labels out through the same calls the interface uses and checks the resulting glyph boxes,
// line counts and draw quads against the label's rectangle. Screen coordinates grow upwards, so a
// lower line has smaller y values. Exact glyph sizes depend on the installed font, which is why
// most checks are bounds with some slack. The tests at the end need no scene: they decode UTF-8
// and fill a glyph atlas directly.
class LabelTest : public UiTest {
 protected:
  LabelTest() {
    // Reports a missing font by name. This failure is not fatal, so the test body still runs and
    // may add failures of its own.
    if (!GameFonts().Get(FontStyle::kRegular)) {
      ADD_FAILURE() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    }
  }

  Label& MakeLabel(const std::string& text, UiBox box, TextAnchor alignment) {
    Label& label = MakeBox("Label", box).AddComponent<Label>();
    label.text = text;
    label.fontSize = 24;
    label.alignment = alignment;
    return label;
  }
};

// The block of all glyphs.
UiBox Extent(const TextLayout& layout) {
  // Two opposite corners for each glyph are enough, because the box around them all depends only
  // on the smallest and largest coordinates.
  std::vector<UiVector> corners;
  for (const PlacedGlyph& glyph : layout.glyphs) {
    corners.push_back({glyph.box.x, glyph.box.y});
    corners.push_back({glyph.box.right(), glyph.box.top()});
  }
  return UiBox::Around(corners);
}

TEST_F(LabelTest, TheTextIsTheFieldTheAutomationReads) {
  Label& label = MakeLabel("LEVEL - 3", {0, 0, 200, 40}, TextAnchor::kUpperLeft);
  // Looks the field up by its registered name, as a reader without the Label type at hand would.
  const FieldInfo* field = label.Type().FindField("text");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->kind.type, ValueType::kString);
  EXPECT_EQ(FormatValue(field->get(label)), "LEVEL - 3");
  // The first component with a text field is the label, not its rectangle.
  EXPECT_EQ(label.object().components().front()->Type().FindField("text"), nullptr);
}

TEST_F(LabelTest, GlyphsStayInsideTheRectangleForEveryAlignment) {
  const UiBox area{100, 100, 400, 200};
  const char* text = "Reached Level 12\nTotal Casualties: 40";
  struct Case {
    TextAnchor alignment;
    const char* name;
  };
  const Case cases[] = {
      {TextAnchor::kUpperLeft, "upper left"},   {TextAnchor::kUpperCenter, "upper centre"},
      {TextAnchor::kUpperRight, "upper right"}, {TextAnchor::kMiddleLeft, "middle left"},
      {TextAnchor::kMiddleCenter, "centre"},    {TextAnchor::kMiddleRight, "middle right"},
      {TextAnchor::kLowerLeft, "lower left"},   {TextAnchor::kLowerCenter, "lower centre"},
      {TextAnchor::kLowerRight, "lower right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Label& label = MakeLabel(text, area, c.alignment);
    const std::optional<TextLayout> layout = label.ScreenLayout();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->lines, 2);
    const UiBox extent = Extent(*layout);
    EXPECT_GE(extent.x, area.x - 1);
    EXPECT_LE(extent.right(), area.right() + 1);
    EXPECT_GE(extent.y, area.y - 1);
    EXPECT_LE(extent.top(), area.top() + 1);
    // Pushed against the sides the alignment names, centred otherwise (within a few pixels:
    // glyph pictures start a little inside their advance).
    const int column = static_cast<int>(c.alignment) % 3;
    // Splits the enumerator into a place in a 3 by 3 grid, which holds only while the values run
    // row by row from the upper left at 0. For kMiddleRight, 5 % 3 gives column 2 and 5 / 3 gives
    // row 1.
    const int row = static_cast<int>(c.alignment) / 3;
    const float left_gap = extent.x - area.x, right_gap = area.right() - extent.right();
    const float bottom_gap = extent.y - area.y, top_gap = area.top() - extent.top();
    // Indexed by column: the gap that should be near zero is the left one, the difference of both
    // when centred, or the right one.
    const float horizontal[] = {left_gap, std::abs(left_gap - right_gap), right_gap};
    // Row 0 is the top, so the top gap comes first although y grows upwards.
    const float vertical[] = {top_gap, std::abs(top_gap - bottom_gap), bottom_gap};
    EXPECT_LT(horizontal[column], 4);
    // Looser than the horizontal limit, because a font's line height leaves room above and below
    // the ink of the letters.
    EXPECT_LT(vertical[row], 10);
    scene().DestroyNow(label.object());
  }
}

TEST_F(LabelTest, LinesGoDownAndLongLinesWrapAtSpaces) {
  Label& label =
      MakeLabel("+90 D-Class x3\n+40 Scientist", {0, 0, 400, 200}, TextAnchor::kUpperLeft);
  std::optional<TextLayout> layout = label.ScreenLayout();
  ASSERT_TRUE(layout);
  // Glyphs come in text order, so the front one belongs to the first line and the back one to the
  // last.
  const float first_line_bottom = layout->glyphs.front().box.y;
  const float last_line_top = layout->glyphs.back().box.top();
  EXPECT_LT(last_line_top, first_line_bottom + 24);  // the last glyph sits a line lower

  label.text = "When enabled you will see ads that are more relevant to you";
  label.rect().SetSizeDelta({150, 200});
  layout = label.ScreenLayout();
  ASSERT_TRUE(layout);
  EXPECT_GT(layout->lines, 2);
  EXPECT_LE(Extent(*layout).right(), 151);
  // Without wrapping the same text takes one line and may run past the 150-wide rectangle, which
  // the two checks below confirm.
  label.wrap = false;
  layout = label.ScreenLayout();
  EXPECT_EQ(layout->lines, 1);
  EXPECT_GT(Extent(*layout).right(), 151);
}

TEST_F(LabelTest, BestFitShrinksTheTextUntilItFits) {
  Label& label = MakeLabel("Invulnerable 0:14", {0, 0, 120, 30}, TextAnchor::kMiddleCenter);
  // With best fit on, the size is picked between minSize and maxSize, so the fontSize of 24 set by
  // MakeLabel does not decide it.
  label.bestFit = true;
  label.minSize = 6;
  label.maxSize = 60;
  const std::optional<TextLayout> layout = label.ScreenLayout();
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->lines, 1);
  EXPECT_LE(layout->size.x, 120);
  EXPECT_LE(layout->size.y, 30);
  EXPECT_GT(layout->size.x, 80);  // not smaller than it needs to be
}

TEST_F(LabelTest, AnyFontSizeAScriptSetsIsDrawnAtMostAtTheLargestSize) {
  Label& label = MakeLabel("Wg", {0, 0, 200, 40}, TextAnchor::kUpperLeft);
  // Sizes where arithmetic in int would overflow or a glyph bitmap would become enormous, unless
  // the size is limited before it is used.
  for (const int size : {std::numeric_limits<int>::max(), 1 << 30, 100000}) {
    SCOPED_TRACE(size);
    label.fontSize = size;
    const std::optional<TextLayout> layout = label.ScreenLayout();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->glyphs.size(), 2u);
    EXPECT_LE(layout->size.y, 2 * Font::kMaxSize);
    EXPECT_GT(label.PreferredSize().x, 0);
  }
}

TEST_F(LabelTest, WithoutTheFontLabelsKeepTheirTextAndOneLineSaysWhy) {
  // Three failed lookups over two styles must leave a single log line, so the failure is reported
  // once for the library and not once for each call or style.
  FontLibrary missing("/no/such/fonts");
  EXPECT_EQ(missing.Get(FontStyle::kRegular), nullptr);
  EXPECT_EQ(missing.Get(FontStyle::kBold), nullptr);
  EXPECT_EQ(missing.Get(FontStyle::kRegular), nullptr);
  // The fixture clears the log when it is constructed, so a line found here comes from this test.
  const std::vector<std::string> lines = ErrorLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("/no/such/fonts/DejaVuSans.ttf"), std::string::npos);
  EXPECT_FALSE(Font::Load("/no/such/fonts/DejaVuSans.ttf"));
}

TEST_F(LabelTest, TheDrawListHoldsImagesThenTheirTextBackToFront) {
  UiImage& back = MakeImage("Back", {10, 10, 300, 60});
  back.color = {0, 0, 1, 1};
  back.cornerRadius = 8;
  Label& label = back.object().AddComponent<Label>();
  label.text = "Play";
  label.fontSize = 30;
  label.color = {1, 1, 0, 1};
  // Fully transparent, so it must add no quad to the count checked below.
  MakeImage("Hidden", {10, 10, 10, 10}).color = Color::Clear();
  Step();
  const UiDrawList list = BuildUiDrawList(scene());
  EXPECT_EQ(list.screen_width, 1280);
  EXPECT_EQ(list.screen_height, 720);
  ASSERT_EQ(list.quads.size(), 5u);  // the image and four glyphs; nothing for a clear image
  EXPECT_EQ(list.quads[0].box, (UiBox{10, 10, 300, 60}));
  EXPECT_EQ(list.quads[0].color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(list.quads[0].corner_radius, 8);
  EXPECT_EQ(list.quads[0].texture, nullptr);
  const UiTextureRef atlas = SharedGlyphAtlas().texture();
  // Starts at 1 because quad 0 is the image, which has no texture. The glyph quads share the one
  // atlas texture and each covers a region of it that is not empty.
  for (std::size_t i = 1; i < list.quads.size(); ++i) {
    const UiQuad& glyph = list.quads[i];
    EXPECT_EQ(glyph.texture, atlas);
    EXPECT_EQ(glyph.color, (Color{1, 1, 0, 1}));
    EXPECT_LT(glyph.u0, glyph.u1);
    EXPECT_LT(glyph.v0, glyph.v1);
  }
  // The atlas holds the glyphs' coverage in alpha: some of it is drawn.
  const bool inked = std::any_of(atlas->pixels.begin(), atlas->pixels.end(),
                                 [](std::uint8_t byte) { return byte != 0 && byte != 255; });
  // Looks for bytes strictly between 0 and 255, which come from the smoothed edges of glyphs. An
  // atlas that was blank or filled solid would have none.
  EXPECT_TRUE(inked);
}

TEST(TextDecodingTest, Utf8BecomesCodePointsAndBrokenBytesAReplacement) {
  struct Case {
    const char* name;
    std::string text;
    std::u32string expected;
  };
  // In the second case C3 A9 carries the bits 3 and 0x29, and 3 * 64 + 0x29 is 0xE9. The stray
  // byte's literal is split in two because a hex escape would otherwise take the following b as
  // another digit. A sequence cut short gives one replacement for each leftover byte, here two.
  const Case cases[] = {
      {"plain", "Vork", U"Vork"},
      {"two and three bytes", "\xC3\xA9\xE2\x86\x92", U"\u00E9\u2192"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a stray continuation byte",
       "a\x80"
       "b",
       U"a\uFFFDb"},
      {"cut short at the end", "a\xE2\x86", U"a\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeUtf8(c.text), c.expected);
  }
}

TEST(GlyphAtlasTest, AFullAtlasStartsAfreshAtTheNextFrame) {
  const Font* font = GameFonts().Get(FontStyle::kRegular);
  ASSERT_NE(font, nullptr);
  // Small enough that a few sizes of one letter fill it.
  GlyphAtlas atlas(64);
  const int glyph = font->GlyphOf(U'W');
  int baked = 0;
  // Bakes growing sizes until one is refused. With three baked, sizes 10 to 12 succeeded and 13
  // failed, so 11 + baked below is 14, a size not tried before.
  for (int size = 10; size < 60 && atlas.Find(*font, glyph, size); ++size) ++baked;
  ASSERT_GT(baked, 0);
  // Kept for comparison: the version has to rise when the atlas is emptied, as this is how a user
  // of the texture can tell that its pixels changed.
  const std::uint64_t version = atlas.texture()->version;
  EXPECT_FALSE(atlas.Find(*font, glyph, 11 + baked));  // nothing more this frame
  EXPECT_TRUE(atlas.Find(*font, glyph, 10));           // what is baked stays
  // Emptying waits for a new frame, since quads already built in the current one still point at
  // regions of the old atlas.
  atlas.BeginFrame();
  EXPECT_EQ(atlas.glyph_count(), 0u);
  EXPECT_GT(atlas.texture()->version, version);
  EXPECT_TRUE(atlas.Find(*font, glyph, 11 + baked));
}

}  // namespace
}  // namespace vork::ui_test
