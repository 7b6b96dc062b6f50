// Fixed sine, cosine and two-argument arctangent. Hand-written rather than taken from
// the standard library because std::sin and std::atan2 are not bit-identical across
// platforms. The sine reads the quarter-wave table of fixed_sine_table.h.
#include <cstddef>

#include "physics/fixed.h"
#include "physics/fixed_sine_table.h"

namespace physics {
namespace {

constexpr int64_t kQuarter = 6746518852;  // PiOver2's raw value
constexpr int64_t kSteps = kSineTableSize - 1;

/// sin(t) for t in [0, PiOver2] (raw), interpolated linearly between table entries.
/// The table position is t * kSteps / PiOver2: index = its integer part, and the
/// fraction, in units of 1/PiOver2, weights the step to the next entry. Both products
/// stay below 2^52, so plain 64-bit arithmetic serves.
int64_t QuarterSine(int64_t t) {
  const std::span<const int64_t> table = SineTable();
  if (t >= kQuarter) return table[kSteps];
  const int64_t scaled = t * kSteps;
  const int64_t index = scaled / kQuarter;
  const int64_t fraction = scaled % kQuarter;
  const int64_t low = table[static_cast<size_t>(index)];
  const int64_t step = table[static_cast<size_t>(index) + 1] - low;  // >= 0: sine rises here
  return low + (step * fraction + kQuarter / 2) / kQuarter;          // rounded to nearest
}

// 0.28 as the raw value of the float literal truncated (0.28 * 2^32 = 1202590842.88).
constexpr Fixed kAtanCoefficient = Fixed::FromRaw(1202590842);

}  // namespace

Fixed Fixed::Sin(Fixed a) {
  // Reduce into [0, PiTimes2), then fold by the quadrant symmetries.
  int64_t r = a.raw % PiTimes2.raw;
  if (r < 0) r += PiTimes2.raw;
  if (r < PiOver2.raw) return FromRaw(QuarterSine(r));
  if (r < Pi.raw) return FromRaw(QuarterSine(Pi.raw - r));
  if (r < Pi.raw + PiOver2.raw) return FromRaw(-QuarterSine(r - Pi.raw));
  return FromRaw(-QuarterSine(PiTimes2.raw - r));
}

Fixed Fixed::Cos(Fixed a) {
  // The shift goes toward zero in both cases, so it can never overflow.
  if (a.raw <= 0) return Sin(a + PiOver2);
  return Sin(a - (Pi + PiOver2));
}

Fixed Fixed::Atan2(Fixed y, Fixed x) {
  if (x.raw == 0) {
    if (y.raw > 0) return PiOver2;
    if (y.raw == 0) return Zero;
    return -PiOver2;
  }
  const Fixed z = y / x;
  // 1 + 0.28 z^2 with the coefficient applied first, (0.28 z) z, so that the sum saturates
  // for |z| beyond about 87577 and such ratios give a right angle. Between about 46341
  // and that, z^2 alone saturates in the steep branch below, and z/(z^2 + 0.28) is then
  // z/MaxValue: still within 3e-5 rad of the true angle, so no other guard is needed.
  const Fixed denominator = One + (kAtanCoefficient * z) * z;
  if (denominator == MaxValue) return y.raw < 0 ? -PiOver2 : PiOver2;
  if (Abs(z) < One) {
    const Fixed atan = z / denominator;
    if (x.raw < 0) return y.raw < 0 ? atan - Pi : atan + Pi;
    return atan;
  }
  const Fixed atan = PiOver2 - z / (z * z + kAtanCoefficient);
  return y.raw < 0 ? atan - Pi : atan;
}

}  // namespace physics
