/*
 * Decodes UTF-8 into code points, splits these into lines and turns each line into glyph boxes on
 * whole pixels, y up. MeasureText and LayOutText share the same path: decode, wrap the result in a
 * LineBreaker, take index ranges from BreakAll and the height from BlockHeight. A block measured
 * at some width therefore breaks into the same lines when laid out at that width. The ranges index
 * the decoded string, which must stay alive and unchanged while they are in use.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/font.h"

namespace vork {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr float kFitTolerance = 0.01f;  // (pixels) float noise in summed advances

struct Line {
  std::size_t begin = 0, end = 0;  // code points [begin, end)
  float width = 0;                 // (pixels) trailing blanks left out
};

// Length of a UTF-8 sequence from its lead byte, 0 for a byte that cannot lead.
int SequenceLength(unsigned char lead) {
  // Looks at the leading bits: 0xC3 shifted right by 5 leaves 6, so it leads two bytes. A
  // continuation byte such as 0xA9 matches no test and gives 0.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

// Holds the font and text by reference, so both must outlive the breaker.
class LineBreaker {
 public:
  LineBreaker(const Font& font, const std::u32string& text, const TextStyle& style)
      : font_(font), text_(text), size_(style.size) {}

  // Yields at least one line: empty text gives one empty line, and "a\n" gives two, the second
  // empty. The newline itself belongs to no line.
  std::vector<Line> Break(float wrap_width) const {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (true) {
      std::size_t end = text_.find(U'\n', begin);
      if (end == std::u32string::npos) end = text_.size();
      BreakParagraph(begin, end, wrap_width, lines);
      if (end == text_.size()) break;
      begin = end + 1;
    }
    return lines;
  }

  // Trailing blanks are dropped so that they do not push centred or right-aligned text to the
  // left.
  float Width(std::size_t begin, std::size_t end) const {
    while (end > begin && IsBlank(text_[end - 1])) --end;
    float pen = 0;
    int previous = -1;
    for (std::size_t i = begin; i < end; ++i) pen += Step(previous, text_[i]);
    return pen;
  }

  // The pen's move for one code point after `previous` (kerning included); updates previous.
  float Step(int& previous, char32_t code_point) const {
    const int glyph = font_.GlyphOf(code_point);
    float move = font_.Advance(glyph, size_);
    if (previous >= 0) move += font_.Kerning(previous, glyph, size_);
    previous = glyph;
    return move;
  }

  static bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r'; }

 private:
  // Blanks at a wrap are skipped, while those opening the paragraph stay as an indent. A cut
  // always lands on a blank, so the skip moves forward by at least one and the loop ends.
  void BreakParagraph(std::size_t begin, std::size_t end, float wrap_width,
                      std::vector<Line>& lines) const {
    std::size_t line_begin = begin;
    while (true) {
      const std::size_t cut = FindCut(line_begin, end, wrap_width);
      if (cut == end) {
        lines.push_back({line_begin, end, Width(line_begin, end)});
        return;
      }
      lines.push_back({line_begin, cut, Width(line_begin, cut)});
      line_begin = cut;
      while (line_begin < end && IsBlank(text_[line_begin])) ++line_begin;
    }
  }

  // Where the line from `begin` must end: `end`, or the last blank before the first word that
  // would cross the width.
  std::size_t FindCut(std::size_t begin, std::size_t end, float wrap_width) const {
    float pen = 0;
    int previous = -1;
    std::size_t last_blank = std::u32string::npos;
    for (std::size_t i = begin; i < end; ++i) {
      const char32_t c = text_[i];
      pen += Step(previous, c);
      if (IsBlank(c)) {
        last_blank = i;
        continue;
      }
      // Tested on non-blank characters only, so blanks may hang past the edge. With advances of
      // 10, no kerning and a width of 55, "aa bb cc" reaches 70 at the first c and is cut at index
      // 5, leaving "aa bb" with a width of 50. Without an earlier blank the word runs on whole.
      if (pen > wrap_width + kFitTolerance && last_blank != std::u32string::npos) {
        return last_blank;
      }
    }
    return end;
  }

  const Font& font_;
  const std::u32string& text_;
  float size_;
};

float LineHeight(const Font& font, const TextStyle& style) {
  return (font.Ascent(style.size) - font.Descent(style.size) + font.LineGap(style.size)) *
         style.line_spacing;
}

// The first line counts without gap or spacing; each further one adds a full LineHeight. Ascent
// 12, descent -3, gap 1 and spacing 2 give 15 + 2 * 32 = 79 for three lines.
float BlockHeight(const Font& font, const TextStyle& style, std::size_t lines) {
  if (lines == 0) return 0;
  const float first = font.Ascent(style.size) - font.Descent(style.size);
  return first + LineHeight(font, style) * static_cast<float>(lines - 1);
}

// Column and Row depend on the order of TextAnchor, three to a row: kMiddleRight is 5, so column 2
// and row 1.
int Column(TextAnchor anchor) {
  return static_cast<int>(anchor) % 3;
}  // 0 left .. 2 right
int Row(TextAnchor anchor) {
  return static_cast<int>(anchor) / 3;
}  // 0 upper .. 2 lower

std::vector<Line> BreakAll(const LineBreaker& breaker, const TextStyle& style, float width) {
  // An infinite width leaves only newlines to break at; an area without width is treated as
  // unwrapped instead of putting each word on its own line.
  const float wrap_width = style.wrap && width > 0 ? width : std::numeric_limits<float>::infinity();
  return breaker.Break(wrap_width);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string decoded;
  decoded.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int length = SequenceLength(lead);
    if (length == 0 || i + length > text.size()) {
      decoded.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits, five for a length of 2. The bytes C3 A9 give 3,
    // then 3 * 64 + 41 = 233, which is U+00E9.
    char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next & 0xC0) == 0x80;
      code_point = (code_point << 6) | (next & 0x3F);
    }
    // Only the lead byte is given up, so that readable text after it survives: E2 41 42 becomes
    // U+FFFD, A, B.
    if (!valid || code_point > 0x10FFFF) {
      decoded.push_back(kReplacement);
      ++i;
      continue;
    }
    decoded.push_back(code_point);
    i += length;
  }
  return decoded;
}

UiVector MeasureText(const Font& font, std::string_view text, const TextStyle& style,
                     float wrap_width) {
  const std::u32string decoded = DecodeUtf8(text);
  const LineBreaker breaker(font, decoded, style);
  const std::vector<Line> lines = BreakAll(breaker, style, wrap_width);
  float widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  return {widest, BlockHeight(font, style, lines.size())};
}

TextLayout LayOutText(const Font& font, std::string_view text, const TextStyle& style, UiBox area) {
  const std::u32string decoded = DecodeUtf8(text);
  const LineBreaker breaker(font, decoded, style);
  const std::vector<Line> lines = BreakAll(breaker, style, area.width);
  TextLayout layout;
  layout.lines = static_cast<int>(lines.size());
  const float block = BlockHeight(font, style, lines.size());
  const int row = Row(style.alignment);
  // The top edge of the block, as lines are placed downwards from it. For an area at y 0 with
  // height 100 and a block of 40 it is 100, 70 or 40.
  const float block_top = row == 0   ? area.top()
                          : row == 1 ? area.centre().y + block * 0.5f
                                     : area.y + block;
  const float ascent = font.Ascent(style.size);
  const float line_height = LineHeight(font, style);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    layout.size.x = std::max(layout.size.x, line.width);
    const float baseline = std::round(block_top - ascent - line_height * static_cast<float>(n));
    const int column = Column(style.alignment);
    float pen = column == 0   ? area.x
                : column == 1 ? area.x + (area.width - line.width) * 0.5f
                              : area.right() - line.width;
    // Only the start is rounded here. The pen then adds up unrounded advances and each glyph
    // rounds its own position, so rounding errors do not build up along the line.
    pen = std::round(pen);
    int previous = -1;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const int glyph = font.GlyphOf(decoded[i]);
      if (previous >= 0) pen += font.Kerning(previous, glyph, style.size);
      previous = glyph;
      const Font::GlyphBox box = font.BoxOf(glyph, style.size);
      if (!box.empty() && !LineBreaker::IsBlank(decoded[i])) {
        const float left = std::round(pen) + static_cast<float>(box.x0);
        // The glyph box counts y downwards from the baseline, so y1 is its lower edge: baseline 50
        // and y1 2 put the bottom at 48.
        const float bottom = baseline - static_cast<float>(box.y1);
        layout.glyphs.push_back({glyph,
                                 {left, bottom, static_cast<float>(box.x1 - box.x0),
                                  static_cast<float>(box.y1 - box.y0)}});
      }
      pen += font.Advance(glyph, style.size);
    }
  }
  layout.size.y = block;
  return layout;
}

}  // namespace vork
