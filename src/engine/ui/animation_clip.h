// AnimationClip: a small tween of a UI element's position offset, scale and opacity, made
// of keyframes on each track. Between two keys the value follows the clip's easing; a
// track without keys leaves its property alone.
// Threads: any (plain data).
#pragma once

#include <string>
#include <vector>

namespace engine::ui {

enum class Ease { Linear, OutCubic, InCubic, InOutSine, OutBack };

/// Eases `t` in 0..1.
float ApplyEase(Ease ease, float t);

struct Keyframe {
  float time = 0;  // seconds from the clip's start
  float value = 0;
};

struct AnimationClip {
  float duration = 0;  // seconds; 0 applies the last keys at once
  bool loop = false;
  Ease ease = Ease::OutCubic;
  std::vector<Keyframe> offsetX;  // canvas units, added to the anchored position
  std::vector<Keyframe> offsetY;
  std::vector<Keyframe> scale;  // uniform
  std::vector<Keyframe> alpha;  // opacity of the element and its children

  /// The track's value at `time` (clamped to the keys); `fallback` without keys.
  float Sample(const std::vector<Keyframe>& track, float time, float fallback) const;
};

/// The triggers that the game's panels use, as sensible small tweens:
///   "Default"  rest pose at once (no offset, scale 1, opaque),
///   "Play"     pop in: fade in while scaling 0.6 -> 1.1 -> 1,
///   "Loop"     a gentle endless pulse of scale and brightness (turn lights, hints),
///   "Animate"  slide in from the right while fading in (instruction panels),
///   "Exit"     slide out to the left while fading out,
///   "Show" / "Hide"  a quick fade and scale in or out (popups).
std::vector<std::pair<std::string, AnimationClip>> StandardClips();

}  // namespace engine::ui
