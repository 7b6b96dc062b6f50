// ReplaySceneOrganizer: runs the replays of a match one after the other. The first and
// the last kept shots play as long shots with the pocket close-up, the ones between from
// a random placement; 0.1 s separate them. Before each shot after the first it announces
// the score before that shot, and at each shot's first pocketing the score after it, for
// the replay screen's score line. The replay music starts with the first shot and fades
// out during the last. The physics world is held in replay pause from Play to Stop, so
// the player alone moves the bodies.
// One ReplaySceneOrganizer exists in the scene (ReplaySceneOrganizer::Instance).
// Dependencies: engine (Component, Event, timers, audio), physics (world), match (replay
// music), replay (manager, player). Threads: main thread only.
#pragma once

#include <functional>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/event.h"

namespace engine::audio {
class AudioSource;
}
namespace physics {
class CollisionScript;
}

namespace replay {

class ReplayManager;
class ReplayPlayer;

class ReplaySceneOrganizer : public engine::Component {
 public:
  /// Seconds between two replays.
  static constexpr float kGapSeconds = 0.1f;
  /// The music's volume moves toward 0 by this factor per second during the last replay.
  static constexpr float kFadeRate = 2.0f;

  struct Links {
    ReplayManager* manager = nullptr;           ///< nullptr: ReplayManager::Instance
    ReplayPlayer* player = nullptr;             ///< nullptr: ReplayPlayer::Instance
    physics::CollisionScript* world = nullptr;  ///< held in replay pause while replays run
    /// Starts the replay music; returns its source, or nullptr when sound is off.
    /// Empty: the match's UISoundScript.
    std::function<engine::audio::AudioSource*()> playMusic;
  };

  ReplaySceneOrganizer() : ReplaySceneOrganizer(Links{}) {}
  explicit ReplaySceneOrganizer(Links links);
  ~ReplaySceneOrganizer() override;

  static ReplaySceneOrganizer& Instance();
  static bool HasInstance();

  /// (Score, OpponentScore) for the score line.
  engine::Event<int, int> OnReplayIndexChangeEvent;
  /// Raised with the index of each replay as it starts playing.
  engine::Event<int> OnReplayStartedEvent;

  /// Starts the sequence from the first kept shot.
  void Play();
  /// Ends it: the world moves the bodies again, the music stops.
  void Stop();

  int currentReplayIndex = 0;
  bool isMusicFadeOut = false;
  /// The source playing the replay music, or nullptr.
  engine::audio::AudioSource* replayMusic() const { return replayMusic_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  ReplayManager* Manager() const;
  ReplayPlayer* Player() const;
  int ReplayCount() const;
  void OnDiscPotted();
  void OnReplayEnded();
  void PlayNext(int index);
  void Announce(int index);
  // The music source while it still plays our clip (the sound pool hands sources on).
  engine::audio::AudioSource* Music() const;
  void StopMusic();

  Links links_;
  engine::audio::AudioSource* replayMusic_ = nullptr;
  engine::audio::AudioClipPtr musicClip_;
  engine::SubscriptionBag subscriptions_;
  bool subscribed_ = false;
};

}  // namespace replay
