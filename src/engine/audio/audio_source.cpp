/*
 * Keeps a sound on two tracks: the source's own clock decides whether it plays, how far it is and
 * when it ends, while the mixer channel is the audible side and may be absent. Play notes the
 * start and queues a zero-delay timer, which takes a channel and starts the mixer. Update then
 * follows loop and volume changes and calls Stop once the end time has passed. Stop cancels the
 * timer and gives the channel back.
 */
#include "engine/audio/audio_source.h"

#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine::audio {

double AudioSource::Now() const {
  return gameObject().engine().time().realtimeSinceStartup;
}

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) {
  // NaN would slip through both comparisons, so non-finite values become 0 first; 1.7 becomes 1.
  volume_ = std::isfinite(v) ? (v < 0 ? 0 : (v > 1 ? 1 : v)) : 0.0f;
}

void AudioSource::Play() {
  if (!clip_) {
    log::Debug("audio", "'{}' has no clip to play", gameObject().name());
    return;
  }
  if (!isActiveAndEnabled()) return;
  Stop();
  playing_ = true;
  startTime_ = Now();
  endTime_ = loop_ ? kNever : clip_->lengthSeconds();
  // Real time, so a held game clock (time scale 0) does not hold the start.
  startTimer_ = StartTimer(
      0.0f, [this] { StartOnMixer(); }, TimeBase::Real);
}

void AudioSource::Stop() {
  // Cancelled so that a start queued by an earlier Play cannot fire during the next one.
  if (startTimer_ != 0) {
    StopTimer(startTimer_);
    startTimer_ = 0;
  }
  ReleaseChannel();
  playing_ = false;
}

float AudioSource::time() const {
  if (!playing_ || !clip_) return 0.0f;
  const double length = clip_->lengthSeconds();
  const double elapsed = Elapsed();
  if (length <= 0) return 0.0f;
  if (elapsed >= endTime_) return static_cast<float>(length);
  // Five seconds into a looping 2 s clip this gives 1.
  return static_cast<float>(std::fmod(elapsed, length));
}

void AudioSource::StartOnMixer() {
  startTimer_ = 0;
  if (!playing_ || !clip_) return;
  Mix_Chunk* chunk = clip_->Chunk();
  if (chunk == nullptr) return;  // silent: time still runs
  channel_ = detail::AcquireChannel(this);
  if (channel_ < 0) return;
  appliedVolume_ = detail::MixerVolume(volume_);
  Mix_Volume(channel_, appliedVolume_);
  mixerLoops_ = loop_;
  if (Mix_PlayChannel(channel_, chunk, loop_ ? -1 : 0) < 0) {
    log::Warning("audio", "cannot play {}: {}", clip_->name(), Mix_GetError());
    ReleaseChannel();
  }
}

void AudioSource::ReleaseChannel() {
  if (channel_ >= 0) detail::ReleaseChannel(channel_, this);
  channel_ = -1;
}

void AudioSource::Update() {
  if (!playing_ || !clip_) return;
  const double length = clip_->lengthSeconds();
  const double elapsed = Elapsed();
  // Switching looping on lifts the end; switching it off sets one again. For a 2 s clip at 5 s
  // that is (floor(2.5) + 1) * 2 = 6, the end of the third pass.
  if (loop_) {
    endTime_ = kNever;
  } else if (endTime_ == kNever) {
    // Looping was switched off: the pass that is playing is the last one.
    endTime_ = length > 0 ? (std::floor(elapsed / length) + 1.0) * length : 0.0;
  }
  if (elapsed >= endTime_) {
    Stop();
    return;
  }
  if (channel_ < 0) return;
  if (loop_ && !mixerLoops_ && Mix_Playing(channel_) == 0) {
    // Looping was switched on during the first pass: carry on looping from here.
    if (Mix_Chunk* chunk = clip_->Chunk();
        chunk != nullptr && Mix_PlayChannel(channel_, chunk, -1) >= 0) {
      mixerLoops_ = true;
    }
  }
  const int volume = detail::MixerVolume(volume_);
  if (volume != appliedVolume_) {
    Mix_Volume(channel_, volume);
    appliedVolume_ = volume;
  }
}

void AudioSource::OnDisable() {
  Stop();
}
void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace engine::audio
