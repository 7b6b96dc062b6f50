// FixVector3 and FixVector2: lengths, distances, normalising and the failures of a zero
// divisor.
#include <gtest/gtest.h>

#include <ostream>

#include "physics/fix_vector2.h"
#include "physics/fix_vector3.h"

namespace physics {

// Readable failure messages for vectors.
void PrintTo(const FixVector3& v, std::ostream* os) {
  *os << "(" << v.x.RawValue() << ", " << v.y.RawValue() << ", " << v.z.RawValue() << ")";
}

namespace {

FixVector3 V(int x, int y, int z) {
  return {Fixed(x), Fixed(y), Fixed(z)};
}

TEST(FixedVector, LengthsAndDistances) {
  const struct {
    FixVector3 a, b;
    Fixed squared, length;
  } cases[] = {
      {V(3, 4, 0), V(0, 0, 0), Fixed(25), Fixed(5)},
      {V(0, 0, 0), V(3, 4, 0), Fixed(25), Fixed(5)},
      {V(1, 2, 3), V(-1, -1, -3), Fixed(49), Fixed(7)},
      // y takes part even though bodies on the board share it.
      {V(0, 12, 0), V(0, 0, 5), Fixed(169), Fixed(13)},
      // Beyond about 46341 per component the squares saturate.
      {V(50000, 0, 0), V(0, 0, 0), Fixed::MaxValue, Fixed::Sqrt(Fixed::MaxValue)},
  };
  for (const auto& c : cases) {
    const FixVector3 d = c.a - c.b;
    EXPECT_EQ(d.magnitudeFast(), c.squared) << d.ToString();
    EXPECT_EQ(d.magnitude(), c.length) << d.ToString();
    EXPECT_EQ(FixVector3::Distance(c.a, c.b), c.length) << d.ToString();
    EXPECT_EQ(FixVector3::DistanceFast(c.a, c.b), c.length) << d.ToString();
  }
  EXPECT_EQ(FixVector2(Fixed(-5), Fixed(12)).magnitude(), Fixed(13));
  // Products inside the length round toward negative infinity: one raw unit squares to 0.
  EXPECT_EQ(FixVector3::FromRaw(1, 1, 1).magnitudeFast(), Fixed::Zero);
}

TEST(FixedVector, IsDistanceBelowAgreesWithDistanceEvenWhereSquaresRoundToZero) {
  // The shortcut on one axis must never answer "no" where Distance says "yes". Below
  // 2^16 raw units a component's square rounds to zero: 3 raw apart is Distance 0.
  const struct {
    FixVector3 a, b;
    int64_t limit;
    bool below;
  } cases[] = {
      {FixVector3::FromRaw(3, 0, 0), FixVector3(), 1, true},
      {FixVector3::FromRaw(0, 0, -40000), FixVector3(), 7, true},
      {FixVector3::FromRaw(65535, 0, 65535), FixVector3(), 1, true},  // squares 0 + 0
      {FixVector3::FromRaw(65536, 0, 0), FixVector3(), 1, false},     // square 1 raw: root 2^16
      {V(3, 0, 4), V(0, 0, 0), Fixed(5).RawValue(), false},
      {V(3, 0, 4), V(0, 0, 0), Fixed(5).RawValue() + 1, true},
      // So far apart that the difference and the squares saturate: Distance is the root
      // of MaxValue, 199032864766430 raw, whatever the true distance.
      {FixVector3::FromRaw(int64_t{1} << 62, 0, 0), FixVector3::FromRaw(-(int64_t{1} << 62), 0, 0),
       int64_t{1} << 50, true},
      {FixVector3::FromRaw(int64_t{1} << 62, 0, 0), FixVector3::FromRaw(-(int64_t{1} << 62), 0, 0),
       199032864766430, false},
  };
  for (const auto& c : cases) {
    const Fixed limit = Fixed::FromRaw(c.limit);
    EXPECT_EQ(FixVector3::Distance(c.a, c.b) < limit, c.below) << ::testing::PrintToString(c.a);
    EXPECT_EQ(FixVector3::IsDistanceBelow(c.a, c.b, limit), c.below)
        << ::testing::PrintToString(c.a);
  }

  // A sweep of limits from one raw unit to beyond the root of MaxValue, with offsets of
  // every size around twice the limit and around 2^16 raw, on every axis.
  uint64_t state = 11;
  auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 11;
  };
  for (int shift = 0; shift < 60; ++shift) {
    for (int64_t limitRaw :
         {int64_t{1} << shift, (int64_t{1} << shift) + 1, (int64_t{3} << shift) / 2}) {
      const Fixed limit = Fixed::FromRaw(limitRaw);
      for (int i = 0; i < 300; ++i) {
        auto offset = [&] {
          const int64_t reach = next() % 2 == 0 ? 4 * limitRaw : int64_t{1} << 18;  // < 2^63
          const int64_t magnitude = static_cast<int64_t>(next() % static_cast<uint64_t>(reach));
          return next() % 2 == 0 ? magnitude : -magnitude;
        };
        const FixVector3 a =
            FixVector3::FromRaw(offset(), next() % 4 == 0 ? offset() : 0, offset());
        const FixVector3 b = FixVector3::FromRaw(0, 0, 0);
        ASSERT_EQ(FixVector3::IsDistanceBelow(a, b, limit), FixVector3::Distance(a, b) < limit)
            << ::testing::PrintToString(a) << " limit raw " << limitRaw;
      }
    }
  }
}

TEST(FixedVector, OperatorsWorkComponentWiseAndSaturate) {
  const FixVector3 a = V(1, -2, 3);
  EXPECT_EQ(a + V(1, 1, 1), V(2, -1, 4));
  EXPECT_EQ(a - V(1, 1, 1), V(0, -3, 2));
  EXPECT_EQ(a * Fixed(-2), V(-2, 4, -6));
  EXPECT_EQ(V(2, -4, 6) / Fixed(2), V(1, -2, 3));
  EXPECT_EQ(FixVector3(Fixed::MaxValue, Fixed::MinValue, Fixed::Zero) + V(1, -1, 0),
            FixVector3(Fixed::MaxValue, Fixed::MinValue, Fixed::Zero));
  // Every product rounds down: -1 raw * 0.5 is -1 raw, +1 raw * 0.5 is 0.
  EXPECT_EQ(FixVector3::FromRaw(-1, 1, 0) * Fixed(0.5f), FixVector3::FromRaw(-1, 0, 0));
  EXPECT_EQ(FixVector2(Fixed(3), Fixed(-4)) * Fixed(2) - FixVector2(Fixed(1), Fixed(1)),
            FixVector2(Fixed(5), Fixed(-9)));
  EXPECT_EQ(FixVector2(Fixed(3), Fixed(-4)) / Fixed(2), FixVector2(Fixed(1.5f), Fixed(-2)));
}

TEST(FixedVector, NormalizedHasUnitLengthAndFailsForTheZeroVector) {
  const FixVector3 n = V(3, 0, 4).normalized();
  EXPECT_EQ(n, FixVector3::FromRaw(2576980378, 0, 3435973837));  // 0.6 and 0.8, rounded
  EXPECT_LE(Fixed::Abs(n.magnitude() - Fixed::One).RawValue(), 2);
  EXPECT_THROW(FixVector3().normalized(), DivisionByZeroError);
  EXPECT_THROW(V(1, 2, 3) / Fixed::Zero, DivisionByZeroError);
  EXPECT_THROW(FixVector2(Fixed::One, Fixed::One) / Fixed::Zero, DivisionByZeroError);
}

}  // namespace
}  // namespace physics
