// Decimal text of a Fixed: the exact value rounded to ten fraction digits (half away from
// zero), trailing zeros dropped. Raw units are 2.3e-10 apart, so the text of two
// different values always differs.
#include <string>

#include "physics/fixed.h"
#include "physics/fixed_wide.h"

namespace physics {

std::string Fixed::ToString() const {
  constexpr uint64_t kScale = 10000000000ull;  // 10^10
  const bool negative = raw < 0;
  const uint64_t magnitude = UnsignedMagnitude(raw);
  uint64_t whole = magnitude >> 32;
  // fraction * 10^10 / 2^32, rounded: the product needs up to 66 bits.
  const wide::U128 p = wide::Multiply(magnitude & 0xFFFFFFFFu, kScale);
  uint64_t digits = (p.hi << 32) | (p.lo >> 32);
  if ((p.lo & 0xFFFFFFFFu) >= 0x80000000u) ++digits;
  if (digits == kScale) {
    ++whole;
    digits = 0;
  }
  std::string text = negative ? "-" : "";
  text += std::to_string(whole);
  if (digits != 0) {
    std::string fraction = std::to_string(digits);
    fraction.insert(0, 10 - fraction.size(), '0');
    fraction.erase(fraction.find_last_not_of('0') + 1);
    text += '.';
    text += fraction;
  }
  return text;
}

}  // namespace physics
