// RawDigest: a 64-bit FNV-1a digest of a sequence of raw 64-bit values, fed byte by byte
// in little-endian order computed arithmetically, so the digest of the same values is the
// same on little- and big-endian, 32- and 64-bit machines. Used to compare simulation
// results across builds and machines.
// Dependencies: fixed.h. Threads: a digest object belongs to one thread.
#pragma once

#include <cstdint>

#include "physics/fixed.h"

namespace physics {

class RawDigest {
 public:
  /// Adds the eight bytes of `v`, least significant first.
  void Add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      state ^= (v >> (8 * i)) & 0xFF;
      state *= kPrime;
    }
  }
  void Add(int64_t v) { Add(static_cast<uint64_t>(v)); }
  void Add(Fixed f) { Add(f.RawValue()); }
  /// The digest of everything added so far.
  uint64_t Value() const { return state; }

 private:
  static constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
  static constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t state = kOffsetBasis;
};

}  // namespace physics
