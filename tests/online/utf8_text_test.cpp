/*
 * Checks how raw bytes become valid UTF-8 text. Sanitize replaces ill-formed parts with U+FFFD,
 * Decode also drops a leading byte order mark, and CodePoints gives the same reading as a list of
 * code points. Bad input yields replacement characters rather than an error.
 */
#include "online/crypto/utf8_text.h"

#include <gtest/gtest.h>

namespace online::utf8 {
namespace {

constexpr const char* R = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8Text, WellFormedTextPassesUnchangedAtEveryBoundary) {
  const char* texts[] = {
      "",
      "plain ASCII {\"a\":1}",
      "\xC2\x80 \xDF\xBF",                  // U+0080, U+07FF
      "\xE0\xA0\x80 \xED\x9F\xBF",          // U+0800, U+D7FF (last before the surrogates)
      "\xEE\x80\x80 \xEF\xBF\xBF",          // U+E000, U+FFFF
      "\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF",  // U+10000, U+10FFFF
      "Gagné ♛ 日本語 🎯",
  };
  for (const char* text : texts) EXPECT_EQ(Sanitize(text), text);
}

// A part is the longest run that could still begin a character. E2 82 lacks just its last byte and
// becomes one mark, whereas 80 may not follow E0, so E0 80 AF becomes three.
TEST(Utf8Text, EachMaximalIllFormedPartBecomesOneReplacementCharacter) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"lone continuation byte", "a\x80z", std::string("a") + R + "z"},
      {"overlong two bytes", "\xC0\xAF", std::string(R) + R},
      {"overlong three bytes", "\xE0\x80\xAF", std::string(R) + R + R},
      {"surrogate", "\xED\xA0\x80", std::string(R) + R + R},
      {"above U+10FFFF", "\xF4\x90\x80\x80", std::string(R) + R + R + R},
      {"lead bytes that never start a character", "\xF5\xFF", std::string(R) + R},
      {"cut at the end", "ab\xE2\x82", std::string("ab") + R},
      {"cut before ASCII",
       "\xF0\x9F\x8E"
       "x",
       std::string(R) + "x"},
      {"cut before another character", "\xE2\x82\xC3\xA9", std::string(R) + "\xC3\xA9"},
      // The example of the Unicode standard (U+FFFD substitution of maximal subparts).
      {"standard's example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       std::string("a") + R + R + R + "b" + R + "c" + R + R + "d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sanitize(c.bytes), c.text);
    // Cleaning twice must change nothing more, since U+FFFD is itself well-formed.
    EXPECT_EQ(Sanitize(Sanitize(c.bytes)), c.text);
  }
}

TEST(Utf8Text, DecodeDropsOneLeadingByteOrderMark) {
  EXPECT_EQ(Decode("\xEF\xBB\xBF{}"), "{}");
  EXPECT_EQ(Decode("\xEF\xBB\xBF"), "");
  // One mark goes and the second stays as text. A mark that is not at the start is kept as well.
  EXPECT_EQ(Decode("\xEF\xBB\xBF\xEF\xBB\xBF"), "\xEF\xBB\xBF");
  EXPECT_EQ(Decode("{}\xEF\xBB\xBF"), "{}\xEF\xBB\xBF");
  EXPECT_EQ(Decode("\xEF\xBB"), R);  // a cut mark is not a mark
}

TEST(Utf8Text, CodePointsReadIllFormedPartsAsReplacement) {
  EXPECT_EQ(CodePoints("aé€🎯"), (std::vector<char32_t>{'a', 0xE9, 0x20AC, 0x1F3AF}));
  // E2 82 is cut short by "x", which must survive as a character of its own.
  EXPECT_EQ(CodePoints("\xE2\x82x\x80"), (std::vector<char32_t>{0xFFFD, 'x', 0xFFFD}));
}

}  // namespace
}  // namespace online::utf8
