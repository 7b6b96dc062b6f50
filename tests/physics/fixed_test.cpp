// Fixed arithmetic against exact references. One shared table of edge values (limits,
// carries across the 32-bit halves, fractions, the game's constants, and a reproducible
// spread of every magnitude: FixedEdgeValues) is fed to every operation; the references
// use the compiler's 128-bit integers (on hosts that have them) or long double.
#include "physics/fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "physics/fixed_digest_suite.h"
#include "physics/fixed_wide.h"

namespace physics {
namespace {

#ifdef __SIZEOF_INT128__
__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kOne = int64_t{1} << 32;

int64_t Clamp(Int128 v) {
  if (v > kMax) return kMax;
  if (v < kMin) return kMin;
  return static_cast<int64_t>(v);
}

Fixed Raw(int64_t v) {
  return Fixed::FromRaw(v);
}

TEST(FixedArithmetic, WideMultiplyAndDivideMatchNativeWideIntegers) {
  // The long division's digit estimates need correcting most often for divisors whose
  // top half is small after normalising, and for numerators just below hi == d.
  std::vector<uint64_t> divisors = {1,
                                    2,
                                    3,
                                    0xFFFFFFFF,
                                    0x100000000,
                                    0x100000001,
                                    0x80000000,
                                    0x8000000000000000ull,
                                    0x8000000000000001ull,
                                    ~uint64_t{0},
                                    0xFFFFFFFF00000000ull,
                                    0x80000000FFFFFFFFull,
                                    205886};
  uint64_t state = 7;
  auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state ^ (state >> 29);
  };
  for (int i = 0; i < 400; ++i) {
    const uint64_t d = next() >> (next() % 64);
    divisors.push_back(d == 0 ? 1 : d);
  }
  for (uint64_t d : divisors) {
    for (int i = 0; i < 50; ++i) {
      const uint64_t hi = i == 0 ? d - 1 : (i == 1 ? 0 : next() % d);
      const uint64_t lo = i == 2 ? ~uint64_t{0} : next();
      const UInt128 n = (static_cast<UInt128>(hi) << 64) | lo;
      uint64_t r = 0;
      const uint64_t q = wide::Divide(hi, lo, d, r);
      ASSERT_EQ(q, static_cast<uint64_t>(n / d)) << hi << ":" << lo << " / " << d;
      ASSERT_EQ(r, static_cast<uint64_t>(n % d)) << hi << ":" << lo << " / " << d;
      const wide::U128 p = wide::Multiply(lo, d);
      const UInt128 exact = static_cast<UInt128>(lo) * d;
      ASSERT_EQ(p.hi, static_cast<uint64_t>(exact >> 64));
      ASSERT_EQ(p.lo, static_cast<uint64_t>(exact));
    }
  }
}

TEST(FixedArithmetic, SumsDifferencesAndNegationSaturateLikeTheExactResultClamped) {
  const std::vector<int64_t> values = FixedEdgeValues();
  for (int64_t a : values) {
    EXPECT_EQ((-Raw(a)).RawValue(), Clamp(-Int128{a})) << a;
    EXPECT_EQ(Fixed::Abs(Raw(a)).RawValue(), Clamp(a < 0 ? -Int128{a} : Int128{a})) << a;
    for (int64_t b : values) {
      ASSERT_EQ((Raw(a) + Raw(b)).RawValue(), Clamp(Int128{a} + b)) << a << " + " << b;
      ASSERT_EQ((Raw(a) - Raw(b)).RawValue(), Clamp(Int128{a} - b)) << a << " - " << b;
    }
  }
}

TEST(FixedArithmetic, ProductIsTheExactProductRoundedTowardNegativeInfinity) {
  const std::vector<int64_t> values = FixedEdgeValues();
  for (int64_t a : values) {
    for (int64_t b : values) {
      // Arithmetic shift of the exact product: floor division by 2^32.
      const Int128 exact = Int128{a} * b;
      ASSERT_EQ((Raw(a) * Raw(b)).RawValue(), Clamp(exact >> 32)) << a << " * " << b;
    }
  }
}

TEST(FixedArithmetic, QuotientRoundsHalvesAwayFromZero) {
  const std::vector<int64_t> values = FixedEdgeValues();
  for (int64_t a : values) {
    for (int64_t b : values) {
      if (b == 0) continue;
      const UInt128 n = static_cast<UInt128>(a < 0 ? -Int128{a} : Int128{a}) << 32;
      const UInt128 d = static_cast<UInt128>(b < 0 ? -Int128{b} : Int128{b});
      UInt128 q = n / d;
      if (2 * (n % d) >= d) ++q;
      const bool negative = (a < 0) != (b < 0);
      // Quotients beyond 2^64 only need to compare as "too large".
      const Int128 magnitude = q > (UInt128{1} << 64) ? Int128{1} << 64 : static_cast<Int128>(q);
      ASSERT_EQ((Raw(a) / Raw(b)).RawValue(), Clamp(negative ? -magnitude : magnitude))
          << a << " / " << b;
    }
  }
}

TEST(FixedArithmetic, SquareRootIsTheNearestRoot) {
  for (int64_t a : FixedEdgeValues()) {
    if (a < 0) continue;
    const UInt128 n = static_cast<UInt128>(a) << 32;
    const auto r = static_cast<UInt128>(Fixed::Sqrt(Raw(a)).RawValue());
    // r is nearest to sqrt(n) exactly when (r - 1/2)^2 <= n < (r + 1/2)^2, which for
    // integers is r^2 - r < n <= r^2 + r.
    EXPECT_TRUE(r * r - r < n || r == 0) << a;
    EXPECT_LE(n, r * r + r) << a;
  }
}

TEST(FixedArithmetic, SineAndCosineFollowTheQuarterWaveOfTheRawConstants) {
  // The reduction works on the raw PiTimes2 and the fold maps raw PiOver2 to a quarter
  // turn; the reference does the same in long double. Table and interpolation together
  // stay within two raw units.
  const long double quarter = 6746518852.0L;
  const long double halfPi = 1.57079632679489661923132169163975144L;
  auto reference = [&](int64_t a) {
    int64_t r = a % 26986075409;
    if (r < 0) r += 26986075409;
    long double sign = 1;
    int64_t t = r;
    if (r >= 13493037704 + 6746518852) {
      t = 26986075409 - r, sign = -1;
    } else if (r >= 13493037704) {
      t = r - 13493037704, sign = -1;
    } else if (r >= 6746518852) {
      t = 13493037704 - r;
    }
    const long double x = std::min<long double>(static_cast<long double>(t), quarter);
    return sign * std::sin(x / quarter * halfPi) * 4294967296.0L;
  };
  for (int64_t a : FixedEdgeValues()) {
    const long double sine = reference(a);
    EXPECT_LE(std::fabs(static_cast<long double>(Fixed::Sin(Raw(a)).RawValue()) - sine), 2.0L) << a;
    const int64_t shifted = a <= 0 ? a + 6746518852 : a - (13493037704 + 6746518852);
    const long double cosine = reference(shifted);
    EXPECT_LE(std::fabs(static_cast<long double>(Fixed::Cos(Raw(a)).RawValue()) - cosine), 2.0L)
        << a;
  }
}

TEST(FixedArithmetic, ArctangentStaysWithinTheApproximationErrorOfTheTrueAngle) {
  // z/(1 + 0.28 z^2) is within 0.005 rad of atan(z); saturated ratios give right angles.
  const std::vector<int64_t> values = FixedEdgeValues();
  for (int64_t y : values) {
    for (int64_t x : values) {
      const long double truth =
          std::atan2(static_cast<long double>(y), static_cast<long double>(x));
      const long double angle =
          static_cast<long double>(Fixed::Atan2(Raw(y), Raw(x)).RawValue()) / kOne;
      ASSERT_LE(std::fabs(angle - truth), 0.0052L) << "atan2(" << y << ", " << x << ")";
    }
  }
}
#endif  // __SIZEOF_INT128__

TEST(FixedArithmetic, RoundingDirectionsAndSaturationAtTheLimits) {
  struct Case {
    const char* what;
    Fixed result;
    int64_t raw;
  };
  const Fixed tiny = Fixed::FromRaw(1);
  const Fixed k98 = Fixed(0.98f);
  const Case cases[] = {
      {"-1 raw * 0.98 rounds down to -1 raw", -tiny * k98, -1},
      {"+1 raw * 0.98 rounds down to 0", tiny * k98, 0},
      {"MaxValue + One stays MaxValue", Fixed::MaxValue + Fixed::One, Fixed::MaxValue.RawValue()},
      {"MinValue - One stays MinValue", Fixed::MinValue - Fixed::One, Fixed::MinValue.RawValue()},
      {"MinValue + MinValue", Fixed::MinValue + Fixed::MinValue, Fixed::MinValue.RawValue()},
      {"Zero - MinValue", Fixed::Zero - Fixed::MinValue, Fixed::MaxValue.RawValue()},
      {"-MinValue", -Fixed::MinValue, Fixed::MaxValue.RawValue()},
      {"Abs(MinValue)", Fixed::Abs(Fixed::MinValue), Fixed::MaxValue.RawValue()},
      {"MinValue * -One saturates up", Fixed::MinValue * -Fixed::One, Fixed::MaxValue.RawValue()},
      {"MinValue * One is exact", Fixed::MinValue * Fixed::One, Fixed::MinValue.RawValue()},
      {"MaxValue * -2", Fixed::MaxValue * Fixed(-2), Fixed::MinValue.RawValue()},
      {"1 / 3 rounds down", Fixed::One / Fixed(3), 1431655765},
      {"2 / 3 rounds up", Fixed(2) / Fixed(3), 2863311531},
      {"-2 / 3 rounds away from zero", Fixed(-2) / Fixed(3), -2863311531},
      {"1 raw / 2 is a half: away from zero", tiny / Fixed(2), 1},
      {"-1 raw / 2 is a half: away from zero", -tiny / Fixed(2), -1},
      {"MaxValue / 1 raw saturates", Fixed::MaxValue / tiny, Fixed::MaxValue.RawValue()},
      {"MinValue / -1 raw saturates", Fixed::MinValue / -tiny, Fixed::MaxValue.RawValue()},
      {"MinValue / One is exact", Fixed::MinValue / Fixed::One, Fixed::MinValue.RawValue()},
      {"Sqrt(25) is 5", Fixed::Sqrt(Fixed(25)), Fixed(5).RawValue()},
      {"Sqrt(2) rounds to nearest", Fixed::Sqrt(Fixed(2)), 6074001000},
      {"Sqrt(1 raw) is 2^-16", Fixed::Sqrt(tiny), int64_t{1} << 16},
      {"Sqrt(MaxValue)", Fixed::Sqrt(Fixed::MaxValue), 199032864766430},
      {"Cos(0) is One", Fixed::Cos(Fixed::Zero), Fixed::One.RawValue()},
      {"Sin(PiOver2) is One", Fixed::Sin(Fixed::PiOver2), Fixed::One.RawValue()},
      {"Sin(-PiOver2) is -One", Fixed::Sin(-Fixed::PiOver2), -Fixed::One.RawValue()},
      {"Sin(0)", Fixed::Sin(Fixed::Zero), 0},
      {"Atan2(1, 1) takes the steep branch", Fixed::Atan2(Fixed::One, Fixed::One), 3391075651},
      {"Atan2(1, 0)", Fixed::Atan2(Fixed::One, Fixed::Zero), Fixed::PiOver2.RawValue()},
      {"Atan2(-1, 0)", Fixed::Atan2(-Fixed::One, Fixed::Zero), -Fixed::PiOver2.RawValue()},
      {"Atan2(0, 0)", Fixed::Atan2(Fixed::Zero, Fixed::Zero), 0},
      {"Atan2(0, -1) is Pi", Fixed::Atan2(Fixed::Zero, -Fixed::One), Fixed::Pi.RawValue()},
      // Ratios whose square saturates are right angles, on both sides of the y axis.
      {"Atan2(1, 1 raw)", Fixed::Atan2(Fixed::One, tiny), Fixed::PiOver2.RawValue()},
      {"Atan2(1, -1 raw)", Fixed::Atan2(Fixed::One, -tiny), Fixed::PiOver2.RawValue()},
      {"Atan2(-1, 1 raw)", Fixed::Atan2(-Fixed::One, tiny), -Fixed::PiOver2.RawValue()},
      {"Atan2(-1, -1 raw)", Fixed::Atan2(-Fixed::One, -tiny), -Fixed::PiOver2.RawValue()},
      {"Atan2(MaxValue, 1 raw)", Fixed::Atan2(Fixed::MaxValue, tiny), Fixed::PiOver2.RawValue()},
      {"Atan2(100000, 1)", Fixed::Atan2(Fixed(100000), Fixed::One), Fixed::PiOver2.RawValue()},
      // The coefficient multiplies z before z does: 1 + (0.28 z) z. The other order,
      // 0.28 (z z), rounds differently (2684354560 here).
      {"Atan2(5, 7) is z/(1 + (0.28 z) z)", Fixed::Atan2(Fixed(5), Fixed(7)), 2684354561},
      // z of about 48103: z^2 saturates, (0.28 z) z does not, so the steep branch applies
      // (true angle ~6746429566 raw; a right angle would be 6746518852).
      {"Atan2(288619 raw, 6 raw)", Fixed::Atan2(Fixed::FromRaw(288619), Fixed::FromRaw(6)),
       6746422646},
      {"Atan2(-288619 raw, 6 raw)", Fixed::Atan2(Fixed::FromRaw(-288619), Fixed::FromRaw(6)),
       -6746422646},
      {"Atan2(-288619 raw, -6 raw)", Fixed::Atan2(Fixed::FromRaw(-288619), Fixed::FromRaw(-6)),
       -6746615058},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result.RawValue(), c.raw) << c.what;
  EXPECT_NEAR(Fixed::Atan2(Fixed::One, Fixed::One).ToFloat(), 0.7895f, 0.0001f);
}

TEST(FixedArithmetic, DivisionByZeroAndNegativeRootsAreTypedErrors) {
  EXPECT_THROW(Fixed::One / Fixed::Zero, DivisionByZeroError);
  EXPECT_THROW(Fixed::Zero / Fixed::Zero, DivisionByZeroError);
  EXPECT_THROW(Fixed::MinValue / Fixed::Zero, DivisionByZeroError);
  EXPECT_THROW(Fixed::Sqrt(Fixed::FromRaw(-1)), ArgumentOutOfRangeError);
  EXPECT_THROW(Fixed::Sqrt(Fixed::MinValue), ArgumentOutOfRangeError);
  // Both are FixedError, so a caller can guard the arithmetic with one handler.
  EXPECT_THROW(Fixed::Sqrt(-Fixed::One), FixedError);
  EXPECT_THROW(Fixed::One / Fixed::Zero, FixedError);
}

}  // namespace
}  // namespace physics
