// A fixed, reproducible workload over the fixed-point types whose results are summarised
// as digests: the whole sine table, and every operation over a shared table of edge values
// and sweeps. Two builds or machines that print the same digests compute the same bits.
// tools/fixed-digest prints them (scripts/cross-check compares architectures) and the
// tests pin them (compiler and optimisation changes).
// Dependencies: fixed.h, fix_vector3.h, fix_vector2.h, fixed_digest.h. Threads: any.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace physics {

/// Raw values that stress the arithmetic: the limits, carries across the 32-bit halves,
/// small and large fractions, the constants, and a reproducible spread of every bit length
/// and both signs.
std::vector<int64_t> FixedEdgeValues();

struct NamedDigest {
  std::string name;  ///< operation family, e.g. "mul"
  uint64_t value;    ///< RawDigest of every result of that family, in a fixed order
};

/// Runs the whole workload (well under a second natively) and returns one digest per family.
std::vector<NamedDigest> RunFixedDigestSuite();

}  // namespace physics
