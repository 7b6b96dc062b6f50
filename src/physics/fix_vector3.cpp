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

std::string FixVector3::ToString() const {
  return x.ToString() + ", " + y.ToString() + ", " + z.ToString();
}

}  // namespace physics
