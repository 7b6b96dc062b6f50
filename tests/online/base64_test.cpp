#include "online/crypto/base64.h"

#include <gtest/gtest.h>

#include <random>

#include "online/openssl_tool.h"

namespace online::base64 {
namespace {

Bytes Of(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

TEST(Base64, StandardVectorsBothWays) {
  // The test vectors of RFC 4648.
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [bytes, text] : vectors) {
    EXPECT_EQ(Encode(Of(bytes)), text);
    std::optional<Bytes> decoded = Decode(text);
    ASSERT_TRUE(decoded) << text;
    EXPECT_EQ(*decoded, Of(bytes)) << text;
  }
  EXPECT_EQ(Encode(Bytes{0xFB, 0xFF, 0xBF}), "+/+/");
}

// Long data goes through OpenSSL in slices: the joins must not show.
TEST(Base64, LongDataMatchesTheOpensslToolAndComesBack) {
  std::mt19937 random(5);
  for (std::size_t size : {std::size_t{256}, std::size_t{48 * 1024}, std::size_t{200'001}}) {
    SCOPED_TRACE(size);
    Bytes data(size);
    for (std::uint8_t& b : data) b = static_cast<std::uint8_t>(random());
    const std::string text = Encode(data);
    testing::ToolRun tool =
        testing::RunOpenssl({"base64", "-A"}, std::string(data.begin(), data.end()));
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    EXPECT_EQ(text, tool.out);
    std::optional<Bytes> back = Decode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, data);
  }
}

TEST(Base64, TextThatIsNotWholeBase64IsRefused) {
  const char* refused[] = {
      "Zm9vYg",          // padding left out
      "Zm9vYg=",         // padding cut short
      "Zm9vYg===",       // too much padding
      "Zm9=vYg=",        // padding inside
      "Zm9v-mFy",        // OpenSSL's stream decoder would stop at the dash and report success
      "Zm9v YmFy",       // white space
      "Zm9vYmFy\n",      // a line break
      "Zm9v_mFy",        // the URL-safe alphabet
      "Zm9vYm\xC3\xA9",  // a character outside ASCII
      "====",
  };
  for (const char* text : refused) EXPECT_FALSE(Decode(text)) << text;
}

}  // namespace
}  // namespace online::base64
