// Fixed: the Q31.32 fixed-point number on which every shot is simulated. A signed 64-bit
// raw value with 32 fraction bits (1.0 is raw 2^32). Every operation is integer
// arithmetic with a documented rounding and overflow policy, so two machines that play
// the same shot from the same raw inputs get bit-identical results, whatever their word
// size, byte order or floating-point unit.
//
// Overflow policy: +, -, negation, Abs, * and / saturate at MinValue/MaxValue instead of
// wrapping. Division by zero raises DivisionByZeroError; the square root of a negative
// value raises ArgumentOutOfRangeError (fixed_error.h).
// Dependencies: fixed_error.h, fixed_float.h. Threads: any; the sine table is built once,
// on first use, behind a thread-safe initialisation.
#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <string>

#include "physics/fixed_error.h"
#include "physics/fixed_float.h"

namespace physics {

class Fixed {
 public:
  static const Fixed Zero;      ///< 0 (raw 0)
  static const Fixed One;       ///< 1 (raw 4294967296)
  static const Fixed Pi;        ///< pi (raw 13493037704)
  static const Fixed PiOver2;   ///< pi/2 (raw 6746518852)
  static const Fixed PiTimes2;  ///< 2 pi (raw 26986075409)
  static const Fixed MaxValue;  ///< largest value, about 2147483648 (raw INT64_MAX)
  static const Fixed MinValue;  ///< smallest value, -2147483648 (raw INT64_MIN)

  /// Zero.
  constexpr Fixed() = default;
  /// The float times 2^32, truncated toward zero, saturating; NaN gives Zero. Explicit,
  /// so that a float never turns into a Fixed unnoticed.
  explicit constexpr Fixed(float f) : raw(TruncateFloatToInt64(f, 32)) {}
  /// The integer shifted left by 32 bits (exact).
  explicit constexpr Fixed(int32_t n) : raw(static_cast<int64_t>(n) * kOneRaw) {}
  /// Double literals are refused: constants are single-precision literals (0.98f), so
  /// that their raw value is that of the float.
  Fixed(double) = delete;

  /// The Fixed whose raw value is `raw`.
  static constexpr Fixed FromRaw(int64_t raw) {
    Fixed f;
    f.raw = raw;
    return f;
  }
  /// The raw 64-bit value.
  constexpr int64_t RawValue() const { return raw; }

  /// The raw value rounded to the nearest float (ties to even), times 2^-32.
  constexpr float ToFloat() const { return Int64ToNearestFloat(raw, -32); }
  /// The integer part, rounded toward negative infinity (raw >> 32).
  constexpr int32_t ToInt() const { return static_cast<int32_t>(raw >> 32); }
  /// Decimal text, at most 10 fraction digits, trailing zeros removed ("-0.25", "3").
  /// Ten digits tell every two raw values apart.
  std::string ToString() const;

  /// Sum; on overflow MaxValue when a > 0, else MinValue.
  friend constexpr Fixed operator+(Fixed a, Fixed b) {
    // Unsigned arithmetic wraps where signed overflow would be undefined.
    const int64_t sum =
        static_cast<int64_t>(static_cast<uint64_t>(a.raw) + static_cast<uint64_t>(b.raw));
    // Overflow only when both operands share a sign that the sum does not.
    if (((a.raw ^ sum) & (b.raw ^ sum)) < 0) return a.raw > 0 ? MaxRaw() : MinRaw();
    return FromRaw(sum);
  }
  /// Difference; on overflow MaxValue when a >= 0, else MinValue.
  friend constexpr Fixed operator-(Fixed a, Fixed b) {
    const int64_t diff =
        static_cast<int64_t>(static_cast<uint64_t>(a.raw) - static_cast<uint64_t>(b.raw));
    // Overflow only when the operands differ in sign and the result lost a's sign.
    if (((a.raw ^ b.raw) & (a.raw ^ diff)) < 0) return a.raw >= 0 ? MaxRaw() : MinRaw();
    return FromRaw(diff);
  }
  /// Negation; MinValue gives MaxValue.
  friend constexpr Fixed operator-(Fixed a) {
    return a.raw == std::numeric_limits<int64_t>::min() ? MaxRaw() : FromRaw(-a.raw);
  }
  /// The exact 128-bit product shifted right by 32 bits, rounding toward negative
  /// infinity; on overflow MaxValue or MinValue by the sign of the true product.
  friend Fixed operator*(Fixed a, Fixed b);
  /// |a|*2^32/|b| rounded to nearest with halves away from zero, given the sign of a*b;
  /// on overflow MaxValue or MinValue by that sign. Throws DivisionByZeroError if b is 0.
  friend Fixed operator/(Fixed a, Fixed b);

  Fixed& operator+=(Fixed b) { return *this = *this + b; }
  Fixed& operator-=(Fixed b) { return *this = *this - b; }
  Fixed& operator*=(Fixed b) { return *this = *this * b; }
  Fixed& operator/=(Fixed b) { return *this = *this / b; }

  /// Plain signed comparison of the raw values.
  friend constexpr bool operator==(Fixed a, Fixed b) = default;
  friend constexpr auto operator<=>(Fixed a, Fixed b) = default;

  /// |a|; MinValue gives MaxValue.
  static constexpr Fixed Abs(Fixed a) { return a.raw < 0 ? -a : a; }
  /// Square root rounded to nearest (digit by digit on the raw value). Throws
  /// ArgumentOutOfRangeError for a negative argument.
  static Fixed Sqrt(Fixed a);
  /// Sine from the quarter-wave table (fixed_sine_table.h), interpolated linearly. Any argument:
  /// it is reduced modulo PiTimes2 first.
  static Fixed Sin(Fixed a);
  /// Sin(a + PiOver2) for a <= 0, Sin(a - 3*PiOver2) for a > 0 (so nothing overflows).
  static Fixed Cos(Fixed a);
  /// Two-argument arctangent of (y, x) by the rational approximation
  /// z/(1 + 0.28 z^2) with z = y/x (pi/2 - z/(z^2 + 0.28) when |z| >= 1); within about
  /// 0.005 of the true angle, in [-Pi, Pi]. Atan2(0, 0) is Zero; a ratio so steep that
  /// z^2 saturates gives +-PiOver2.
  static Fixed Atan2(Fixed y, Fixed x);

 private:
  static constexpr int64_t kOneRaw = int64_t{1} << 32;
  static constexpr Fixed MaxRaw() { return FromRaw(std::numeric_limits<int64_t>::max()); }
  static constexpr Fixed MinRaw() { return FromRaw(std::numeric_limits<int64_t>::min()); }

  int64_t raw = 0;
};

inline constexpr Fixed Fixed::Zero = Fixed::FromRaw(0);
inline constexpr Fixed Fixed::One = Fixed::FromRaw(4294967296);
inline constexpr Fixed Fixed::Pi = Fixed::FromRaw(13493037704);
inline constexpr Fixed Fixed::PiOver2 = Fixed::FromRaw(6746518852);
inline constexpr Fixed Fixed::PiTimes2 = Fixed::FromRaw(26986075409);
inline constexpr Fixed Fixed::MaxValue = Fixed::FromRaw(std::numeric_limits<int64_t>::max());
inline constexpr Fixed Fixed::MinValue = Fixed::FromRaw(std::numeric_limits<int64_t>::min());

}  // namespace physics
