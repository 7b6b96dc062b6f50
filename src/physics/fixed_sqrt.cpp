// Fixed square root: the integer square root of raw * 2^32 (a 96-bit value), computed
// digit by digit in base 4 so that every intermediate fits in 64 bits, then rounded to
// nearest. The remainder tells the rounding: the exact root is at least root + 1/2
// exactly when raw * 2^32 - root^2 > root (a tie cannot occur).
#include <bit>

#include "physics/fixed.h"

namespace physics {

Fixed Fixed::Sqrt(Fixed a) {
  if (a.raw < 0) throw ArgumentOutOfRangeError("Fixed: square root of a negative value");
  if (a.raw == 0) return Zero;
  const auto value = static_cast<uint64_t>(a.raw);

  // Base-4 digits of value * 2^32 from the top: digit i (i = 47 ... 0) is bits 2i+1..2i,
  // which come from value for i >= 16 and are zero below. Leading zero digits are skipped.
  const int topBit = 63 - std::countl_zero(value) + 32;
  uint64_t remainder = 0;
  uint64_t root = 0;
  for (int i = topBit / 2; i >= 0; --i) {
    const uint64_t digit = i >= 16 ? (value >> (2 * i - 32)) & 3 : 0;
    remainder = (remainder << 2) | digit;
    const uint64_t trial = (root << 2) | 1;
    root <<= 1;
    if (remainder >= trial) {
      remainder -= trial;
      root |= 1;
    }
  }
  if (remainder > root) ++root;
  return FromRaw(static_cast<int64_t>(root));
}

}  // namespace physics
