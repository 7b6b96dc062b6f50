// Fixed-step accumulation, time scale, timer routines and the main-thread job queue.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"

namespace engine {
namespace {

// Counts both kinds of update and notes the delta time seen from inside FixedUpdate, which can no
// longer be read once Frame has returned.
class StepCounter : public Component {
 public:
  int fixedSteps = 0;
  int updates = 0;
  float lastFixedDelta = 0;
  void FixedUpdate() override {
    ++fixedSteps;
    lastFixedDelta = Time::deltaTime();
  }
  void Update() override { ++updates; }
};

struct FixedStepCase {
  std::vector<double> frames;
  int expectedSteps;
  std::int64_t expectedCarryNanos;
};

// Frame time is added up in whole nanoseconds, and each full 20,000,000 is taken off for one step.
// With 0.05 then 0.01, the first frame runs two steps and carries 10,000,000, which the second
// completes to a third step. A 0.3 s frame stops after five steps, and the 200,000,000 left over
// is cut to 19,999,999, one nanosecond short of a step, so a long frame causes no burst of steps
// later.
TEST(FixedSteps, AccumulateScaledFrameTime) {
  const FixedStepCase cases[] = {
      {{0.05}, 2, 10'000'000},              // two steps, 0.01 s carried
      {{0.05, 0.01}, 3, 0},                 // the carry completes a third step
      {{0.019}, 0, 19'000'000},             // just short of a step
      {{0.02}, 1, 0},                       // exactly one
      {{0.06}, 3, 0},                       // no float drift at multiples of the step
      {{0.3}, 5, 19'999'999},               // capped at 5 per frame; the excess is dropped
      // A 60 Hz frame is 16,666,667 ns: three of them leave one nanosecond extra.
      {{1.0 / 60, 1.0 / 60, 1.0 / 60}, 2, 10'000'001},
  };
  for (const auto& c : cases) {
    // A new engine for each case starts with an empty accumulator.
    Engine engine;
    auto& counter = GameObject::Create("c").AddComponent<StepCounter>();
    for (double f : c.frames) engine.Frame(f);
    EXPECT_EQ(counter.fixedSteps, c.expectedSteps) << "first frame " << c.frames[0];
    EXPECT_EQ(engine.time().accumulatorNanos, c.expectedCarryNanos) << "first frame " << c.frames[0];
  }
}

TEST(FixedSteps, DeltaTimeInsideAFixedStepIsTheStep) {
  Engine engine;
  auto& counter = GameObject::Create("c").AddComponent<StepCounter>();
  engine.Frame(0.05);
  EXPECT_FLOAT_EQ(counter.lastFixedDelta, 0.02f);
  EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6);
}

TEST(FixedSteps, TimeScaleZeroHoldsGameTimeAndSteps) {
  Engine engine;
  auto& counter = GameObject::Create("c").AddComponent<StepCounter>();
  Time::SetTimeScale(0);
  for (int i = 0; i < 10; ++i) engine.Frame(0.1);
  EXPECT_EQ(counter.fixedSteps, 0);
  EXPECT_EQ(counter.updates, 10);  // frames still run
  EXPECT_EQ(Time::time(), 0.0f);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f, 1e-5);
  EXPECT_EQ(Time::frameCount(), 10);
  Time::SetTimeScale(0.5f);
  // 0.08 s at half speed is 0.04 s, exactly two steps. Had the ten held frames been saved up, more
  // would run here.
  engine.Frame(0.08);
  EXPECT_EQ(counter.fixedSteps, 2);
}

class TimerOwner : public Component {};

// Game time reaches 0.04, 0.08, 0.18, 0.21 and 1.21 s. Both 0.05 timers fire on the second frame
// in the order they were started; the 0.2 timer, though started first, fires on the fourth. The
// long last frame shows that a fired timer does not repeat.
TEST(Timers, FireInDueOrderOnceAndOnlyWhenDue) {
  Engine engine;
  auto& owner = GameObject::Create("o").AddComponent<TimerOwner>();
  std::vector<std::string> fired;
  owner.StartTimer(0.2f, [&] { fired.push_back("0.2"); });
  owner.StartTimer(0.05f, [&] { fired.push_back("0.05"); });
  owner.StartTimer(0.05f, [&] { fired.push_back("0.05-second"); });
  engine.Frame(0.04);
  EXPECT_TRUE(fired.empty());
  engine.Frame(0.04);
  EXPECT_EQ(fired, (std::vector<std::string>{"0.05", "0.05-second"}));
  engine.Frame(0.1);
  EXPECT_EQ(fired.size(), 2u);  // 0.18 s: not yet
  engine.Frame(0.03);
  EXPECT_EQ(fired.back(), "0.2");
  engine.Frame(1.0);
  EXPECT_EQ(fired.size(), 3u);
}

TEST(Timers, StopOneStopAllAndOwnerDestroyed) {
  Engine engine;
  GameObject& object = GameObject::Create("o");
  auto& owner = object.AddComponent<TimerOwner>();
  auto& other = GameObject::Create("other").AddComponent<TimerOwner>();
  // Each timer adds its own amount, so the total tells which ones ran: 110 is 10 from owner and
  // 100 from other, without the 1 of the stopped timer.
  int fired = 0;
  TimerId a = owner.StartTimer(0.1f, [&] { fired += 1; });
  owner.StartTimer(0.1f, [&] { fired += 10; });
  other.StartTimer(0.1f, [&] { fired += 100; });
  owner.StopTimer(a);
  EXPECT_FALSE(owner.IsTimerPending(a));
  engine.Frame(0.2);
  EXPECT_EQ(fired, 110);

  owner.StartTimer(0.1f, [&] { fired += 1000; });
  owner.StartTimer(0.1f, [&] { fired += 1000; });
  owner.StopAllTimers();
  other.StartTimer(0.1f, [&] { fired += 100; });
  engine.Frame(0.2);
  EXPECT_EQ(fired, 210);

  owner.StartTimer(0.1f, [&] { fired += 5000; });
  Destroy(object);
  // Shorter than the 0.1 s delay, so the object is gone before its timer comes due in the next
  // frame.
  engine.Frame(0.01);  // destroyed at the end of this frame
  engine.Frame(0.5);
  EXPECT_EQ(fired, 210);
}

TEST(Timers, DeactivatingTheOwnerStopsItsRoutines) {
  Engine engine;
  GameObject& object = GameObject::Create("o");
  auto& owner = object.AddComponent<TimerOwner>();
  bool fired = false;
  owner.StartTimer(0.1f, [&] { fired = true; });
  // Switched off and on again before any frame runs: the timer is dropped for good rather than
  // paused, or the 0.2 s frame would fire it.
  object.SetActive(false);
  object.SetActive(true);
  engine.Frame(0.2);
  EXPECT_FALSE(fired);
}

TEST(Timers, GameTimeHoldsAtTimeScaleZeroRealTimeDoesNot) {
  Engine engine;
  auto& owner = GameObject::Create("o").AddComponent<TimerOwner>();
  bool game = false, real = false;
  owner.StartTimer(0.5f, [&] { game = true; }, TimeBase::Game);
  owner.StartTimer(0.5f, [&] { real = true; }, TimeBase::Real);
  // Two frames of 0.3 s bring real time to 0.6 s, past the 0.5 s delay, while game time stands
  // still. The same two frames at scale 1 then fire the game timer.
  Time::SetTimeScale(0);
  engine.Frame(0.3);
  engine.Frame(0.3);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  Time::SetTimeScale(1);
  engine.Frame(0.3);
  engine.Frame(0.3);
  EXPECT_TRUE(game);
}

TEST(Timers, RoutineStartedByARoutineWaitsForALaterFrame) {
  Engine engine;
  auto& owner = GameObject::Create("o").AddComponent<TimerOwner>();
  int chain = 0;
  // With zero delay the inner timer is due at once, yet it has to wait for the next frame.
  // Otherwise a routine that keeps restarting itself this way could hold up a frame forever.
  owner.StartTimer(0.0f, [&] {
    chain = 1;
    owner.StartTimer(0.0f, [&] { chain = 2; });
  });
  engine.Frame(0.01);
  EXPECT_EQ(chain, 1);
  engine.Frame(0.01);
  EXPECT_EQ(chain, 2);
}

TEST(Jobs, RunOncePerFrameInPostingOrderFromManyThreads) {
  Engine engine;
  constexpr int kThreads = 4;
  constexpr int kJobsPerThread = 500;
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> ran{0};
  {
    // jthread joins when destroyed, so all 2,000 jobs are posted by the time this block ends and
    // the count is checked.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kJobsPerThread; ++i) {
          engine.jobs().Post([&, t, i] {
            // The vectors need no lock, because the jobs run one after another inside Frame. Only
            // the order within each posting thread is checked, not how the threads interleave.
            seen[static_cast<size_t>(t)].push_back(i);
            ++ran;
          });
        }
      });
    }
  }
  EXPECT_EQ(ran.load(), 0);  // nothing runs off the main thread
  engine.Frame(0.01);
  EXPECT_EQ(ran.load(), kThreads * kJobsPerThread);
  for (const auto& per_thread : seen) {
    ASSERT_EQ(per_thread.size(), static_cast<size_t>(kJobsPerThread));
    for (int i = 0; i < kJobsPerThread; ++i) EXPECT_EQ(per_thread[static_cast<size_t>(i)], i);
  }
}

TEST(Jobs, JobPostedByAJobRunsNextFrame) {
  Engine engine;
  int stage = 0;
  engine.jobs().Post([&] {
    stage = 1;
    engine.jobs().Post([&] { stage = 2; });
  });
  engine.Frame(0.01);
  EXPECT_EQ(stage, 1);
  engine.Frame(0.01);
  EXPECT_EQ(stage, 2);
}

}  // namespace
}  // namespace engine
