// Pins the digests of the fixed-point workload. Every build configuration runs this
// (Debug and Release, sanitizers, gcc and clang), so a compiler, flag or code change that
// alters a single result bit fails here; scripts/cross-check compares the same digests
// on other architectures.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "physics/fixed_digest_suite.h"

namespace physics {
namespace {

TEST(FixedDigest, WorkloadDigestsArePinned) {
  const std::map<std::string, uint64_t> expected = {
      {"sine-table", 0xa9ea1ef62b507767ull}, {"add-sub-neg-abs", 0xa71191a2f0bdd97aull},
      {"mul", 0xd2af05e144c57871ull},        {"div", 0x330e41f7e22d6d48ull},
      {"sqrt", 0x57da4eef523ea2a3ull},       {"sin-cos", 0xd83feb2264b476daull},
      {"atan2", 0x794ab34e6a073590ull},      {"conversions", 0x80f330348c30facfull},
      {"vectors", 0x8437a9b8362e7710ull},
  };
  std::map<std::string, uint64_t> actual;
  for (const NamedDigest& d : RunFixedDigestSuite()) actual[d.name] = d.value;
  EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace physics
