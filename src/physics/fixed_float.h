// Exact conversions between single-precision floats and 64-bit integers, done on the
// float's bit pattern with integer arithmetic only, so that every machine gives the same
// result whatever its floating-point unit, rounding mode or compiler does.
// Dependencies: the standard library only. Threads: any (pure functions).
#pragma once

#include <cstdint>

namespace physics {

/// f * 2^scaleExponent truncated toward zero, saturating at the int64 range. NaN gives 0.
/// With scaleExponent 32 this is the float-to-Fixed raw value; with 0 it is a plain
/// truncating conversion.
int64_t TruncateFloatToInt64(float f, int scaleExponent);

/// The float nearest to v (ties to even), multiplied by 2^scaleExponent. With -32 this is
/// the Fixed-to-float value; with 0 it is a plain rounding conversion. The scaling is
/// exact for the exponents used here (-32 and 0), since no result is subnormal.
float Int64ToNearestFloat(int64_t v, int scaleExponent);

}  // namespace physics
