// JobQueue: work posted from any thread and run on the main thread once per frame, in
// posting order. Jobs posted while the queue runs wait for the next frame.
// Threads: Post from any thread; RunAll on the main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class JobQueue {
 public:
  using Job = std::function<void()>;

  /// Appends a job; safe from any thread.
  void Post(Job job);
  /// Runs every job posted before the call, in order. Returns how many ran.
  std::size_t RunAll();
  std::size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Job> pending_;
  std::vector<Job> running_;  // kept to reuse its capacity
};

}  // namespace engine
