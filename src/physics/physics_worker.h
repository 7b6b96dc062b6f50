// PhysicsWorker: the thread on which one world runs its simulation steps, and the
// handshake with the main thread.
//
// The main thread requests a step (Request) once per fixed step; the worker clears the
// request and runs one step. A request made while a step runs makes exactly one more step
// follow; several requests during one step still give one. The pause flag is read when a
// step would start, never during one: a paused worker keeps the request pending and runs
// it once resumed. The worker sleeps on a condition variable between requests rather than
// spinning, so an idle board costs no CPU.
// Dependencies: the standard library. Threads: Request, SetPaused, WaitIdle from any
// thread (the main thread in the game); the step function runs on the worker thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace physics {

class PhysicsWorker {
 public:
  /// Starts the thread; `step` runs once per granted request.
  explicit PhysicsWorker(std::function<void()> step);
  PhysicsWorker(const PhysicsWorker&) = delete;
  PhysicsWorker& operator=(const PhysicsWorker&) = delete;
  /// Lets a running step finish, then stops and joins the thread.
  ~PhysicsWorker();

  /// Asks for one step (sets the request flag).
  void Request();
  bool Requested() const { return requested_.load(); }
  /// A paused worker starts no steps; a step already running finishes.
  void SetPaused(bool paused);
  bool Paused() const { return paused_.load(); }
  /// Steps completed so far.
  std::uint64_t StepsRun() const { return stepsRun_.load(); }
  /// Waits until no step runs and none is pending (a paused worker with a pending
  /// request counts as idle). For tools and tests that need the result of their requests.
  void WaitIdle();

 private:
  void Loop();

  std::function<void()> step_;
  std::atomic<bool> requested_{false};
  std::atomic<bool> paused_{false};
  std::atomic<std::uint64_t> stepsRun_{0};
  bool running_ = false;  // guarded by mutex_
  bool stop_ = false;     // guarded by mutex_
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::thread thread_;
};

}  // namespace physics
