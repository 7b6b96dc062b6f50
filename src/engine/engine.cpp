#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {

namespace {
// The engines of this thread, the current one last: a constructor registers its engine,
// a destructor removes it, so the one it replaced is current again. Per thread, because
// the game server's referee plays shots in engines of its own on the server's threads
// while the game's engine runs the main thread of the same process.
thread_local std::vector<Engine*> g_engines;
}  // namespace

Engine::Engine(std::uint64_t seed) : random_(seed) {
  if (!g_engines.empty()) log::Warning("engine", "a second engine replaces the current one");
  g_engines.push_back(this);
}

Engine::~Engine() {
  for (auto& object : objects_) {
    if (object->transform().parent() == nullptr) MarkForDestruction(*object);
  }
  DestroyPending();
  std::erase(g_engines, this);
}

Engine& Engine::Instance() {
  assert(!g_engines.empty() && "no engine exists");
  return *g_engines.back();
}

bool Engine::HasInstance() { return !g_engines.empty(); }

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  GameObject& object = *objects_.back();
  if (parent != nullptr) object.transform().SetParent(parent, false);
  return object;
}

GameObject* Engine::Find(const std::string& name) const {
  for (const auto& object : objects_) {
    if (!object->IsDestroyed() && object->name() == name) return object.get();
  }
  return nullptr;
}

void Engine::Frame(double realSeconds) {
  if (!(realSeconds >= 0.0)) realSeconds = 0.0;  // also rejects NaN
  TimeState& t = time_;
  t.unscaledDeltaTime = realSeconds;
  t.realtimeSinceStartup += realSeconds;
  t.deltaTime = std::min(realSeconds, TimeState::kMaximumDeltaTime) * t.timeScale;

  // 1. Input has been filled by the backend (or a test) before this call.
  // 2. Jobs posted by other threads.
  jobs_.RunAll();
  // 3. Fixed steps.
  RunPendingStarts();
  RunFixedSteps();
  // 4. Updates, then due timer routines.
  RunPendingStarts();
  RunUpdates();
  t.time += t.deltaTime;
  RunDueTimers();
  // 5. Deferred destruction.
  DestroyPending();

  ++t.frameCount;
  input_.EndFrame();
}

std::int64_t Engine::Run(Backend& backend, std::int64_t maxFrames) {
  backend_ = &backend;
  std::int64_t frames = 0;
  while (!quitRequested_ && (maxFrames < 0 || frames < maxFrames)) {
    if (!backend.PollEvents(input_)) break;
    Frame(backend.FrameSeconds());
    backend.Present(*this);
    ++frames;
  }
  backend_ = nullptr;
  return frames;
}

void Engine::RunPendingStarts() {
  // Components added by a Start are started in the same pass.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c != nullptr && !c->started_ && c->isEnabledState_) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::RunFixedSteps() {
  TimeState& t = time_;
  t.accumulatorNanos += std::llround(t.deltaTime * 1e9);
  int steps = 0;
  while (t.accumulatorNanos >= TimeState::kFixedStepNanos && steps < TimeState::kMaxFixedStepsPerFrame) {
    t.accumulatorNanos -= TimeState::kFixedStepNanos;
    ++steps;
    ++t.fixedStepCount;
    t.fixedTime = static_cast<double>(t.fixedStepCount) * (TimeState::kFixedStepNanos * 1e-9);
    t.inFixedStep = true;
    const size_t count = components_.size();  // components made during the step wait
    for (size_t i = 0; i < count; ++i) {
      Component* c = components_[i];
      if (c != nullptr && c->started_ && c->isEnabledState_) c->FixedUpdate();
    }
    t.inFixedStep = false;
  }
  // Beyond the cap the remaining time is dropped rather than carried into the next frame.
  if (steps == TimeState::kMaxFixedStepsPerFrame) {
    t.accumulatorNanos = std::min(t.accumulatorNanos, TimeState::kFixedStepNanos - 1);
  }
}

void Engine::RunUpdates() {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c != nullptr && c->started_ && c->isEnabledState_) c->Update();
  }
}

TimerId Engine::AddTimer(Component* owner, float seconds, std::function<void()> fn, TimeBase base) {
  if (!fn) return 0;
  if (!(seconds >= 0.0f)) seconds = 0.0f;
  const double now = base == TimeBase::Game ? time_.time : time_.realtimeSinceStartup;
  TimerId id = nextTimerId_++;
  timers_.push_back(Timer{id, owner, now + static_cast<double>(seconds), base, std::move(fn)});
  return id;
}

void Engine::StopTimer(TimerId id) {
  for (auto& timer : timers_) {
    if (timer.id == id) timer.fn = nullptr;
  }
}

void Engine::StopTimersOf(const Component* owner) {
  for (auto& timer : timers_) {
    if (timer.owner == owner) timer.fn = nullptr;
  }
}

bool Engine::IsTimerPending(TimerId id) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [id](const Timer& t) { return t.id == id && t.fn; });
}

void Engine::RunDueTimers() {
  // Collect the due timers first: a routine started by a routine waits for the next frame.
  struct Due {
    double due;
    TimerId id;
  };
  std::vector<Due> due;
  for (const auto& timer : timers_) {
    const double now = timer.base == TimeBase::Game ? time_.time : time_.realtimeSinceStartup;
    if (timer.fn && timer.due <= now) due.push_back({timer.due, timer.id});
  }
  // Earliest first; equal times in the order they were started.
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return a.due != b.due ? a.due < b.due : a.id < b.id;
  });
  for (const Due& d : due) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.id == d.id; });
    if (it == timers_.end() || !it->fn) continue;  // stopped by an earlier routine
    std::function<void()> fn = std::move(it->fn);
    it->fn = nullptr;
    fn();
  }
  std::erase_if(timers_, [](const Timer& t) { return !t.fn; });
}

void Engine::MarkForDestruction(GameObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.push_back(&object);
  for (Transform* child : object.transform().children()) MarkForDestruction(child->gameObject());
}

void Engine::DestroyPending() {
  // Single components first.
  while (!componentDestroyQueue_.empty()) {
    std::vector<Component*> queue;
    queue.swap(componentDestroyQueue_);
    for (Component* c : queue) {
      GameObject& owner = c->gameObject();
      if (owner.destroyPending_) continue;  // goes with its object below
      c->RefreshState();  // destroyed_ is set: OnDisable if it was enabled
      StopTimersOf(c);
      if (c->awoken_) c->OnDestroy();
      std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
      std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
  }

  // Then whole objects; OnDestroy may destroy more, which joins this same pass.
  while (!destroyQueue_.empty()) {
    std::vector<GameObject*> queue;
    queue.swap(destroyQueue_);
    for (GameObject* object : queue) {
      for (auto& c : object->components_) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        c->RefreshState();
      }
    }
    for (GameObject* object : queue) {
      for (auto& c : object->components_) {
        StopTimersOf(c.get());
        if (c->awoken_) c->OnDestroy();
      }
    }
    for (GameObject* object : queue) {
      for (auto& c : object->components_) {
        std::replace(components_.begin(), components_.end(), c.get(), static_cast<Component*>(nullptr));
      }
      // Detach from a surviving parent; children in the queue go with their parent.
      Transform* parent = object->transform().parent();
      if (parent != nullptr && !parent->gameObject().destroyPending_) {
        std::erase(parent->children_, &object->transform());
      }
    }
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) {
      return std::find(queue.begin(), queue.end(), o.get()) != queue.end();
    });
  }
  std::erase(components_, static_cast<Component*>(nullptr));
}

}  // namespace engine
