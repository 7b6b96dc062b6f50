// The sine table: every entry against a long-double reference, and its digest, which is
// the same on every machine (scripts/cross-check compares it across architectures).
#include "physics/fixed_sine_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/fixed_digest.h"

namespace physics {
namespace {

TEST(FixedSineTable, EveryEntryIsTheSineRoundedToTheNearestRawValue) {
  const std::span<const int64_t> table = SineTable();
  ASSERT_EQ(table.size(), static_cast<size_t>(kSineTableSize));
  const long double step = 1.57079632679489661923132169163975144L / (kSineTableSize - 1);
  int ambiguous = 0;
  for (int k = 0; k < kSineTableSize; ++k) {
    const long double exact = std::sin(step * k) * 4294967296.0L;
    const long double nearest = std::floor(exact + 0.5L);
    // Where the exact value lies within long double's own error of a half raw unit, the
    // reference cannot decide the rounding; either neighbour is then accepted.
    if (std::fabs(exact - std::floor(exact) - 0.5L) < 1e-6L) {
      ++ambiguous;
      ASSERT_LE(std::fabs(static_cast<long double>(table[k]) - exact), 0.5L + 1e-6L) << k;
      continue;
    }
    ASSERT_EQ(table[k], static_cast<int64_t>(nearest)) << "entry " << k;
  }
  EXPECT_EQ(table.front(), 0);
  EXPECT_EQ(table.back(), int64_t{1} << 32);
  EXPECT_LT(ambiguous, 10);
}

TEST(FixedSineTable, DigestIsPinnedAndRebuildingGivesTheSameTable) {
  std::vector<int64_t> rebuilt(kSineTableSize);
  BuildSineTable(rebuilt);
  RawDigest digest;
  for (int64_t v : rebuilt) digest.Add(v);
  EXPECT_EQ(digest.Value(), kSineTableDigest);
  const std::span<const int64_t> table = SineTable();
  EXPECT_TRUE(std::equal(table.begin(), table.end(), rebuilt.begin(), rebuilt.end()));
}

}  // namespace
}  // namespace physics
