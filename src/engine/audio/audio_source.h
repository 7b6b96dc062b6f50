// AudioSource: plays one clip at a time on the object it is attached to: clip, volume,
// loop, Play, Stop, whether it is playing, the playback time and the clip's length.
//
// Time is kept by the source from the engine's real-time clock, with or without a device,
// so a game waiting for a clip to end behaves the same headless. Play starts the sound at
// the end of the frame: volume and loop set right after Play (as a pool of sources does)
// apply to that sound from its first sample. Changing loop while a sound plays takes
// effect at the end of the current pass. Deactivating the object stops the sound.
// Dependencies: AudioClip, the audio system's channels. Threads: main thread only.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/component.h"

namespace engine::audio {

class AudioSource : public Component {
 public:
  const AudioClipPtr& clip() const { return clip_; }
  /// Replacing the clip stops the sound that is playing.
  void SetClip(AudioClipPtr clip);
  /// 0..1.
  float volume() const { return volume_; }
  void SetVolume(float v);
  bool loop() const { return loop_; }
  void SetLoop(bool v) { loop_ = v; }

  /// Starts the clip from its beginning (restarting it if it plays). Without a clip or on
  /// an inactive object nothing happens.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  /// Seconds into the clip (within the current pass when looping).
  float time() const;
  /// The clip's length in seconds (0 without a clip).
  float clipLength() const { return clip_ ? clip_->length() : 0.0f; }

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  double Now() const;
  double Elapsed() const { return Now() - startTime_; }
  void StartOnMixer();
  void ReleaseChannel();

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playing_ = false;
  static constexpr double kNever = 1e300;
  double startTime_ = 0;
  double endTime_ = kNever;  // seconds after the start at which the sound ends
  int channel_ = -1;
  bool mixerLoops_ = false;
  int appliedVolume_ = -1;
  TimerId startTimer_ = 0;
};

}  // namespace engine::audio
