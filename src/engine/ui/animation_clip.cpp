/*
 * Evaluates keyframe tracks and builds the stock clips. Sample finds the two keys around a time,
 * turns the position between them into a 0..1 fraction and bends it with ApplyEase before blending
 * the values. The easing therefore restarts in every segment instead of spanning the whole clip.
 */
#include "engine/ui/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace engine::ui {

float ApplyEase(Ease ease, float t) {
  t = math::Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InCubic:
      return t * t * t;
    case Ease::InOutSine:
      return 0.5f - 0.5f * std::cos(t * math::kPi);
    case Ease::OutBack: {
      // Overshoots by about 10 % before settling: a lively pop.
      constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
      const float u = t - 1.0f;
      // At t = 0, u is -1 and the sum is 1 - c3 + c1 = 0; at t = 1 it is exactly 1, so both ends
      // still meet their keys.
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

// Keys must be in ascending time order, since the search below is binary.
float AnimationClip::Sample(const std::vector<Keyframe>& track, float time, float fallback) const {
  if (track.empty()) return fallback;
  // These two returns leave only times strictly inside the track, so the search has a key on both
  // sides and next - 1 is valid.
  if (time <= track.front().time) return track.front().value;
  if (time >= track.back().time) return track.back().value;
  auto next = std::upper_bound(track.begin(), track.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  auto prev = next - 1;
  const float span = next->time - prev->time;
  const float t = span > 0 ? (time - prev->time) / span : 1.0f;
  // For "Play" scale at 0.11 s, t is 0.5, OutCubic gives 0.875, and the result is 0.6 + 0.5 *
  // 0.875 = 1.0375.
  return prev->value + (next->value - prev->value) * ApplyEase(ease, t);
}

std::vector<std::pair<std::string, AnimationClip>> StandardClips() {
  std::vector<std::pair<std::string, AnimationClip>> clips;
  {
    AnimationClip c;
    // Single keys rather than empty tracks: they overwrite whatever offset, scale and alpha an
    // earlier clip left behind.
    c.offsetX = {{0, 0}};
    c.offsetY = {{0, 0}};
    c.scale = {{0, 1}};
    c.alpha = {{0, 1}};
    clips.emplace_back("Default", c);
  }
  {
    AnimationClip c;
    c.duration = 0.35f;
    c.ease = Ease::OutCubic;
    c.scale = {{0, 0.6f}, {0.22f, 1.1f}, {0.35f, 1.0f}};
    // The fade ends before the clip does; Sample holds 1 for the remaining time.
    c.alpha = {{0, 0}, {0.18f, 1}};
    clips.emplace_back("Play", c);
  }
  {
    AnimationClip c;
    c.duration = 1.2f;
    c.loop = true;
    c.ease = Ease::InOutSine;
    // First and last keys are equal, so the wrap back to time 0 does not jump.
    c.scale = {{0, 1}, {0.6f, 1.08f}, {1.2f, 1}};
    c.alpha = {{0, 1}, {0.6f, 0.7f}, {1.2f, 1}};
    clips.emplace_back("Loop", c);
  }
  {
    AnimationClip c;
    c.duration = 0.4f;
    c.ease = Ease::OutCubic;
    c.offsetX = {{0, 80}, {0.4f, 0}};
    c.alpha = {{0, 0}, {0.3f, 1}};
    clips.emplace_back("Animate", c);
  }
  {
    AnimationClip c;
    c.duration = 0.3f;
    c.ease = Ease::InCubic;
    c.offsetX = {{0, 0}, {0.3f, -80}};
    c.alpha = {{0, 1}, {0.3f, 0}};
    clips.emplace_back("Exit", c);
  }
  {
    AnimationClip c;
    c.duration = 0.25f;
    c.ease = Ease::OutBack;
    c.scale = {{0, 0.85f}, {0.25f, 1}};
    c.alpha = {{0, 0}, {0.15f, 1}};
    clips.emplace_back("Show", c);
  }
  {
    AnimationClip c;
    c.duration = 0.2f;
    c.ease = Ease::InCubic;
    c.scale = {{0, 1}, {0.2f, 0.85f}};
    c.alpha = {{0, 1}, {0.2f, 0}};
    clips.emplace_back("Hide", c);
  }
  return clips;
}

}  // namespace engine::ui
