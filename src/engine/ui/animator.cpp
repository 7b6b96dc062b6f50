/*
 * Runs one named clip at a time: SetTrigger selects and rewinds it, Update feeds frame time to
 * Advance, and Apply samples the tracks at time_ and writes the results to the object's
 * components. After the end current_ keeps its name while playing_ stops further writes, which is
 * how the last pose stays.
 */
#include "engine/ui/animator.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

Animator::Animator() {
  for (auto& [name, clip] : StandardClips()) clips_[name] = std::move(clip);
}

void Animator::SetTrigger(const std::string& name) {
  if (clips_.count(name) == 0) {
    log::Debug("ui", "animator on '{}' has no clip '{}'", gameObject().name(), name);
    return;
  }
  if (!isActiveAndEnabled()) {
    // A single slot: a later trigger replaces one still waiting.
    pending_ = name;
    return;
  }
  pending_.clear();
  current_ = name;
  time_ = 0;
  playing_ = true;
  Apply();
  // A clip of zero length is over as soon as it is applied.
  if (clips_.at(name).duration <= 0 && !clips_.at(name).loop) Advance(0);
}

void Animator::OnEnable() {
  if (!pending_.empty()) {
    // Moved to a local because SetTrigger takes a reference and clears pending_, which would empty
    // the name while it is in use.
    std::string name = std::move(pending_);
    pending_.clear();
    SetTrigger(name);
  }
}

void Animator::Update() {
  Advance(unscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Advance(float seconds) {
  if (!playing_ || current_.empty()) return;
  const AnimationClip& clip = clips_.at(current_);
  time_ += seconds;
  bool ended = false;
  if (clip.loop && clip.duration > 0) {
    // Keeps the remainder: 1.25 s into a 1.2 s loop continues at 0.05 s.
    time_ = std::fmod(time_, clip.duration);
  } else if (time_ >= clip.duration) {
    time_ = clip.duration;
    ended = true;
  }
  Apply();
  if (ended) {
    // Cleared before the event, so a clip started by a handler is not stopped afterwards.
    playing_ = false;
    if (OnClipEndEvent.HasSubscribers()) {
      const std::string name = current_;  // a handler may start another clip
      OnClipEndEvent.Raise(name);
    }
  }
}

void Animator::Apply() {
  const AnimationClip& clip = clips_.at(current_);
  GameObject& object = gameObject();
  if (auto* rt = object.GetComponent<RectTransform>()) {
    // The current offset is the fallback, so an axis without keys is written back unchanged.
    const Vec2 offset = rt->animationOffset();
    rt->SetAnimationOffset(
        {clip.Sample(clip.offsetX, time_, offset.x), clip.Sample(clip.offsetY, time_, offset.y)});
  }
  if (!clip.scale.empty()) {
    const Vec3 s = transform().localScale();
    const float k = clip.Sample(clip.scale, time_, 1.0f);
    transform().SetLocalScale({k, k, s.z});
  }
  if (!clip.alpha.empty()) {
    auto* group = object.GetComponent<CanvasGroup>();
    if (group == nullptr) group = &object.AddComponent<CanvasGroup>();
    group->SetAlpha(clip.Sample(clip.alpha, time_, group->alpha()));
  }
}

}  // namespace engine::ui
