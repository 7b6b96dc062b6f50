// The quarter-wave sine table behind Fixed::Sin: sin(k * (pi/2) / 205886) for
// k = 0 ... 205886, each rounded to the nearest Q31.32 raw value. It is computed with
// integer arithmetic only (62-bit fractions, Taylor series and angle sums), so it comes
// out identical on every machine; its digest is checked against a pinned constant when
// it is built.
// Dependencies: fixed_digest.h, engine/log.h. Threads: SineTable() may be called from any
// thread; the first call builds the table (a few milliseconds) behind a thread-safe
// initialisation, later calls only read it.
#pragma once

#include <cstdint>
#include <span>

namespace physics {

/// Entries of the table: the quarter wave is split into 205886 equal steps.
inline constexpr int kSineTableSize = 205887;

/// Digest (RawDigest over every entry in order) that the table must have on every machine.
inline constexpr uint64_t kSineTableDigest = 0xa9ea1ef62b507767ull;

/// Fills `table` (exactly kSineTableSize entries) with the raw sine values.
void BuildSineTable(std::span<int64_t> table);

/// The process-wide table, built on first use.
std::span<const int64_t> SineTable();

}  // namespace physics
