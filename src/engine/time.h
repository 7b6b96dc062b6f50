// Time: the clocks of the current frame, read through static accessors as game code
// expects. Values come from the running Engine; during FixedUpdate, deltaTime() is the
// fixed step and time() is the fixed-step clock.
// Threads: main thread only.
#pragma once

#include <cstdint>

namespace engine {

/// The clocks of one engine instance.
struct TimeState {
  static constexpr std::int64_t kFixedStepNanos = 20'000'000;  // 0.02 s
  static constexpr int kMaxFixedStepsPerFrame = 5;
  /// Longest frame the game clock accepts; a longer stall (debugger, window drag)
  /// counts as this long so the simulation does not try to catch up.
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

  double timeScale = 1.0;
  double deltaTime = 0.0;          // scaled duration of the current frame, seconds
  double unscaledDeltaTime = 0.0;  // real duration of the current frame, seconds
  double time = 0.0;               // scaled game time at the start of this frame
  double fixedTime = 0.0;          // game time of the current fixed step
  double realtimeSinceStartup = 0.0;
  std::int64_t frameCount = 0;
  std::int64_t fixedStepCount = 0;
  std::int64_t accumulatorNanos = 0;  // scaled time not yet consumed by fixed steps
  bool inFixedStep = false;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return 0.02f; }
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float timeScale();
  /// 0 holds game time, fixed steps and game-time timer routines; negative values count as 0.
  static void SetTimeScale(float scale);
  static std::int64_t frameCount();
};

}  // namespace engine
