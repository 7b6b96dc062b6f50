// Float <-> int64 conversions on the IEEE 754 single-precision bit pattern.
// A float is sign * m * 2^p with an integer m below 2^24; both directions work on that
// form with shifts only. std::bit_cast reads the bits in the machine's own byte order,
// which is the same for float and uint32_t, so the results do not depend on it.
#include "physics/fixed_float.h"

#include <bit>
#include <cassert>
#include <limits>

namespace physics {
namespace {

constexpr uint32_t kMantissaBits = 23;
constexpr uint32_t kMantissaMask = (uint32_t{1} << kMantissaBits) - 1;
constexpr int kExponentBias = 127;

int64_t Saturated(bool negative) {
  return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

}  // namespace

int64_t TruncateFloatToInt64(float f, int scaleExponent) {
  const auto bits = std::bit_cast<uint32_t>(f);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> kMantissaBits) & 0xFF);
  uint64_t m = bits & kMantissaMask;
  if (biased == 0xFF) return m != 0 ? 0 : Saturated(negative);  // NaN, infinity
  int p;
  if (biased == 0) {
    p = 1 - kExponentBias - static_cast<int>(kMantissaBits);  // subnormal
  } else {
    m |= uint64_t{1} << kMantissaBits;
    p = biased - kExponentBias - static_cast<int>(kMantissaBits);
  }
  if (m == 0) return 0;

  const int shift = p + scaleExponent;
  uint64_t magnitude;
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

float Int64ToNearestFloat(int64_t v, int scaleExponent) {
  assert(scaleExponent >= -64 && scaleExponent <= 64);
  if (v == 0) return 0.0f;
  const bool negative = v < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);

  // Bring the magnitude to 24 significant bits, rounding to nearest with ties to even.
  const int length = 64 - std::countl_zero(magnitude);
  int shift = length - 24;
  uint64_t m;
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
  // value = m * 2^(shift + scaleExponent) with 2^23 <= m < 2^24; in the supported range
  // of scaleExponent the biased exponent stays within 1..254 (a normal float).
  const int biased = shift + scaleExponent + static_cast<int>(kMantissaBits) + kExponentBias;
  const uint32_t bits = (negative ? uint32_t{1} << 31 : 0u) |
                        (static_cast<uint32_t>(biased) << kMantissaBits) |
                        (static_cast<uint32_t>(m) & kMantissaMask);
  return std::bit_cast<float>(bits);
}

}  // namespace physics
