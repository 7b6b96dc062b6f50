#include "shot/trajectory_sweep.h"

#include <gtest/gtest.h>

#include <cmath>

namespace shot {
namespace {

// Striker of radius 0.3 against discs of radius 0.2: centres touch 0.5 apart.
TEST(SweepDisc, ContactsMatchHandComputedCentres) {
  const struct {
    const char* name;
    engine::Vec3 from;
    engine::Vec2 direction;
    engine::Vec3 disc;
    bool hit;
    float x, z, distance;
  } cases[] = {
      // Head on along +x: touching 0.5 short of the centre.
      {"head on", {0, 0, 0}, {1, 0}, {2, 0, 0}, true, 1.5f, 0.0f, 1.5f},
      // Off the line by 0.3: back from the foot (2, 0) by sqrt(0.25 - 0.09) = 0.4.
      {"glancing", {0, 0, 0}, {1, 0}, {2, 0, 0.3f}, true, 1.6f, 0.0f, 1.6f},
      // A direction that is not a unit vector gives the same contact.
      {"long direction", {0, 0, 0}, {0, 4}, {0.3f, 0, 2}, true, 0.0f, 1.6f, 1.6f},
      // Diagonal from an offset start: foot at (2, 2), e = 0, back by 0.5 along the path.
      {"diagonal",
       {1, 0, 1},
       {1, 1},
       {2, 0, 2},
       true,
       2.0f - 0.5f / std::sqrt(2.0f),
       2.0f - 0.5f / std::sqrt(2.0f),
       std::sqrt(2.0f) - 0.5f},
      // Grazing: exactly 0.5 off the line still touches, at the foot itself.
      {"grazing", {0, 0, 0}, {1, 0}, {2, 0, 0.5f}, true, 2.0f, 0.0f, 2.0f},
      {"too far aside", {0, 0, 0}, {1, 0}, {2, 0, 0.51f}, false, 0, 0, -1},
      {"behind", {0, 0, 0}, {1, 0}, {-2, 0, 0}, false, 0, 0, -1},
      {"no direction", {0, 0, 0}, {0, 0}, {2, 0, 0}, false, 0, 0, -1},
  };
  for (const auto& c : cases) {
    const DiscCollisionTrajectoryData h = SweepDisc(c.from, c.direction, 0.3f, c.disc, 0.2f);
    EXPECT_FALSE(h.isBoundary) << c.name;
    if (!c.hit) {
      EXPECT_EQ(h.distance, kDiscMissDistance) << c.name;
      continue;
    }
    EXPECT_NEAR(h.x, c.x, 1e-5f) << c.name;
    EXPECT_NEAR(h.y, c.z, 1e-5f) << c.name;
    EXPECT_NEAR(h.distance, c.distance, 1e-5f) << c.name;
    // The contact really is a touch.
    EXPECT_NEAR(std::hypot(c.disc.x - h.x, c.disc.z - h.y), 0.5f, 1e-5f) << c.name;
  }
}

TEST(InnerFace, IsTheSideThatLooksAtTheBoardWhicheverWayTheWallIsTurned) {
  const engine::Vec3 centre(0.0f);
  // A wall 1 thick and 10 long whose centre is 5.5 from the board's centre: the inner
  // face runs 5 from the centre, whatever the authored yaw (0 or 180 across x, 90 or 270
  // across z).
  const struct {
    engine::Vec3 wall;
    float yaw;
    bool alongZ;  // the face is a line of constant x
    float at;
  } walls[] = {{{5.5f, 0, 0}, 0.0f, true, 5.0f},     {{-5.5f, 0, 0}, 0.0f, true, -5.0f},
               {{-5.5f, 0, 0}, 180.0f, true, -5.0f}, {{0, 0, 5.5f}, 90.0f, false, 5.0f},
               {{0, 0, 5.5f}, 270.0f, false, 5.0f},  {{0, 0, -5.5f}, 90.0f, false, -5.0f}};
  for (const auto& w : walls) {
    const WallFace f = InnerFace(w.wall, 5.0f, 0.5f, w.yaw, centre);
    const float a = w.alongZ ? f.a.x : f.a.y;
    const float b = w.alongZ ? f.b.x : f.b.y;
    EXPECT_NEAR(a, w.at, 1e-5f) << w.wall.x << "," << w.wall.z << " yaw " << w.yaw;
    EXPECT_NEAR(b, w.at, 1e-5f) << w.wall.x << "," << w.wall.z << " yaw " << w.yaw;
    // Both ends span the wall's length.
    const float span = w.alongZ ? std::fabs(f.a.y - f.b.y) : std::fabs(f.a.x - f.b.x);
    EXPECT_NEAR(span, 10.0f, 1e-4f);
  }
}

TEST(SweepWall, StopsOneRadiusShortOfTheFaceWithTheSquaredDistance) {
  const WallFace right{{5.0f, -5.0f}, {5.0f, 5.0f}};
  const struct {
    const char* name;
    engine::Vec3 from;
    engine::Vec2 direction;
    bool hit;
    float x, z, squared;
  } cases[] = {
      {"straight", {1, 0, 0}, {1, 0}, true, 4.7f, 0.0f, 3.7f * 3.7f},
      // At 45 degrees the face is met at (5, 4); one radius back along the path.
      {"slanted",
       {1, 0, 0},
       {1, 1},
       true,
       5.0f - 0.3f / std::sqrt(2.0f),
       4.0f - 0.3f / std::sqrt(2.0f),
       0.0f},
      // The face's line is infinite: a hit past the wall's end still counts.
      {"past the end",
       {1, 0, 0},
       {1, 3},
       true,
       5.0f - 0.3f / std::sqrt(10.0f),
       12.0f - 0.9f / std::sqrt(10.0f),
       0.0f},
      {"behind", {1, 0, 0}, {-1, 0}, false, 0, 0, 0},
      {"parallel", {1, 0, 0}, {0, 1}, false, 0, 0, 0},
      {"no direction", {1, 0, 0}, {0, 0}, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const DiscCollisionTrajectoryData h = SweepWall(c.from, c.direction, 0.3f, right);
    EXPECT_TRUE(h.isBoundary) << c.name;
    EXPECT_EQ(h.disc, nullptr) << c.name;
    if (!c.hit) {
      EXPECT_EQ(h.distance, kWallMissDistance) << c.name;
      continue;
    }
    EXPECT_NEAR(h.x, c.x, 1e-4f) << c.name;
    EXPECT_NEAR(h.y, c.z, 1e-4f) << c.name;
    const float squared = (h.x - c.from.x) * (h.x - c.from.x) + (h.y - c.from.z) * (h.y - c.from.z);
    EXPECT_NEAR(h.distance, squared, 1e-3f) << c.name;
    if (c.squared > 0.0f) {
      EXPECT_NEAR(h.distance, c.squared, 1e-3f) << c.name;
    }
  }
}

}  // namespace
}  // namespace shot
