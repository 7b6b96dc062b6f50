#include "physics/physics_worker.h"

#include <utility>

namespace physics {

PhysicsWorker::PhysicsWorker(std::function<void()> step) : step_(std::move(step)) {
  thread_ = std::thread([this] { Loop(); });
}

PhysicsWorker::~PhysicsWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void PhysicsWorker::Request() {
  {
    // Set under the mutex so the worker cannot miss the wake-up between its check and
    // its wait.
    std::lock_guard lock(mutex_);
    requested_.store(true);
  }
  wake_.notify_one();
}

void PhysicsWorker::SetPaused(bool paused) {
  {
    std::lock_guard lock(mutex_);
    paused_.store(paused);
  }
  wake_.notify_one();
  idle_.notify_all();
}

void PhysicsWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !running_ && (!requested_.load() || paused_.load() || stop_); });
}

void PhysicsWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || (requested_.load() && !paused_.load()); });
    if (stop_) break;
    // The request is cleared before the step, so one made during the step is kept.
    requested_.store(false);
    running_ = true;
    lock.unlock();
    step_();
    lock.lock();
    running_ = false;
    stepsRun_.fetch_add(1);
    idle_.notify_all();
  }
  running_ = false;
  idle_.notify_all();
}

}  // namespace physics
