// Builds the quarter-wave sine table with integer arithmetic only.
//
// Working precision is Q2.62 (unsigned 64-bit, 1.0 = 2^62), thirty bits finer than the
// table's Q31.32 entries. Entry k = i * kSplit + j is sin(A + B) = sin A cos B + cos A sin B
// with A = i * kSplit steps and B = j steps, so only 2 * kSplit angles need a Taylor
// series and each entry costs two wide products. The accumulated error stays within a few
// units of 2^-62, far below the half raw unit at which an entry's rounding could change.
#include "physics/fixed_sine_table.h"

#include <cassert>
#include <mutex>
#include <vector>

#include "engine/log.h"
#include "physics/fixed_digest.h"
#include "physics/fixed_wide.h"

namespace physics {
namespace {

constexpr int kFracBits = 62;
constexpr uint64_t kWorkOne = uint64_t{1} << kFracBits;
/// pi/2 * 2^62 rounded to nearest (pi = 3.243F6A8885A308D3... in hexadecimal).
constexpr uint64_t kPiOver2Work = 0x6487ED5110B4611Aull;
/// The number of steps in the quarter wave.
constexpr uint64_t kSteps = kSineTableSize - 1;
/// sqrt(kSineTableSize) rounded up: kSplit * kSplit >= kSineTableSize.
constexpr int kSplit = 454;
static_assert(kSplit * kSplit >= kSineTableSize && (kSplit - 1) * (kSplit - 1) < kSineTableSize);

/// (a * b) >> 62, truncated.
uint64_t MulWork(uint64_t a, uint64_t b) {
  const wide::U128 p = wide::Multiply(a, b);
  return (p.hi << (64 - kFracBits)) | (p.lo >> kFracBits);
}

/// The angle of step k, k * (pi/2) / kSteps in Q2.62, rounded to nearest.
uint64_t StepAngle(uint64_t k) {
  const wide::U128 p = wide::Multiply(k, kPiOver2Work);
  uint64_t remainder;
  uint64_t q = wide::Divide(p.hi, p.lo, kSteps, remainder);
  if (remainder >= kSteps - remainder) ++q;
  return q;
}

struct SinCos {
  uint64_t sin;
  uint64_t cos;
};

/// sin and cos of x in [0, pi/2] (Q2.62) by their Taylor series. Terms are added with
/// wrapping unsigned arithmetic: partial sums may dip below zero, the final sum is in
/// [0, 1] and therefore exact modulo 2^64.
SinCos TaylorSinCos(uint64_t x) {
  const uint64_t x2 = MulWork(x, x);  // below 2.47, fits in Q2.62
  uint64_t sinSum = x, sinTerm = x;
  uint64_t cosSum = kWorkOne, cosTerm = kWorkOne;
  bool subtract = true;
  for (uint64_t n = 1; sinTerm != 0 || cosTerm != 0; n += 2, subtract = !subtract) {
    // cos term n+1 = cos term n-1 * x^2 / (n (n+1)); sin term n+2 = sin term n * x^2 / ((n+1)(n+2))
    cosTerm = MulWork(cosTerm, x2) / (n * (n + 1));
    sinTerm = MulWork(sinTerm, x2) / ((n + 1) * (n + 2));
    cosSum = subtract ? cosSum - cosTerm : cosSum + cosTerm;
    sinSum = subtract ? sinSum - sinTerm : sinSum + sinTerm;
  }
  return {sinSum, cosSum};
}

uint64_t ComputeDigest(std::span<const int64_t> table) {
  RawDigest digest;
  for (int64_t v : table) digest.Add(v);
  return digest.Value();
}

}  // namespace

void BuildSineTable(std::span<int64_t> table) {
  assert(table.size() == static_cast<size_t>(kSineTableSize));
  if (table.size() != static_cast<size_t>(kSineTableSize)) return;

  SinCos fine[kSplit];    // angles of j steps
  SinCos coarse[kSplit];  // angles of i * kSplit steps
  for (int j = 0; j < kSplit; ++j) fine[j] = TaylorSinCos(StepAngle(static_cast<uint64_t>(j)));
  for (int i = 0; i < kSplit; ++i) {
    coarse[i] = TaylorSinCos(StepAngle(static_cast<uint64_t>(i) * kSplit));
  }

  constexpr int kDropBits = kFracBits - 32;
  constexpr uint64_t kHalf = uint64_t{1} << (kDropBits - 1);
  int k = 0;
  for (int i = 0; i < kSplit && k < kSineTableSize; ++i) {
    const SinCos a = coarse[i];
    for (int j = 0; j < kSplit && k < kSineTableSize; ++j, ++k) {
      const SinCos b = fine[j];
      const uint64_t s = MulWork(a.sin, b.cos) + MulWork(a.cos, b.sin);
      table[static_cast<size_t>(k)] = static_cast<int64_t>((s + kHalf) >> kDropBits);
    }
  }
}

std::span<const int64_t> SineTable() {
  // Built once for the whole process and never changed afterwards, so readers on any
  // thread need no lock once the initialisation has finished.
  static const std::vector<int64_t> table = [] {
    std::vector<int64_t> t(kSineTableSize);
    BuildSineTable(t);
    const uint64_t digest = ComputeDigest(t);
    if (digest != kSineTableDigest) {
      // Shots would not replay identically on other devices: say so loudly.
      engine::log::Error("fixed", "sine table digest {:016x} differs from the expected {:016x}",
                         digest, kSineTableDigest);
    }
    return t;
  }();
  return table;
}

}  // namespace physics
