// FixVector3 conversions, lengths and text.
#include "physics/fix_vector3.h"

#include "physics/fixed_float.h"

namespace physics {

FixVector3::FixVector3(engine::Vec3 v) : x(v.x), y(v.y), z(v.z) {}

FixVector3 FixVector3::FromRaw(engine::Vec3 v) {
  return FromRaw(TruncateFloatToInt64(v.x, 0), TruncateFloatToInt64(v.y, 0),
                 TruncateFloatToInt64(v.z, 0));
}

engine::Vec3 FixVector3::ToVector3() const {
  return {x.ToFloat(), y.ToFloat(), z.ToFloat()};
}

engine::Vec3 FixVector3::ToVector3Raw() const {
  return {Int64ToNearestFloat(x.RawValue(), 0), Int64ToNearestFloat(y.RawValue(), 0),
          Int64ToNearestFloat(z.RawValue(), 0)};
}

FixVector3 operator/(const FixVector3& a, Fixed k) {
  return {a.x / k, a.y / k, a.z / k};
}

Fixed FixVector3::magnitudeFast() const {
  // Every component takes part, in the order x, y, z, each sum saturating.
  return x * x + y * y + z * z;
}

Fixed FixVector3::magnitude() const {
  return Fixed::Sqrt(magnitudeFast());
}

FixVector3 FixVector3::normalized() const {
  return *this / magnitude();
}

Fixed FixVector3::Distance(const FixVector3& a, const FixVector3& b) {
  return (a - b).magnitude();
}

Fixed FixVector3::DistanceFast(const FixVector3& a, const FixVector3& b) {
  return Distance(a, b);
}

bool FixVector3::IsDistanceBelow(const FixVector3& a, const FixVector3& b, Fixed limit) {
  // The early "no" for a point more than twice the limit away on x or z holds only where
  // rounding and saturation cannot hide that much. From a limit of 2^16 raw such a
  // component is at least 2^17 raw, its square rounded down keeps over three quarters of
  // the true square, and the root of the sum is then above 0.86 of the component, so above
  // the limit. Below 2^16 raw a square can round to zero (3 raw units apart is Distance 0);
  // above the root of MaxValue a saturated sum of squares reads less than the limit
  // however far apart the points are. Outside that band Distance alone decides.
  constexpr Fixed kShortcutFloor = Fixed::FromRaw(int64_t{1} << 16);
  constexpr Fixed kShortcutCeiling = Fixed::FromRaw(199032864766430);  // Sqrt(MaxValue)
  if (limit >= kShortcutFloor && limit <= kShortcutCeiling) {
    const Fixed twice = limit + limit;
    if (Fixed::Abs(a.x - b.x) > twice || Fixed::Abs(a.z - b.z) > twice) return false;
  }
  return Distance(a, b) < limit;
}

std::string FixVector3::ToString() const {
  return x.ToString() + ", " + y.ToString() + ", " + z.ToString();
}

}  // namespace physics
