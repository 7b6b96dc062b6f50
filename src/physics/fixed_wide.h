// 128-bit unsigned multiply and divide assembled from 32-bit halves, for the Fixed
// product, quotient and the sine table. No 128-bit integer type is used: 32-bit ARM and
// x86 compilers lack one, and these routines give the same bits everywhere.
// Dependencies: the standard library only. Threads: any (pure functions).
#pragma once

#include <bit>
#include <cstdint>

namespace physics::wide {

/// An unsigned 128-bit value as two 64-bit halves.
struct U128 {
  uint64_t hi = 0;
  uint64_t lo = 0;
};

/// The exact product a * b.
constexpr U128 Multiply(uint64_t a, uint64_t b) {
  constexpr uint64_t kLow = 0xFFFFFFFFu;
  const uint64_t a0 = a & kLow, a1 = a >> 32;
  const uint64_t b0 = b & kLow, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // The middle column collects three values below 2^32 each, so it cannot overflow.
  const uint64_t mid = (p00 >> 32) + (p01 & kLow) + (p10 & kLow);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & kLow)};
}

/// The quotient of (hi * 2^64 + lo) / d, with the remainder in `remainder`. Requires
/// d != 0 and hi < d, so that the quotient fits in 64 bits. Long division with two
/// 32-bit quotient digits, each estimated from the divisor's top half and corrected.
constexpr uint64_t Divide(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& remainder) {
  constexpr uint64_t kBase = uint64_t{1} << 32;
  constexpr uint64_t kLow = kBase - 1;
  // Normalise: the divisor's top bit set makes every digit estimate at most 2 too large.
  const int s = std::countl_zero(d);
  d <<= s;
  const uint64_t dHigh = d >> 32, dLow = d & kLow;
  const uint64_t n32 = s == 0 ? hi : (hi << s) | (lo >> (64 - s));
  const uint64_t n10 = lo << s;
  const uint64_t n1 = n10 >> 32, n0 = n10 & kLow;

  uint64_t q1 = n32 / dHigh;
  uint64_t rhat = n32 - q1 * dHigh;
  while (q1 >= kBase || q1 * dLow > ((rhat << 32) | n1)) {
    --q1;
    rhat += dHigh;
    if (rhat >= kBase) break;
  }
  // Wrapping arithmetic: the true value is below d.
  const uint64_t n21 = (n32 << 32) + n1 - q1 * d;

  uint64_t q0 = n21 / dHigh;
  rhat = n21 - q0 * dHigh;
  while (q0 >= kBase || q0 * dLow > ((rhat << 32) | n0)) {
    --q0;
    rhat += dHigh;
    if (rhat >= kBase) break;
  }
  remainder = ((n21 << 32) + n0 - q0 * d) >> s;
  return (q1 << 32) + q0;
}

}  // namespace physics::wide
