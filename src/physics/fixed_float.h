// Exact conversions between single-precision floats and 64-bit integers, done on the
// float's bit pattern with integer arithmetic only, so that every machine gives the same
// result whatever its floating-point unit, rounding mode or compiler does. constexpr, so
// that Fixed constants written as float literals cost nothing at run time.
//
// A float is sign * m * 2^p with an integer m below 2^24; both directions work on that
// form with shifts only. std::bit_cast reads the bits in the machine's own byte order,
// which is the same for float and uint32_t, so the results do not depend on it.
// The conversions themselves are exact on any machine; float_evaluation_guard.h makes sure
// the floats handed to them were computed alike everywhere.
// Dependencies: the standard library, float_evaluation_guard.h. Threads: any (pure functions).
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <limits>

#include "physics/float_evaluation_guard.h"

namespace physics {

/// |v| as an unsigned value; MinValue's magnitude 2^63 fits, where -v would overflow.
constexpr uint64_t UnsignedMagnitude(int64_t v) {
  return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

namespace float_bits {

inline constexpr uint32_t kMantissaBits = 23;
inline constexpr uint32_t kMantissaMask = (uint32_t{1} << kMantissaBits) - 1;
inline constexpr int kExponentBias = 127;

constexpr int64_t Saturated(bool negative) {
  return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

}  // namespace float_bits

/// f * 2^scaleExponent truncated toward zero, saturating at the int64 range. NaN gives 0.
/// With scaleExponent 32 this is the float-to-Fixed raw value; with 0 it is a plain
/// truncating conversion.
constexpr int64_t TruncateFloatToInt64(float f, int scaleExponent) {
  using namespace float_bits;
  const auto bits = std::bit_cast<uint32_t>(f);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> kMantissaBits) & 0xFF);
  uint64_t m = bits & kMantissaMask;
  if (biased == 0xFF) return m != 0 ? 0 : Saturated(negative);  // NaN, infinity
  int p = 1 - kExponentBias - static_cast<int>(kMantissaBits);  // subnormal
  if (biased != 0) {
    m |= uint64_t{1} << kMantissaBits;
    p = biased - kExponentBias - static_cast<int>(kMantissaBits);
  }
  if (m == 0) return 0;

  const int shift = p + scaleExponent;
  uint64_t magnitude = 0;
  if (shift >= 0) {
    // m has at most 24 bits; anything reaching bit 63 does not fit (2^63 itself is
    // MinValue's magnitude, which saturation gives for negative values anyway).
    if (shift >= 40 && (shift >= 63 || (m >> (63 - shift)) != 0)) return Saturated(negative);
    magnitude = m << shift;
  } else {
    magnitude = shift <= -64 ? 0 : m >> -shift;  // truncation toward zero
  }
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

/// The float nearest to v (ties to even), multiplied by 2^scaleExponent, for
/// scaleExponent in [-64, 64]. With -32 this is the Fixed-to-float value; with 0 it is a
/// plain rounding conversion. The scaling is exact: in that range no result is subnormal
/// or infinite.
constexpr float Int64ToNearestFloat(int64_t v, int scaleExponent) {
  using namespace float_bits;
  assert(scaleExponent >= -64 && scaleExponent <= 64);
  if (v == 0) return 0.0f;
  const bool negative = v < 0;
  const uint64_t magnitude = UnsignedMagnitude(v);

  // Bring the magnitude to 24 significant bits, rounding to nearest with ties to even.
  const int length = 64 - std::countl_zero(magnitude);
  int shift = length - 24;
  uint64_t m = 0;
  if (shift <= 0) {
    m = magnitude << -shift;
  } else {
    m = magnitude >> shift;
    const uint64_t rest = magnitude & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (m & 1) != 0)) ++m;
    if (m == uint64_t{1} << 24) {  // rounding carried into a new bit
      m >>= 1;
      ++shift;
    }
  }
  // value = m * 2^(shift + scaleExponent) with 2^23 <= m < 2^24.
  const int biased = shift + scaleExponent + static_cast<int>(kMantissaBits) + kExponentBias;
  const uint32_t bits = (negative ? uint32_t{1} << 31 : 0u) |
                        (static_cast<uint32_t>(biased) << kMantissaBits) |
                        (static_cast<uint32_t>(m) & kMantissaMask);
  return std::bit_cast<float>(bits);
}

}  // namespace physics
