// A per-peer rate limit: a token bucket per address that holds a minute's worth of
// requests and refills evenly, so a client may come back in a burst after a pause but a
// loop cannot go on. Time is passed in.
// Memory is bounded: past limits::kRateLimitedPeers addresses the idle ones (full buckets)
// are forgotten; if all are busy the table starts afresh, letting requests through rather
// than locking everybody out.
// Threads: any; one mutex.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/store/store.h"

namespace server::backend {

class RateLimiter {
 public:
  /// `perMinute` 0 turns the limit off.
  explicit RateLimiter(int perMinute);

  /// True when `peer` may make one more request at `now` (and counts it).
  bool Allow(std::string_view peer, store::TimePoint now);

 private:
  struct Bucket {
    double tokens = 0;
    store::TimePoint updated;
  };
  void Refill(Bucket& bucket, store::TimePoint now) const;

  double capacity_;
  double perSecond_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server::backend
