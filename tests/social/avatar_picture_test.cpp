// The stand-in's profile pictures decode as the game's picture loader decodes downloads:
// a disc of the id's colour on a clear square, white initials in the middle, and the same
// bytes for the same id, a different colour for most others.
#include "server/social/avatar_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "engine/render/texture.h"
#include "engine/sdl/png_io.h"

namespace server::social {
namespace {

std::array<std::uint8_t, 4> PixelAt(const engine::Texture& image, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * image.width() + x) * 4;
  const auto& p = image.pixels();
  return {p[at], p[at + 1], p[at + 2], p[at + 3]};
}

TEST(AvatarPicture, DecodesAsADiscWithInitialsTheSameForTheSameId) {
  const std::string png = AvatarPng("100000000000001", InitialsOf("ana", "Lee"), 100);
  engine::TexturePtr image = engine::png::Decode(png, "avatar");
  ASSERT_NE(image, nullptr) << "not a PNG the game can read";
  EXPECT_EQ(image->width(), 100);
  EXPECT_EQ(image->height(), 100);
  EXPECT_EQ(PixelAt(*image, 0, 0)[3], 0) << "the corners are clear";
  const auto rim = PixelAt(*image, 50, 8);  // on the disc, above the letters
  EXPECT_EQ(rim[3], 255);
  EXPECT_FALSE(rim[0] == 255 && rim[1] == 255 && rim[2] == 255);
  int white = 0;
  for (int x = 20; x < 80; ++x) {
    const auto p = PixelAt(*image, x, 50);
    white += p[0] == 255 && p[1] == 255 && p[2] == 255;
  }
  EXPECT_GT(white, 4) << "the initials cross the middle row";
  EXPECT_EQ(AvatarPng("100000000000001", "AL", 100), png);

  std::set<std::string> colours;
  for (int i = 1; i <= 8; ++i) {
    engine::TexturePtr other =
        engine::png::Decode(AvatarPng("10000000000000" + std::to_string(i), "", 64), "avatar");
    ASSERT_NE(other, nullptr);
    const auto p = PixelAt(*other, 32, 32);
    colours.insert(std::string(p.begin(), p.begin() + 3));
  }
  EXPECT_GE(colours.size(), 4u);
}

TEST(AvatarPicture, InitialsTakeTheFirstLetterOfEachNameOrAQuestionMark) {
  EXPECT_EQ(InitialsOf("Ana", "Lee"), "AL");
  EXPECT_EQ(InitialsOf(" bo", "kim"), "BK");
  EXPECT_EQ(InitialsOf("Øyvind", ""), "??");
}

}  // namespace
}  // namespace server::social
