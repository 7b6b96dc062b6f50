/*
 * Drains the counter image in fixed steps until the jammer's time has passed, then reports once
 * and removes the object.
 */
#include "match/jammer_script.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/image.h"

namespace match {

void JammerScript::FixedUpdate() {
  if (expired_) return;
  elapsedTime += engine::Time::fixedDeltaTime();
  if (DurationCounterImage != nullptr)
    DurationCounterImage->SetFillAmount(1.0f - elapsedTime / Duration);
  if (elapsedTime <= Duration) return;
  // Set before the event, so a later step cannot raise it again.
  expired_ = true;
  if (OnDestroyed.HasSubscribers()) OnDestroyed.Raise(*collisionController, index);
  engine::Destroy(gameObject());
}

}  // namespace match
