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
