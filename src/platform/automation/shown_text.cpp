#include "platform/automation/shown_text.h"

#include <algorithm>
#include <cstdint>

namespace vork {
namespace {

bool Continuation(std::string_view text, std::size_t at) {
  return at < text.size() && (static_cast<std::uint8_t>(text[at]) & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at `at` that is not a control character, or 0.
std::size_t PrintableCharacter(std::string_view text, std::size_t at) {
  const std::uint8_t lead = static_cast<std::uint8_t>(text[at]);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    if (lead == 0xC2) low = 0xA0;  // U+0080 to U+009F are control characters
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (at + 1 >= text.size()) return 0;
  const std::uint8_t second = static_cast<std::uint8_t>(text[at + 1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!Continuation(text, at + i)) return 0;
  }
  return length;
}

void AppendEscaped(std::string& out, char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  if (byte == '\t') {
    out += "\\t";
  } else if (byte == '\n') {
    out += "\\n";
  } else if (byte == '\r') {
    out += "\\r";
  } else {
    const std::uint8_t value = static_cast<std::uint8_t>(byte);
    out += "\\x";
    out += kHex[value >> 4];
    out += kHex[value & 0xF];
  }
}

// The shown form of as much of `text` as fits in `limit` bytes of it; `whole` tells whether
// that was all of it.
std::string ShownPart(std::string_view text, std::size_t limit, bool& whole) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = PrintableCharacter(text, at);
    if (at + std::max<std::size_t>(length, 1) > limit) break;
    if (length == 0) {
      AppendEscaped(out, text[at]);
      ++at;
    } else {
      out.append(text, at, length);
      at += length;
    }
  }
  whole = at == text.size();
  return out;
}

std::string Length(std::string_view text) {
  return " (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

std::string ShownText(std::string_view text, std::size_t limit) {
  bool whole = true;
  std::string shown = ShownPart(text, limit, whole);
  return whole ? shown : shown + "…" + Length(text);
}

std::string Quoted(std::string_view text, std::size_t limit) {
  bool whole = true;
  std::string shown = ShownPart(text, limit, whole);
  return whole ? "\"" + shown + "\"" : "\"" + shown + "…\"" + Length(text);
}

}  // namespace vork
