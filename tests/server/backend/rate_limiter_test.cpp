// The per-address rate limit, driven by a clock of the test's own.
#include "server/backend/rate_limiter.h"

#include <gtest/gtest.h>

namespace server::backend {
namespace {

using namespace std::chrono_literals;

TEST(RateLimiterTest, AMinuteOfBurstThenOneRequestPerRefillPerAddress) {
  const store::TimePoint t0{std::chrono::seconds(1'767'225'600)};
  RateLimiter limiter(60);  // one a second, a burst of 60
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(limiter.Allow("10.0.0.1", t0)) << i;
  EXPECT_FALSE(limiter.Allow("10.0.0.1", t0));
  // Another address has a bucket of its own.
  EXPECT_TRUE(limiter.Allow("10.0.0.2", t0));
  // The first refills at one a second: not yet at 0.9 s, one at 1.1 s, then none again.
  EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + 900ms));
  EXPECT_TRUE(limiter.Allow("10.0.0.1", t0 + 1100ms));
  EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + 1200ms));
  // A clock that steps back gives nothing back and breaks nothing.
  EXPECT_FALSE(limiter.Allow("10.0.0.1", t0));
  // A long pause refills to the burst, not beyond.
  int allowed = 0;
  while (limiter.Allow("10.0.0.1", t0 + 1h)) ++allowed;
  EXPECT_EQ(allowed, 60);
}

TEST(RateLimiterTest, ZeroTurnsTheLimitOff) {
  RateLimiter limiter(0);
  const store::TimePoint now{};
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(limiter.Allow("10.0.0.1", now));
}

}  // namespace
}  // namespace server::backend
