// Refuses to compile where float arithmetic would not round the same way on every
// machine. The few places where floats still decide a raw value (a float becoming a
// Fixed, the board's millimetre-to-unit conversion, the aim prediction) are identical
// across devices only when each float operation is rounded to single precision, as IEEE
// 754 prescribes. Two builds break that:
//   - FLT_EVAL_METHOD != 0: intermediate results are kept wider (the x87 unit of 32-bit
//     x86 keeps 80 bits), so the same expression gives a different float;
//   - -ffast-math (__FAST_MATH__): the compiler may reorder, contract and approximate.
// Included by fixed_float.h and the board reader, so nothing that makes a Fixed from a
// float builds without it.
// Dependencies: the standard library only.
#pragma once

#include <cfloat>

// clang-format off
#if defined(__FAST_MATH__)
#error "-ffast-math (or -Ofast) changes float results from one build to another: shots would \
not play alike on every device. Build without -ffast-math and -Ofast."
#elif !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "float arithmetic is evaluated at a wider precision (FLT_EVAL_METHOD != 0): shots would \
not play alike on every device. On 32-bit x86 build with -msse2 -mfpmath=sse (the build sets \
them for that processor); elsewhere use flags that evaluate float operations in float."
#endif
// clang-format on
