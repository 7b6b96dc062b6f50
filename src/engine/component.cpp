/*
 * Turns activity changes into lifecycle callbacks and passes timers to the object's engine.
 * SetEnabled and the engine's destruction pass both go through RefreshState. It compares the
 * wanted state with the recorded one, so repeated calls fire nothing twice.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshState();
}

void Component::RefreshState() {
  if (gameObject_ == nullptr) return;
  const bool objectActive = gameObject_->activeInHierarchy() && !destroyed_;
  if (objectActive && !awoken_) {
    // Set first, so a SetEnabled call inside Awake cannot run Awake again.
    awoken_ = true;
    Awake();
  }
  // Read after Awake, which may have cleared enabled_.
  const bool wantEnabled = objectActive && enabled_ && !destroyed_;
  if (wantEnabled && !isEnabledState_) {
    isEnabledState_ = true;
    OnEnable();
  } else if (!wantEnabled && isEnabledState_) {
    isEnabledState_ = false;
    OnDisable();
  }
  // Deactivating the object ends its timer routines, as it would end a coroutine.
  if (!gameObject_->activeInHierarchy()) gameObject_->engine().StopTimersOf(this);
}

// Needs gameObject_, which is still null during construction.
TimerId Component::StartTimer(float seconds, std::function<void()> fn, TimeBase base) {
  return gameObject_->engine().AddTimer(this, seconds, std::move(fn), base);
}

void Component::StopTimer(TimerId id) { gameObject_->engine().StopTimer(id); }
void Component::StopAllTimers() { gameObject_->engine().StopTimersOf(this); }
bool Component::IsTimerPending(TimerId id) const {
  return gameObject_->engine().IsTimerPending(id);
}

}  // namespace engine
