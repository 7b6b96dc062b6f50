/*
 * Checks the decoded size of base64 text: three bytes for each group of four characters, less one
 * per padding sign, and no size for malformed text.
 */
#include "engine/base64_text.h"

#include <gtest/gtest.h>

namespace engine::base64 {
namespace {

TEST(Base64Text, DecodedSizeCountsThePaddingOutAndRefusesBrokenForms) {
  // Eight characters with two padding signs give 2 * 3 - 2 = 4.
  const std::pair<const char*, std::optional<std::size_t>> cases[] = {
      {"", 0},
      {"AAAA", 3},
      {"AAA=", 2},
      {"AA==", 1},
      {"AAAAAA==", 4},
      {"A===", std::nullopt},
      {"AAA", std::nullopt},
      {"A=AA", std::nullopt},
      {"AA=A", std::nullopt},
      {"AAAA=", std::nullopt},
      {"AA\nA", std::nullopt},
      {"AA.A", std::nullopt},
  };
  for (const auto& [text, size] : cases) EXPECT_EQ(DecodedSize(text), size) << text;
}

}  // namespace
}  // namespace engine::base64
