// FixVector3: the position and velocity type of every physics body, three Fixed
// components. In the board frame x and z span the surface and y is height. A value type:
// every operator returns a new vector. Also the conversions to and from the scene's
// float vectors, including the raw transport form in which positions and forces travel
// between devices.
// Dependencies: fixed.h, engine/math.h (Vec3). Threads: any (values, no shared state).
#pragma once

#include <cstdint>
#include <string>

#include "engine/math.h"
#include "physics/fixed.h"

namespace physics {

struct FixVector3 {
  Fixed x;  ///< board units, across the board
  Fixed y;  ///< board units, height
  Fixed z;  ///< board units, along the board

  /// (0, 0, 0).
  constexpr FixVector3() = default;
  constexpr FixVector3(Fixed x_, Fixed y_, Fixed z_) : x(x_), y(y_), z(z_) {}
  /// Each component float -> Fixed: v * 2^32 truncated toward zero, saturating.
  explicit FixVector3(engine::Vec3 v);

  /// The three integers become the raw values.
  static constexpr FixVector3 FromRaw(int64_t x, int64_t y, int64_t z) {
    return {Fixed::FromRaw(x), Fixed::FromRaw(y), Fixed::FromRaw(z)};
  }
  /// Each float truncated toward zero to a 64-bit integer (saturating, NaN gives 0) and
  /// used as the raw value, with no scaling: the reading half of the transport form.
  static FixVector3 FromRaw(engine::Vec3 v);

  /// Each component Fixed -> float (nearest float of the raw value, times 2^-32).
  engine::Vec3 ToVector3() const;
  /// Each raw value as its nearest float (ties to even), with no scaling: the writing
  /// half of the transport form. FromRaw(ToVector3Raw()) keeps raw values below 2^24 in
  /// magnitude and rounds larger ones to 24 significant bits.
  engine::Vec3 ToVector3Raw() const;
  /// FromRaw(v.ToVector3Raw()): the raw values a receiving device reads from a message
  /// that carried `v` (each rounded to its nearest float, then truncated back).
  static FixVector3 TransportRoundTrip(const FixVector3& v) { return FromRaw(v.ToVector3Raw()); }

  /// Component-wise saturating sum and difference.
  friend FixVector3 operator+(const FixVector3& a, const FixVector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  friend FixVector3 operator-(const FixVector3& a, const FixVector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  /// Each component times k (Fixed product: rounds toward negative infinity, saturates).
  friend FixVector3 operator*(const FixVector3& a, Fixed k) { return {a.x * k, a.y * k, a.z * k}; }
  /// Each component divided by k. Throws DivisionByZeroError if k is 0.
  friend FixVector3 operator/(const FixVector3& a, Fixed k);
  /// Component-wise equality of the raw values.
  friend constexpr bool operator==(const FixVector3&, const FixVector3&) = default;

  /// x*x + y*y + z*z summed in that order (the squared length, no square root);
  /// saturates for components beyond about 46340.
  Fixed magnitudeFast() const;
  /// Square root of magnitudeFast().
  Fixed magnitude() const;
  /// Each component divided by magnitude(). Throws DivisionByZeroError for (0, 0, 0).
  FixVector3 normalized() const;

  /// magnitude() of a - b.
  static Fixed Distance(const FixVector3& a, const FixVector3& b);
  /// The same as Distance, square root included.
  static Fixed DistanceFast(const FixVector3& a, const FixVector3& b);
  /// Distance(a, b) < limit, exactly, with a cheap early "no" for points far apart.
  static bool IsDistanceBelow(const FixVector3& a, const FixVector3& b, Fixed limit);

  /// "x, y, z" with each component's decimal text.
  std::string ToString() const;
};

}  // namespace physics
