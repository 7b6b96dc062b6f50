// Conversions of Fixed and FixVector3 to and from floats, integers and text, checked
// against the bit patterns they must produce on every machine.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "physics/fix_vector3.h"
#include "physics/fixed.h"
#include "physics/fixed_float.h"

namespace physics {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(FixedConversion, FloatLiteralsKeepTheRawValueOfTheFloat) {
  // The float nearest to a decimal literal, scaled by 2^32 and truncated: 0.1f is slightly
  // above 0.1, hence 429496736 rather than 429496730.
  const struct {
    float literal;
    int64_t raw;
  } cases[] = {
      {0.1f, 429496736},
      {0.05f, 214748368},
      {0.06f, 257698032},
      {0.15f, 644245120},
      {0.4f, 1717986944},
      {0.5f, 2147483648},
      {0.95f, 4080218880},
      {0.975f, 4187593216},
      {0.98f, 4209068032},
      {0.985f, 4230542848},
      {1.02f, 4380866560},
      {-0.5f, -2147483648},
      {1.0f, 4294967296},
      {4.0f, 17179869184},
      {180.0f, 773094113280},
      {0.0f, 0},
      {-0.0f, 0},
      // Truncation toward zero, not toward negative infinity, below one raw unit.
      {1e-10f, 0},
      {-1e-10f, 0},
      {std::numeric_limits<float>::denorm_min(), 0},
      // Saturation at the ends of the range; NaN has no value and reads as zero.
      {3e9f, kMax},
      {-3e9f, kMin},
      {-2147483648.0f, kMin},
      {std::numeric_limits<float>::infinity(), kMax},
      {-std::numeric_limits<float>::infinity(), kMin},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Fixed(c.literal).RawValue(), c.raw) << c.literal;
  // Constants can be folded at compile time.
  static_assert(Fixed(0.98f).RawValue() == 4209068032);
  static_assert(Fixed(0.98f).ToFloat() == 0.98f);
  EXPECT_EQ(Fixed(180).RawValue(), 773094113280);
  EXPECT_EQ(Fixed(-1).RawValue(), -4294967296);
  EXPECT_EQ(Fixed(std::numeric_limits<int32_t>::min()).RawValue(), kMin);
}

TEST(FixedConversion, ToFloatRoundsTheRawValueToNearestWithTiesToEven) {
  const struct {
    int64_t raw;
    float value;
  } cases[] = {
      {4294967296, 1.0f},
      {-2147483648, -0.5f},
      {1, std::ldexp(1.0f, -32)},
      // 2^32 + 2^8 lies halfway between two floats: the even one (1.0) wins; one raw unit
      // more rounds up.
      {4294967296 + 256, 1.0f},
      {4294967296 + 257, 1.0f + std::ldexp(1.0f, -23)},
      {4294967296 + 768, 1.0f + std::ldexp(1.0f, -22)},  // halfway, odd below: rounds up
      {kMax, 2147483648.0f},
      {kMin, -2147483648.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(Fixed::FromRaw(c.raw).ToFloat(), c.value) << c.raw;
  EXPECT_EQ(Fixed::FromRaw(6).ToInt(), 0);
  EXPECT_EQ(Fixed::FromRaw(-6).ToInt(), -1);  // toward negative infinity
  EXPECT_EQ(Fixed(0.5f).ToInt(), 0);
  EXPECT_EQ(Fixed(-7).ToInt(), -7);
}

TEST(FixedConversion, RawTransportRoundTripRoundsTo24SignificantBits) {
  const struct {
    int64_t raw;
    int64_t back;
  } cases[] = {
      {4294967297, 4294967296},  // One plus one raw unit
      {16777215, 16777215},      // below 2^24: unchanged
      {-16777215, -16777215},
      {16777216, 16777216},
      {16777217, 16777216},  // halfway: ties to even
      {16777219, 16777220},  // halfway, odd below: up
      {16777218, 16777218},
      {0, 0},
      {kMax, kMax},  // 2^63 as a float reads back saturated
      {kMin, kMin},
      {kMin + 1, kMin},
      {-4294967297, -4294967296},
      {123456789012, 123456790528},
  };
  for (const auto& c : cases) {
    const FixVector3 p = FixVector3::FromRaw(c.raw, 0, c.raw);
    const FixVector3 back = FixVector3::FromRaw(p.ToVector3Raw());
    EXPECT_EQ(back, FixVector3::FromRaw(c.back, 0, c.back)) << c.raw;
    // The round trip is idempotent: what arrives is what the sender keeps.
    EXPECT_EQ(FixVector3::FromRaw(back.ToVector3Raw()), back) << c.raw;
  }
}

TEST(FixedConversion, IntegerFloatConversionsAgreeWithTheHardwareWhereItIsExact) {
  // On this machine the float unit rounds to nearest even and truncates toward zero; the
  // bit-level conversions must agree with it over a sweep of magnitudes and fractions.
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const auto v = static_cast<int64_t>(state) >> (state % 61);
    EXPECT_EQ(Int64ToNearestFloat(v, 0), static_cast<float>(v)) << v;
    const float f = std::bit_cast<float>(static_cast<uint32_t>(state >> 32));
    if (std::isfinite(f) && std::fabs(f) < 9.2e18f) {
      EXPECT_EQ(TruncateFloatToInt64(f, 0), static_cast<int64_t>(f)) << f;
    }
    if (std::isfinite(f) && std::fabs(f) < 2.1e9f) {
      EXPECT_EQ(Fixed(f).RawValue(), static_cast<int64_t>(f * 4294967296.0f)) << f;
    }
  }
}

TEST(FixedConversion, VectorsConvertEachComponent) {
  const FixVector3 v(engine::Vec3(0.1f, -0.5f, 3e9f));
  EXPECT_EQ(v, FixVector3::FromRaw(429496736, -2147483648, kMax));
  EXPECT_EQ(v.ToVector3(), engine::Vec3(0.1f, -0.5f, 2147483648.0f));
  // FromRaw(Vec3) takes the floats as raw values, truncated toward zero.
  EXPECT_EQ(FixVector3::FromRaw(engine::Vec3(1.9f, -1.9f, -1e30f)),
            FixVector3::FromRaw(1, -1, kMin));
  EXPECT_EQ(FixVector3::FromRaw(engine::Vec3(std::nanf(""), 0.0f, 0.0f)), FixVector3());
}

TEST(FixedConversion, TextIsTheDecimalValue) {
  const struct {
    Fixed value;
    const char* text;
  } cases[] = {
      {Fixed::Zero, "0"},
      {Fixed(3), "3"},
      {Fixed(-0.25f), "-0.25"},
      {Fixed(0.5f), "0.5"},
      {Fixed::Pi, "3.1415926535"},
      {Fixed::FromRaw(1), "0.0000000002"},
      {Fixed::FromRaw(-1), "-0.0000000002"},
      {Fixed::FromRaw(4294967295), "0.9999999998"},
      {Fixed::MaxValue, "2147483647.9999999998"},
      {Fixed::MinValue, "-2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.text);
  EXPECT_EQ(FixVector3(Fixed(1.5f), Fixed(-0.25f), Fixed::Zero).ToString(), "1.5, -0.25, 0");
}

}  // namespace
}  // namespace physics
