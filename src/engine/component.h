// Component: behaviour attached to a GameObject, with the engine's lifecycle callbacks
// and timer routines owned by the component.
//
// Lifecycle: Awake when the object is first active in the hierarchy (at once when it is
// created active), OnEnable/OnDisable whenever the component becomes active-and-enabled or
// stops being so, Start before the component's first FixedUpdate or Update, then
// FixedUpdate per fixed step and Update per frame, OnDestroy at the end of the frame in
// which it was destroyed. Components run in creation order.
// Timer routines stop when their owner is destroyed or its object is deactivated.
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class GameObject;
class Transform;
class Engine;
class Component;
void Destroy(Component& component);

/// Which clock a timer routine waits on.
enum class TimeBase {
  Game,  // scaled game time: held while the time scale is 0
  Real,  // real time since start-up
};

/// Identifies a timer routine; 0 is never a valid id.
using TimerId = std::uint64_t;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// True when enabled and the object is active in the hierarchy.
  bool isActiveAndEnabled() const { return isEnabledState_; }

  /// Waits `seconds`, then calls `fn` (once), unless stopped first.
  TimerId StartTimer(float seconds, std::function<void()> fn, TimeBase base = TimeBase::Game);
  /// Stops one timer routine of this component; unknown or finished ids are ignored.
  void StopTimer(TimerId id);
  /// Stops every timer routine of this component.
  void StopAllTimers();
  /// True while the timer has neither fired nor been stopped.
  bool IsTimerPending(TimerId id) const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend void Destroy(Component&);

  // Brings the lifecycle in line with the object's activity and the enabled flag.
  void RefreshState();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool isEnabledState_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
