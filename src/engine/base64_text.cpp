/*
 * Judges the text by its length and characters alone, and computes the size without decoding
 * anything.
 */
#include "engine/base64_text.h"

namespace engine::base64 {
namespace {

bool InAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

std::optional<std::size_t> DecodedSize(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  std::string_view body = text.substr(0, text.size() - padding);
  for (char c : body) {
    if (!InAlphabet(c)) return std::nullopt;  // also a third "=" or one inside the text
  }
  // Each "=" takes one byte off the last group's three: "QUI=" gives 4 / 4 * 3 - 1 = 2.
  return text.size() / 4 * 3 - padding;
}

}  // namespace engine::base64
