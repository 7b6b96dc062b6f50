// Random: a seedable generator whose sequence is the same on every machine and
// compiler (PCG32 with our own range mapping; the standard distributions are not
// portable). One seed makes a whole run repeatable.
// Threads: one instance per thread; the engine's instance is main-thread only.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { InitState(seed); }

  /// Restarts the sequence from `seed`.
  void InitState(std::uint64_t seed);

  /// Uniform integer in [min, max); returns min when max <= min.
  int Range(int min, int max);
  /// Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  /// Uniform float in [0, 1].
  float value();
  /// The next raw 32-bit output.
  std::uint32_t NextU32();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace engine
