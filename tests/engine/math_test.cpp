// The frame conventions: left-handed, Euler angles composed as qy * qx * qz.
#include "engine/math.h"

#include <gtest/gtest.h>

#include "engine/random.h"

namespace engine {
namespace {

void ExpectVecNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5) << what;
}

TEST(Math, EulerTurnsAxesTheLeftHandedWay) {
  struct Case {
    Vec3 euler;
    Vec3 in;
    Vec3 out;
    const char* what;
  };
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}, "yaw 90 turns forward to right"},
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}, "pitch 90 turns forward down"},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}, "roll 90 turns right to up"},
      // z first, then x, then y: roll 90 takes x to y, pitch 90 takes y to z, yaw 90 takes z to x.
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}, "z then x then y"},
      {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}, "x then y: up -> forward -> right"},
  };
  for (const Case& c : cases) {
    ExpectVecNear(quaternion::Rotate(quaternion::Euler(c.euler), c.in), c.out, c.what);
  }
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vec3 angles[] = {{10, 20, 30}, {350, 45, 5}, {0, 270, 0}, {30, 180, 90}, {89, 10, 0}};
  for (Vec3 a : angles) {
    Quaternion q = quaternion::Euler(a);
    Quaternion back = quaternion::Euler(quaternion::EulerAngles(q));
    EXPECT_LT(quaternion::Angle(q, back), 0.05f) << a.x << "," << a.y << "," << a.z;
  }
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
  // Looking right is a yaw of 90 degrees.
  Quaternion right = quaternion::LookRotation({1, 0, 0});
  EXPECT_LT(quaternion::Angle(right, quaternion::Euler(0, 90, 0)), 0.01f);
  // Looking straight down with forward-z as up: the play camera over the board.
  Quaternion down = quaternion::LookRotation({0, -1, 0}, {0, 0, 1});
  ExpectVecNear(quaternion::Rotate(down, {0, 0, 1}), {0, -1, 0}, "forward is down");
  ExpectVecNear(quaternion::Rotate(down, {0, 1, 0}), {0, 0, 1}, "up is board forward");
  ExpectVecNear(quaternion::Rotate(down, {1, 0, 0}), {1, 0, 0}, "right stays right");
  EXPECT_LT(quaternion::Angle(down, quaternion::Euler(90, 0, 0)), 0.01f);
  // Degenerate input: forward parallel to up still gives a rotation with that forward.
  ExpectVecNear(quaternion::Rotate(quaternion::LookRotation({0, 1, 0}), {0, 0, 1}), {0, 1, 0},
                "forward parallel to up");
}

TEST(Math, ScalarHelpers) {
  EXPECT_FLOAT_EQ(math::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(math::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);  // never overshoots
  EXPECT_FLOAT_EQ(math::Lerp(2.0f, 4.0f, 1.5f), 4.0f);           // t clamped
  EXPECT_FLOAT_EQ(math::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(math::DeltaAngle(10.0f, 350.0f), -20.0f);
  EXPECT_FLOAT_EQ(math::Angle(Vec2(1, 0), Vec2(0, 1)), 90.0f);
  EXPECT_FLOAT_EQ(math::SignedAngle(Vec2(1, 0), Vec2(0, -1)), -90.0f);
  EXPECT_EQ(math::Normalized(Vec3(0)), Vec3(0));
  ExpectVecNear(math::MoveTowards(Vec3(0), Vec3(3, 4, 0), 2.5f), {1.5f, 2.0f, 0}, "move towards");
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    int x = a.Range(-3, 4);
    EXPECT_EQ(x, b.Range(-3, 4));
    EXPECT_GE(x, -3);
    EXPECT_LT(x, 4);
    differs |= x != c.Range(-3, 4);
    float f = a.Range(0.5f, 1.5f);
    EXPECT_EQ(f, b.Range(0.5f, 1.5f));
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 1.5f);
    c.Range(0.5f, 1.5f);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Range(5, 5), 5);  // empty range gives min
  a.InitState(42);
  Random fresh(42);
  EXPECT_EQ(a.NextU32(), fresh.NextU32());  // InitState restarts the sequence
}

TEST(Random, SequenceIsPinnedAcrossMachinesAndCompilers) {
  Random r(1);
  EXPECT_EQ(r.NextU32(), 1213301382u);
  EXPECT_EQ(r.NextU32(), 1881604606u);
  EXPECT_EQ(r.NextU32(), 3091166192u);
  Random q(1234);
  EXPECT_EQ(q.Range(0, 100), 10);
  EXPECT_EQ(q.Range(-50, 50), 27);
  EXPECT_FLOAT_EQ(q.Range(0.0f, 1.0f), 0.931139112f);
}

TEST(Random, IntegerRangeCoversEveryValueEvenly) {
  Random r(3);
  int counts[6] = {};
  for (int i = 0; i < 60000; ++i) ++counts[r.Range(0, 6)];
  for (int n : counts) EXPECT_NEAR(n, 10000, 600);
}

}  // namespace
}  // namespace engine
