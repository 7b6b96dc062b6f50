// Fixed product and quotient on the 128-bit helpers.
// Both work on magnitudes (unsigned, so that MinValue's magnitude 2^63 fits) and apply
// the sign at the end, which makes the rounding direction explicit.
#include "physics/fixed.h"
#include "physics/fixed_wide.h"

namespace physics {
namespace {

constexpr uint64_t kSignBit = uint64_t{1} << 63;

/// The signed result of a magnitude and a sign, saturating when it does not fit.
Fixed WithSign(uint64_t magnitude, bool negative) {
  if (negative) {
    if (magnitude > kSignBit) return Fixed::MinValue;
    return Fixed::FromRaw(static_cast<int64_t>(0 - magnitude));
  }
  if (magnitude >= kSignBit) return Fixed::MaxValue;
  return Fixed::FromRaw(static_cast<int64_t>(magnitude));
}

}  // namespace

Fixed operator*(Fixed a, Fixed b) {
  const bool negative = (a.raw < 0) != (b.raw < 0);
  const wide::U128 p = wide::Multiply(UnsignedMagnitude(a.raw), UnsignedMagnitude(b.raw));
  // Magnitudes of at most 2^63 give a product below 2^126: bits 96 and up of p >> 32
  // are p.hi >> 32.
  if ((p.hi >> 32) != 0) return negative ? Fixed::MinValue : Fixed::MaxValue;
  uint64_t q = (p.hi << 32) | (p.lo >> 32);
  // Toward negative infinity: a negative product with a remainder moves one unit away
  // from zero.
  if (negative && (p.lo & 0xFFFFFFFFu) != 0) {
    if (q == ~uint64_t{0}) return Fixed::MinValue;
    ++q;
  }
  return WithSign(q, negative);
}

Fixed operator/(Fixed a, Fixed b) {
  if (b.raw == 0) throw DivisionByZeroError();
  const bool negative = (a.raw < 0) != (b.raw < 0);
  const uint64_t n = UnsignedMagnitude(a.raw);
  const uint64_t d = UnsignedMagnitude(b.raw);
  uint64_t q;
  uint64_t r;
  if ((n >> 32) == 0) {
    // The numerator n * 2^32 fits in 64 bits: one hardware division.
    q = (n << 32) / d;
    r = (n << 32) % d;
  } else {
    const uint64_t hi = n >> 32;
    if (hi >= d) return negative ? Fixed::MinValue : Fixed::MaxValue;  // quotient >= 2^64
    q = wide::Divide(hi, n << 32, d, r);
  }
  // Halves away from zero on the magnitude; written so that 2 * r cannot overflow.
  if (r >= d - r) {
    if (q == ~uint64_t{0}) return negative ? Fixed::MinValue : Fixed::MaxValue;
    ++q;
  }
  return WithSign(q, negative);
}

}  // namespace physics
