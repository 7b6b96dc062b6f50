/*
 * Turns colour text into a Color: text without a leading '#' is looked up in a fixed name table,
 * the rest is parsed as hexadecimal channels. Input that fits neither form gives nullopt, never a
 * partly filled colour.
 */
#include "engine/html_color.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {
namespace {

// Returns 0 to 15, or -1 for any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour names that catalogues use, with their usual values.
constexpr std::array<std::pair<std::string_view, std::array<int, 4>>, 17> kNames = {{
    {"black", {0, 0, 0, 255}},        {"white", {255, 255, 255, 255}},
    {"red", {255, 0, 0, 255}},        {"green", {0, 128, 0, 255}},
    {"blue", {0, 0, 255, 255}},       {"yellow", {255, 255, 0, 255}},
    {"cyan", {0, 255, 255, 255}},     {"magenta", {255, 0, 255, 255}},
    {"gray", {128, 128, 128, 255}},   {"grey", {128, 128, 128, 255}},
    {"orange", {255, 165, 0, 255}},   {"purple", {128, 0, 128, 255}},
    {"lime", {0, 255, 0, 255}},       {"navy", {0, 0, 128, 255}},
    {"maroon", {128, 0, 0, 255}},     {"olive", {128, 128, 0, 255}},
    {"clear", {0, 0, 0, 0}},
}};

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() != '#') {
    std::string lower;
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char c : text) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const auto& [name, rgba] : kNames) {
      if (name == lower) return Color::Rgba8(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    return std::nullopt;
  }
  const std::string_view digits = text.substr(1);
  const std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  // Alpha starts at 255, so the forms with three or six digits come out opaque.
  std::array<int, 4> channel = {0, 0, 0, 255};
  // Digits per channel. "80FF0040" has n = 8 and per = 2, so four passes give 128, 255, 0 and 64;
  // "F80" has per = 1 and fills three channels.
  const std::size_t per = n <= 4 ? 1 : 2;
  for (std::size_t i = 0; i < n / per; ++i) {
    int value = 0;
    for (std::size_t k = 0; k < per; ++k) {
      const int d = HexDigit(digits[i * per + k]);
      if (d < 0) return std::nullopt;
      value = value * 16 + d;
    }
    // A single digit stands for itself twice: "#F80" is "#FF8800".
    channel[i] = per == 1 ? value * 17 : value;
  }
  return Color::Rgba8(channel[0], channel[1], channel[2], channel[3]);
}

}  // namespace engine
