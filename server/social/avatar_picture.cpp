#include "server/social/avatar_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "server/social/png_writer.h"

namespace server::social {
namespace {

// Upper-case letters and '?' in a 5 x 7 grid, one row per byte, bit 4 the leftmost column.
constexpr std::array<std::array<std::uint8_t, 7>, 27> kGlyphs = {{
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},  // B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E},  // C
    {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},  // D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},  // F
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F},  // G
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // H
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},  // I
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},  // J
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11},  // K
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},  // L
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11},  // M
    {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},  // N
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // O
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},  // P
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D},  // Q
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},  // R
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},  // S
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},  // T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // U
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},  // V
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A},  // W
    {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},  // X
    {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04},  // Y
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},  // Z
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04},  // ?
}};

// Deep, saturated colours that white letters read well on.
constexpr std::array<std::array<std::uint8_t, 3>, 8> kPalette = {{
    {0xC0, 0x39, 0x2B},  // brick
    {0x27, 0x6F, 0xBF},  // blue
    {0x1E, 0x8C, 0x5A},  // green
    {0x8E, 0x44, 0xAD},  // violet
    {0xD3, 0x7A, 0x12},  // amber
    {0x16, 0x7F, 0x8C},  // teal
    {0xB0, 0x3A, 0x6E},  // raspberry
    {0x5D, 0x4E, 0x9C},  // indigo
}};

// FNV-1a: a fixed, platform-independent hash, so a colour never changes between builds.
std::uint32_t Fnv1a(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

char InitialOf(std::string_view name) {
  for (char c : name) {
    if (c == ' ') continue;
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return c;
    return '?';
  }
  return '?';
}

const std::array<std::uint8_t, 7>& GlyphOf(char c) {
  return c >= 'A' && c <= 'Z' ? kGlyphs[static_cast<std::size_t>(c - 'A')] : kGlyphs[26];
}

}  // namespace

std::string InitialsOf(std::string_view firstName, std::string_view lastName) {
  return {InitialOf(firstName), InitialOf(lastName)};
}

std::string AvatarPng(std::string_view id, std::string_view initials, int pixels) {
  const int n = std::clamp(pixels, 32, 512);
  const auto& colour = kPalette[Fnv1a(id) % kPalette.size()];
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n) * n * 4, 0);
  auto put = [&](int x, int y, std::array<std::uint8_t, 3> c, std::uint8_t alpha) {
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * n + x) * 4];
    p[0] = c[0];
    p[1] = c[1];
    p[2] = c[2];
    p[3] = alpha;
  };
  auto lighter = [](std::array<std::uint8_t, 3> c) {
    for (auto& v : c) v = static_cast<std::uint8_t>(v + (255 - v) / 2);
    return c;
  };

  // The disc and its ring, in integer arithmetic; the edge pixel is half covered.
  const int r2 = n * n;  // (2r)^2 with coordinates doubled, r = n / 2
  const int inner2 = (n * 88 / 100) * (n * 88 / 100);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const int dx = 2 * x + 1 - n, dy = 2 * y + 1 - n;
      const int d2 = dx * dx + dy * dy;
      if (d2 > r2) continue;
      const std::uint8_t alpha = d2 > r2 - 2 * n ? 128 : 255;
      put(x, y, d2 > inner2 ? lighter(colour) : colour, alpha);
    }
  }

  // The initials, centred: two glyphs of 5 x 7 cells with one cell between them.
  const std::size_t count = std::min<std::size_t>(initials.size(), 2);
  if (count > 0) {
    const int cols = static_cast<int>(count) * 6 - 1;
    const int cell = std::max(1, n * 11 / 20 / cols);
    const int left = (n - cols * cell) / 2, top = (n - 7 * cell) / 2;
    const std::array<std::uint8_t, 3> white = {0xFF, 0xFF, 0xFF};
    for (std::size_t g = 0; g < count; ++g) {
      const auto& glyph = GlyphOf(initials[g]);
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          if (!(glyph[static_cast<std::size_t>(row)] & (0x10 >> col))) continue;
          const int x0 = left + (static_cast<int>(g) * 6 + col) * cell, y0 = top + row * cell;
          for (int y = y0; y < y0 + cell; ++y)
            for (int x = x0; x < x0 + cell; ++x) put(x, y, white, 255);
        }
      }
    }
  }
  return EncodePng(rgba, n, n);
}

}  // namespace server::social
