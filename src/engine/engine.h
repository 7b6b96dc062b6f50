// Engine: the scene (every GameObject), its clocks, input, random numbers, timer routines,
// the main-thread job queue and the frame loop.
//
// One frame (Frame):
//   1. input (the backend's events, or what a test injected),
//   2. the main-thread job queue,
//   3. fixed steps: FixedUpdate on every active component once per 0.02 s of accumulated
//      scaled time, at most 5 per frame (the excess is dropped, so a stall never snowballs),
//   4. Update on every active component, then the timer routines that are due,
//   5. destruction of the objects marked during the frame, then drawing.
// Exactly one Engine is current at a time (Engine::Instance); tests make a fresh one each.
// Threads: main thread, except JobQueue::Post.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/job_queue.h"
#include "engine/random.h"
#include "engine/time.h"

namespace engine {

class GameObject;

class Engine {
 public:
  explicit Engine(std::uint64_t seed = 0);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  /// Destroys every object (OnDisable, OnDestroy) and clears the registration.
  ~Engine();

  /// The current engine. Asserts that one exists.
  static Engine& Instance();
  static bool HasInstance();

  /// Runs one frame that lasted `realSeconds` of real time.
  void Frame(double realSeconds);
  /// Runs frames with the backend until it quits or `maxFrames` frames ran (<0: no limit).
  /// Returns the number of frames run.
  std::int64_t Run(Backend& backend, std::int64_t maxFrames = -1);
  /// Asks Run to stop after the current frame (the game's Quit).
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  JobQueue& jobs() { return jobs_; }
  Backend* backend() const { return backend_; }

  /// Objects in creation order (destroyed ones are gone after their frame).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  /// The first object with this name anywhere in the scene (active or not), or nullptr.
  GameObject* Find(const std::string& name) const;

 private:
  friend class GameObject;
  friend class Component;
  friend void Destroy(GameObject&);
  friend void Destroy(Component&);

  struct Timer {
    TimerId id;
    Component* owner;
    double due;
    TimeBase base;
    std::function<void()> fn;
  };

  GameObject& CreateObject(std::string name, Transform* parent);
  void Register(Component* component) { components_.push_back(component); }
  void RunPendingStarts();
  void RunFixedSteps();
  void RunUpdates();
  void RunDueTimers();
  void DestroyPending();
  void MarkForDestruction(GameObject& object);

  TimerId AddTimer(Component* owner, float seconds, std::function<void()> fn, TimeBase base);
  void StopTimer(TimerId id);
  void StopTimersOf(const Component* owner);
  bool IsTimerPending(TimerId id) const;

  TimeState time_;
  Input input_;
  Random random_;
  JobQueue jobs_;
  Backend* backend_ = nullptr;
  bool quitRequested_ = false;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order; null where destroyed
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<Timer> timers_;
  TimerId nextTimerId_ = 1;
};

}  // namespace engine
