// Animator: plays named tweens on a UI element when given a trigger ("Play", "Loop",
// "Default", "Animate", "Exit", ...). It starts with the standard clips (animation_clip.h);
// AddClip adds or replaces one.
//
// The animator writes the element's presentation offset, its Transform scale and the alpha
// of a CanvasGroup on the same object (made when first needed), so it never touches the
// authored layout. A clip that does not loop holds its last values when it ends and raises
// OnClipEndEvent with its name. A trigger given while the animator is disabled is kept and
// played when it is enabled again; an unknown trigger is ignored with a debug line.
// Game time by default (a held time scale holds the animation); unscaled on request.
// Threads: main thread only.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui/animation_clip.h"

namespace engine::ui {

class Animator : public Component {
 public:
  Animator();

  void AddClip(const std::string& name, AnimationClip clip) { clips_[name] = std::move(clip); }
  bool HasClip(const std::string& name) const { return clips_.count(name) != 0; }
  /// Starts the clip of that name from its beginning.
  void SetTrigger(const std::string& name);
  /// The clip playing (or holding its end), "" before the first trigger.
  const std::string& currentClip() const { return current_; }
  /// Seconds into the current clip.
  float clipTime() const { return time_; }
  /// True while a clip is running (looping clips always are).
  bool IsPlaying() const { return playing_; }

  bool useUnscaledTime() const { return unscaled_; }
  void SetUseUnscaledTime(bool v) { unscaled_ = v; }

  /// Raised once when a non-looping clip reaches its end, with the clip's name.
  Event<const std::string&> OnClipEndEvent;

  /// Advances the current clip by `seconds` and writes its values (Update calls it).
  void Advance(float seconds);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();

  std::unordered_map<std::string, AnimationClip> clips_;
  std::string current_;
  std::string pending_;
  float time_ = 0;
  bool playing_ = false;
  bool unscaled_ = false;
};

}  // namespace engine::ui
