/*
 * Swaps the two lists under the mutex and runs the jobs after releasing it, so a job can itself
 * call Post without deadlock.
 */
#include "engine/job_queue.h"


namespace engine {

void JobQueue::Post(Job job) {
  if (!job) return;
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(job));
}

std::size_t JobQueue::RunAll() {
  {
    std::lock_guard lock(mutex_);
    running_.swap(pending_);
  }
  std::size_t count = running_.size();
  for (auto& job : running_) job();
  running_.clear();
  return count;
}

std::size_t JobQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace engine
