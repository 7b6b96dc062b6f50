// The pieces' painted faces where they must stand out: the red queen on the red centre star
// and a dark piece's icon on a dark panel each carry a pale rim; the men keep their plain
// edge.
#include "engine/render/disc_texture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Pixel {
  int r, g, b, a;
  int Luma() const { return (r * 3 + g * 6 + b) / 10; }
};

// The pixel `fraction` of the radius right of the centre.
Pixel Along(const Texture& t, float fraction) {
  const int half = t.width() / 2;
  const int x = half + static_cast<int>(fraction * static_cast<float>(half));
  const auto& p = t.pixels();
  const std::size_t i = (static_cast<std::size_t>(half) * static_cast<std::size_t>(t.width()) +
                         static_cast<std::size_t>(x)) *
                        4;
  return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

TEST(PieceTextures, TheQueenAloneHasAPaleRimAroundHerRedFace) {
  const TexturePtr queen = MakePieceTexture(PieceLook::Queen, 128);
  ASSERT_TRUE(queen);
  EXPECT_GT(Along(*queen, 0.9f).Luma(), 200);  // the rim
  const Pixel face = Along(*queen, 0.6f);
  EXPECT_GT(face.r, 2 * face.g);  // still red inside it
  for (PieceLook man : {PieceLook::White, PieceLook::Black}) {
    const TexturePtr t = MakePieceTexture(man, 128);
    EXPECT_NEAR(Along(*t, 0.9f).Luma(), Along(*t, 0.6f).Luma(), 40) << static_cast<int>(man);
  }
}

TEST(PieceTextures, AnIconOutlinesItsPieceInAPaleRing) {
  for (PieceLook look : {PieceLook::Black, PieceLook::White}) {
    SCOPED_TRACE(static_cast<int>(look));
    const TexturePtr icon = MakePieceIconTexture(look, 96);
    ASSERT_TRUE(icon);
    const Pixel ring = Along(*icon, 0.93f);
    EXPECT_GT(ring.Luma(), 190);
    EXPECT_GT(ring.a, 200);
    EXPECT_EQ(icon->pixels()[3], 0);  // the corners stay clear
  }
  EXPECT_LT(Along(*MakePieceIconTexture(PieceLook::Black, 96), 0.3f).Luma(),
            80);  // a black face inside
}

}  // namespace
}  // namespace engine
