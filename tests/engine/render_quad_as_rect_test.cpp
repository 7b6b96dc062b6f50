// Drawing a triangle pair as a rectangle copy must happen exactly when the copy looks the
// same as the triangles: any doubt keeps the triangles.
#include "engine/sdl/quad_as_rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Corners of a 10 x 20 box at (5, 5): 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
std::vector<Vertex> Box(Vec2 uv0 = Vec2(0), Vec2 uv1 = Vec2(1)) {
  return {{{5, 5}, Color::White(), {uv0.x, uv0.y}},
          {{15, 5}, Color::White(), {uv1.x, uv0.y}},
          {{5, 25}, Color::White(), {uv0.x, uv1.y}},
          {{15, 25}, Color::White(), {uv1.x, uv1.y}}};
}

TEST(QuadAsRect, AcceptsOnlyAnUprightEvenlyColouredPairOnWholeTexels) {
  const std::vector<int> diagonal = {2, 3, 1, 2, 1, 0};  // shares corners 2 and 1
  ScreenRect r;
  ASSERT_TRUE(QuadAsRect(Box(), diagonal, 10, 20, r));
  EXPECT_EQ(r.x, 5);
  EXPECT_EQ(r.w, 10);
  EXPECT_EQ(r.h, 20);
  EXPECT_EQ(r.srcW, 10);
  EXPECT_EQ(r.srcH, 20);

  struct Case {
    const char* why;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
  };
  std::vector<Vertex> tinted = Box();
  tinted[3].color = Color::Red();
  std::vector<Vertex> slanted = Box();
  slanted[1].position.x += 0.5f;
  const Case rejected[] = {
      {"the triangles share a side and overlap", Box(), {0, 1, 2, 0, 1, 3}},
      {"the colour changes across the pair", tinted, diagonal},
      {"the box is not upright", slanted, diagonal},
      {"the texture is mirrored", Box(Vec2(1, 0), Vec2(0, 1)), diagonal},
      {"only part of a texel is shown", Box(Vec2(0.05f, 0), Vec2(1, 1)), diagonal},
      {"an index is out of range", Box(), {2, 3, 1, 2, 1, 7}},
      {"a triangle is degenerate", Box(), {2, 2, 1, 2, 1, 0}},
  };
  for (const Case& k : rejected) EXPECT_FALSE(QuadAsRect(k.vertices, k.indices, 10, 20, r)) << k.why;
  // Without a texture only the shape and colour matter.
  EXPECT_TRUE(QuadAsRect(Box(Vec2(0.05f, 0), Vec2(1, 1)), diagonal, 0, 0, r));
}

TEST(QuadAsRect, ClippingKeepsTheTextureInPlace) {
  // 100 texels drawn 400 pixels wide from x = −150: 4 pixels per texel.
  ScreenRect r{-150, 10, 400, 40, 0, 0, 100, 10, Color::White()};
  ASSERT_TRUE(ClipRect(r, 200, 100));
  // Visible pixels 0..200 are texels 37.5..87.5, widened to whole texels 37..88.
  EXPECT_EQ(r.srcX, 37);
  EXPECT_EQ(r.srcW, 51);
  EXPECT_FLOAT_EQ(r.x, -150 + 37 * 4);
  EXPECT_FLOAT_EQ(r.w, 51 * 4);
  EXPECT_EQ(r.srcY, 0);
  EXPECT_FLOAT_EQ(r.h, 40);
  // Wholly outside: nothing to draw.
  ScreenRect away{300, 10, 50, 50, 0, 0, 5, 5, Color::White()};
  EXPECT_FALSE(ClipRect(away, 200, 100));
  // A plain colour rectangle is cut exactly.
  ScreenRect fill{-10, -10, 50, 50, 0, 0, 0, 0, Color::White()};
  ASSERT_TRUE(ClipRect(fill, 200, 100));
  EXPECT_FLOAT_EQ(fill.x, 0);
  EXPECT_FLOAT_EQ(fill.w, 40);
}

}  // namespace
}  // namespace engine
