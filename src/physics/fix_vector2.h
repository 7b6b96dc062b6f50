// FixVector2: a planar pair of Fixed values, used to carry a body's (x, z) during the
// overlap correction of a collision. A value type: every operator returns a new vector.
// Dependencies: fixed.h. Threads: any (values, no shared state).
#pragma once

#include "physics/fixed.h"

namespace physics {

struct FixVector2 {
  Fixed x;  ///< board units
  Fixed y;  ///< board units (the board's z)

  /// (0, 0).
  constexpr FixVector2() = default;
  constexpr FixVector2(Fixed x_, Fixed y_) : x(x_), y(y_) {}

  /// Component-wise saturating sum and difference.
  friend FixVector2 operator+(const FixVector2& a, const FixVector2& b) {
    return {a.x + b.x, a.y + b.y};
  }
  friend FixVector2 operator-(const FixVector2& a, const FixVector2& b) {
    return {a.x - b.x, a.y - b.y};
  }
  /// Each component times k (Fixed product: rounds toward negative infinity, saturates).
  friend FixVector2 operator*(const FixVector2& a, Fixed k) { return {a.x * k, a.y * k}; }
  /// Each component divided by k. Throws DivisionByZeroError if k is 0.
  friend FixVector2 operator/(const FixVector2& a, Fixed k);
  /// Component-wise equality of the raw values.
  friend constexpr bool operator==(const FixVector2&, const FixVector2&) = default;

  /// Square root of x*x + y*y.
  Fixed magnitude() const;
};

}  // namespace physics
