/*
 * Finds or creates the peer's bucket, tops it up for the time passed and takes one token, all
 * under one lock.
 */
#include "server/backend/rate_limiter.h"

#include <algorithm>
#include <iterator>

#include "server/limits.h"

namespace server::backend {

// With 30 per minute the bucket holds 30 tokens and gains half a token a second.
RateLimiter::RateLimiter(int perMinute)
    : capacity_(std::max(perMinute, 0)), perSecond_(std::max(perMinute, 0) / 60.0) {}

void RateLimiter::Refill(Bucket& bucket, store::TimePoint now) const {
  // An equal or earlier time changes nothing, so tokens cannot shrink here.
  if (now <= bucket.updated) return;
  double seconds = std::chrono::duration<double>(now - bucket.updated).count();
  bucket.tokens = std::min(capacity_, bucket.tokens + seconds * perSecond_);
  bucket.updated = now;
}

bool RateLimiter::Allow(std::string_view peer, store::TimePoint now) {
  if (capacity_ <= 0) return true;
  std::lock_guard lock(mutex_);
  auto found = buckets_.find(std::string(peer));
  if (found == buckets_.end()) {
    if (buckets_.size() >= limits::kRateLimitedPeers) {
      for (auto it = buckets_.begin(); it != buckets_.end();) {
        // Stored counts date from the peer's last refill, so each is brought up to now before the
        // fullness test.
        Refill(it->second, now);
        it = it->second.tokens >= capacity_ ? buckets_.erase(it) : std::next(it);
      }
      if (buckets_.size() >= limits::kRateLimitedPeers) buckets_.clear();
    }
    found = buckets_.emplace(std::string(peer), Bucket{capacity_, now}).first;
  }
  Bucket& bucket = found->second;
  Refill(bucket, now);
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

}  // namespace server::backend
