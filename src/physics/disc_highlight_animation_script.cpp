/*
 * Play arms a one-shot countdown that FixedUpdate advances and then disarms, so isPlay marks the
 * wait, not the running animation.
 */
#include "physics/disc_highlight_animation_script.h"

#include "engine/engine.h"
#include "engine/time.h"

namespace physics {

void DiscHighlightAnimationScript::Start() {
  if (animator != nullptr) animator->SetEnabled(false);
}

void DiscHighlightAnimationScript::Play() {
  waitLimit = engine::Engine::Instance().random().Range(0.1f, 0.5f);
  waitValue = 0.0f;
  isPlay = true;
}

void DiscHighlightAnimationScript::Stop() {
  isPlay = false;
  // The animator can be on although isPlay was already false.
  if (animator != nullptr) animator->SetEnabled(false);
}

void DiscHighlightAnimationScript::FixedUpdate() {
  if (!isPlay) return;
  if (waitValue < waitLimit) {
    // The step that reaches the limit still returns; the animator starts on the next one.
    waitValue += engine::Time::deltaTime();
    return;
  }
  if (animator != nullptr) animator->SetEnabled(true);
  isPlay = false;
}

}  // namespace physics
