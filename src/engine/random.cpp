#include "engine/random.h"

namespace engine {

void Random::InitState(std::uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed ^ 0xda3e39cb94b95bdbULL;
  NextU32();
}

std::uint32_t Random::NextU32() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Rejection sampling keeps every value equally likely.
  std::uint32_t threshold = (0u - span) % span;
  std::uint32_t r;
  do {
    r = NextU32();
  } while (r < threshold);
  return static_cast<int>(static_cast<std::int64_t>(min) + (r % span));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 gives exactly 0.0 and 1.0 at the ends.
  std::uint32_t bits = NextU32() >> 8u;
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) {
  float t = value();
  float r = min + (max - min) * t;
  // Rounding may step just outside the range; clamp to the closed interval.
  float lo = min < max ? min : max;
  float hi = min < max ? max : min;
  return r < lo ? lo : (r > hi ? hi : r);
}

}  // namespace engine
