#include "physics/physics_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "physics_test_world.h"

namespace physics {
namespace {

// A step that can be held open, so a test can act while it runs.
class GatedStep {
 public:
  void operator()() {
    std::unique_lock lock(mutex_);
    ++started_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_ || released_ >= started_; });
  }
  void WaitStarted(int n) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_ >= n; });
  }
  void ReleaseOne() {
    std::lock_guard lock(mutex_);
    ++released_;
    changed_.notify_all();
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  int Started() {
    std::lock_guard lock(mutex_);
    return started_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int started_ = 0;
  int released_ = 0;
  bool open_ = false;
};

TEST(PhysicsWorker, RequestsDuringAStepGiveExactlyOneMoreStep) {
  GatedStep gate;
  PhysicsWorker worker([&] { gate(); });
  worker.Request();
  gate.WaitStarted(1);
  EXPECT_FALSE(worker.Requested());  // cleared before the step ran

  worker.Request();  // two requests while the first step runs ...
  worker.Request();
  gate.ReleaseOne();
  gate.WaitStarted(2);  // ... make one more step
  gate.Open();
  worker.WaitIdle();
  EXPECT_EQ(worker.StepsRun(), 2u);
  EXPECT_EQ(gate.Started(), 2);
}

TEST(PhysicsWorker, PauseIsReadWhenAStepWouldStart) {
  GatedStep gate;
  PhysicsWorker worker([&] { gate(); });
  worker.Request();
  gate.WaitStarted(1);
  worker.SetPaused(true);  // the running step still finishes
  worker.Request();
  gate.Open();
  worker.WaitIdle();
  EXPECT_EQ(worker.StepsRun(), 1u);
  EXPECT_TRUE(worker.Requested());  // kept for when the world resumes

  worker.SetPaused(false);
  worker.WaitIdle();
  EXPECT_EQ(worker.StepsRun(), 2u);
}

TEST(PhysicsWorker, IdleWorkerRunsNothingAndStopsWhenDestroyed) {
  std::atomic<int> steps{0};
  {
    PhysicsWorker worker([&] { ++steps; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(steps.load(), 0);
    worker.Request();
    worker.WaitIdle();
  }  // joins; a hang here would time the test out
  EXPECT_EQ(steps.load(), 1);
}

TEST(CollisionWorld, WorkerStepsOncePerFixedStepAndStopsWithItsWorld) {
  auto t = std::make_unique<testing::TestWorld>(ThreadMode::Worker);
  auto& d = t->Add(DiscType::White, 0, 0);
  t->Start();
  d.SetVelocity(testing::V(1.0f, 0.0f));
  for (int i = 0; i < 3; ++i) {
    t->FixedStep();
    t->world->WaitIdle();
  }
  EXPECT_EQ(t->world->StepsRun(), 3u);

  t->world->Pause(true);
  t->FixedStep();
  t->world->WaitIdle();
  EXPECT_EQ(t->world->StepsRun(), 3u);
  t->world->Pause(false);
  t->world->WaitIdle();
  EXPECT_EQ(t->world->StepsRun(), 4u);

  engine::Destroy(t->world->gameObject());
  t->FixedStep();  // the destruction at the end of the frame joins the worker
  t.reset();
}

TEST(CollisionWorld, PlacementOnTheMainThreadIsNeverLostToARunningStep) {
  // Every step writes every moving-or-not body's position; without the body lock a step
  // could write back a position read before the main thread placed the body.
  testing::TestWorld t(ThreadMode::Worker);
  auto& striker = t.Add(DiscType::Striker, 0, 0);
  t.Add(DiscType::White, 2, 2);
  t.Start();
  for (int i = 0; i < 300; ++i) {
    t.FixedStep();  // requests a step that runs while we place
    const FixVector3 spot = testing::V(0.001f * static_cast<float>(i), -1.0f);
    striker.SetPosition(spot);
    t.world->WaitIdle();
    ASSERT_EQ(striker.Position(), spot) << i;
  }
}

}  // namespace
}  // namespace physics
