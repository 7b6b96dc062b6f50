// Where returned discs land: exactly on the centre when it is free, the nearest free spot
// around a crowded centre, and never off the surface or in a pocket's mouth when the
// centre's diagonal is crowded up to the corner. A small hand-built board (10 x 10, discs
// of radius 0.3, pockets of radius 0.6 in the corners) keeps the crowds small.
#include "match/disc_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/physics_test_world.h"

namespace match {
namespace {

using physics::DiscPhysicsObjectScript;
using physics::DiscType;
using physics::testing::TestWorld;

constexpr float kR = 0.3f;
constexpr float kPocket = 0.6f;
constexpr float kCorner = 4.7f;

class Placement : public ::testing::Test {
 protected:
  Placement() {
    for (float x : {-kCorner, kCorner}) {
      for (float z : {-kCorner, kCorner}) t.AddPocket(x, z, kPocket);
    }
    returned = &t.Add(DiscType::White, 0.0f, 0.0f, kR);
    returned->SetIsPotted(true);
    t.Start();
  }
  void Body(float x, float z) { t.Add(DiscType::Black, x, z, kR).SetIsEnabled(true); }
  ReturnSpot Find() const {
    return FindReturnSpot(*t.world, *returned, physics::FixVector3(engine::Vec3(0.0f)));
  }

  /// On the surface by its radius, clear of every pocket's mouth and of every body.
  void ExpectSound(const ReturnSpot& spot) const {
    const engine::Vec3 p = spot.position.ToVector3();
    EXPECT_TRUE(spot.free);
    EXPECT_LE(std::abs(p.x), 5.0f - kR);
    EXPECT_LE(std::abs(p.z), 5.0f - kR);
    for (const DiscPhysicsObjectScript* pocket : t.world->Pockets) {
      EXPECT_GE(glm::length(pocket->Position().ToVector3() - p), kPocket + kR);
    }
    for (const DiscPhysicsObjectScript* d : t.world->Discs) {
      if (d == returned) continue;
      EXPECT_GE(glm::length(d->Position().ToVector3() - p), 2.0f * kR - 1e-5f);
    }
  }

  TestWorld t;
  DiscPhysicsObjectScript* returned = nullptr;
};

TEST_F(Placement, AFreeCentreTakesTheDiscExactly) {
  Body(2.0f, 2.0f);
  const ReturnSpot spot = Find();
  EXPECT_TRUE(spot.free);
  EXPECT_EQ(spot.position, physics::FixVector3(engine::Vec3(0.0f)));
}

TEST_F(Placement, ACrowdedCentreGivesTheFirstFreeSpotAroundIt) {
  Body(0.0f, 0.0f);  // the centre and the first diagonal spot are taken
  Body(kR, kR);
  const ReturnSpot spot = Find();
  ExpectSound(spot);
  // Every spot one radius around the two bodies is too close to one of them: the walk
  // moves two radii along the diagonal, whose first neighbour is free.
  const physics::Fixed r = returned->Radius();
  const physics::Fixed three = r + r + r;
  EXPECT_EQ(spot.position, physics::FixVector3(three, physics::Fixed::Zero, three));
}

TEST_F(Placement, ADiagonalCrowdedToTheCornerNeverPushesTheDiscOffTheSurface) {
  // Bodies every radius along the diagonal block the whole walk, up to the pocket.
  for (float k = 0.0f; k * kR < kCorner; k += 1.0f) Body(k * kR, k * kR);
  const ReturnSpot spot = Find();
  ExpectSound(spot);
  // The nearest free spot beside the crowded line, not somewhere far along it.
  EXPECT_LT(glm::length(spot.position.ToVector3()), 4.0f * kR);
}

TEST_F(Placement, AFullSurfaceFallsBackToTheCentreAndSaysSo) {
  for (float x = -4.8f; x <= 4.8f; x += kR) {
    for (float z = -4.8f; z <= 4.8f; z += kR) Body(x, z);
  }
  const ReturnSpot spot = Find();
  EXPECT_FALSE(spot.free);
  EXPECT_EQ(spot.position, physics::FixVector3(engine::Vec3(0.0f)));
}

TEST_F(Placement, PocketedAndOutOfPlayBodiesAndTheStrikerDoNotBlock) {
  t.Add(DiscType::Black, 0.0f, 0.0f, kR).SetIsPotted(true);
  t.Add(DiscType::Striker, 0.1f, 0.0f, kR);
  t.Add(DiscType::Black, 0.0f, 0.1f, kR).SetIsEnabled(false);
  EXPECT_EQ(Find().position, physics::FixVector3(engine::Vec3(0.0f)));
}

}  // namespace
}  // namespace match
