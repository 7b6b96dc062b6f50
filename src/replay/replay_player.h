// ReplayPlayer: plays one kept shot (ReplayManager::Replays) on the real bodies of the
// board while the physics world is held in replay pause. Playback starts three frames
// before the strike, at full speed, and slows down to under half speed within the first
// 80 steps, interpolating between the recorded frames; the camera (ReplayCameraPlacement)
// glides along. A long-shot replay switches to the pocket close-up 15 frames before the
// first pocketing; every replay raises OnDiscPottedEvent when it reaches that pocketing
// and ends ten frames after it (or at the end of the frames), raising OnReplayEndedEvent.
// One ReplayPlayer exists in the scene (ReplayPlayer::Instance).
// Dependencies: engine (Component, Event, Transform, Random), physics (world, bodies,
// renderers), shot (striker trail, arrow lines), match (striker catalogue), replay.
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/event.h"
#include "replay/replay_camera_placement.h"
#include "replay/replay_manager.h"

namespace match {
class StrikerCatalogue;
}
namespace shot {
class ArrowScript;
class StrikerScript;
}  // namespace shot

namespace replay {

class ReplayPlayer : public engine::Component {
 public:
  /// Frames before the strike at which playback starts.
  static constexpr int kLeadInFrames = 3;
  /// The long shot cuts to the pocket this many frames before the first pocketing, and
  /// steps back this many frames as it cuts.
  static constexpr int kCloseUpFrames = 15;
  static constexpr int kCloseUpStepBack = 2;
  /// Frames played after the first pocketing.
  static constexpr int kFramesAfterPocketing = 10;
  /// The playback rate shrinks by this factor per step while above kSlowestSpeed.
  static constexpr float kSlowDown = 0.99f;
  static constexpr float kSlowestSpeed = 0.45f;
  /// Frames advanced per second of game time at rate 1 (one frame per step).
  static constexpr float kFramesPerSecond = 20.0f;

  struct Links {
    ReplayManager* manager = nullptr;                     ///< nullptr: ReplayManager::Instance
    physics::CollisionScript* world = nullptr;            ///< the board whose bodies are moved
    engine::Transform* camera = nullptr;                  ///< the scene camera
    shot::StrikerScript* striker = nullptr;               ///< dressed and given its trail
    shot::ArrowScript* arrow = nullptr;                   ///< its lines go off
    match::StrikerCatalogue* strikerCatalogue = nullptr;  ///< nullptr: the root's, if any
    engine::Random* random = nullptr;                     ///< nullptr: the engine's
  };

  ReplayPlayer() : ReplayPlayer(Links{}) {}
  explicit ReplayPlayer(Links links);
  ~ReplayPlayer() override;

  static ReplayPlayer& Instance();
  static bool HasInstance();

  engine::Event<> OnReplayEndedEvent;
  engine::Event<> OnDiscPottedEvent;

  /// Plays shot `index` from the long shot, with the close-up before the pocketing.
  void PlayLongShot(int index);
  /// Plays shot `index` from the random placement, without the close-up.
  void PlayLongSingle(int index);

  bool IsPlayMode() const { return isPlayMode; }
  void SetIsPlayMode(bool value) { isPlayMode = value; }

  int currentIndex = 0;
  float lerpValue = 0.0f;
  float lerpSpeed = 0.15f;
  bool isPottedDataDispatched = false;
  bool bCloseCircuitCamera = true;
  const ReplayManager::ReplayInstance* CurrentReplayInstance() const {
    return currentReplayInstance;
  }
  ReplayCameraPlacement& cameraPlacement() { return *cameraPlacement_; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  ReplayManager* Manager() const;
  // Starts shot `index` with or without the long shot; false when there is no such shot.
  bool Begin(int index, bool longShot);
  void PrepareShot();
  void EndShot();
  void ShowFrame(const ReplayManager::ReplayDisc& track);

  Links links_;
  bool isPlayMode = false;
  const ReplayManager::ReplayInstance* currentReplayInstance = nullptr;
  std::unique_ptr<ReplayCameraPlacement> cameraPlacement_;
};

}  // namespace replay
