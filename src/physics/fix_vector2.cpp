// FixVector2 quotient and length.
#include "physics/fix_vector2.h"

namespace physics {

FixVector2 operator/(const FixVector2& a, Fixed k) {
  return {a.x / k, a.y / k};
}

Fixed FixVector2::magnitude() const {
  return Fixed::Sqrt(x * x + y * y);
}

}  // namespace physics
