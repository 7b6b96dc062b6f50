#include "online/crypto/utf8_text.h"

#include <cstdint>

namespace online::utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One decoded sequence: its code point (U+FFFD when ill-formed) and how many bytes it took.
struct Sequence {
  char32_t codePoint;
  std::size_t length;
  bool wellFormed;
};

// The sequence at `at`, after the table of well-formed byte sequences of the Unicode
// standard: the lead byte fixes the length and the range of the second byte (which keeps
// out overlong forms, surrogates and values above U+10FFFF); later bytes are 80..BF. An
// ill-formed sequence ends before the first byte that does not fit, so that byte starts
// the next sequence.
Sequence Next(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // range of the second byte
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return {kReplacement, 1, false};  // a continuation byte, C0, C1 or F5..FF
  }
  std::size_t taken = 1;
  for (; taken < length && at + taken < text.size(); ++taken) {
    const std::uint8_t next = byte(at + taken);
    const bool fits = taken == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
    if (!fits) break;
    value = (value << 6) | (next & 0x3F);
  }
  if (taken < length) return {kReplacement, taken, false};
  return {value, length, true};
}

}  // namespace

std::string Sanitize(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    Sequence s = Next(bytes, at);
    if (s.wellFormed) {
      out.append(bytes.substr(at, s.length));
    } else {
      out.append(kReplacementUtf8);
    }
    at += s.length;
  }
  return out;
}

std::string Decode(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  return Sanitize(bytes);
}

std::vector<char32_t> CodePoints(std::string_view bytes) {
  std::vector<char32_t> points;
  points.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    Sequence s = Next(bytes, at);
    points.push_back(s.codePoint);
    at += s.length;
  }
  return points;
}

}  // namespace online::utf8
