// ReplayCameraPlacement: the camera of a replayed shot. A placement puts the scene camera
// at a start pose chosen from the shot's first pocketing (its pocket K, the board centre
// C, the pocketed body B) and gives it a target position and orientation; every fixed
// step the camera glides toward them and, depending on the placement, keeps turning toward
// the board or follows the pocketed body. Six placements: a long shot from behind the
// board, a close-up at the pocket, two views from behind the pocket and two that follow
// the pocketed body. The random placement alternates between following the body and the
// other views, so consecutive replays do not look alike.
// A plain object owned by the replay player.
// Dependencies: engine (Transform, math, Random), physics (world, bodies), replay
// (ReplayManager's shot). Threads: main thread only.
#pragma once

#include <vector>

#include "engine/math.h"
#include "replay/replay_manager.h"

namespace engine {
class Random;
class Transform;
}  // namespace engine

namespace replay {

class ReplayCameraPlacement {
 public:
  using Placement = void (ReplayCameraPlacement::*)();

  /// `camera` is the transform of the scene camera it drives; `world` gives the board;
  /// `random` picks the random placements. Each may be null (the placement then does
  /// nothing) and be set later.
  ReplayCameraPlacement(engine::Transform* camera, physics::CollisionScript* world,
                        engine::Random* random);

  engine::Transform* camera = nullptr;
  physics::CollisionScript* world = nullptr;
  engine::Random* random = nullptr;

  /// The shot the next placements are computed from.
  void CameraPosition(const ReplayManager::ReplayInstance* instance) {
    currentReplayInstance = instance;
  }

  // The placements.
  void CameraPosition4();  ///< the long shot
  void LongShotCameraPosition() { CameraPosition4(); }
  void CameraPositionPocketFocus();
  void CameraPosition1();
  void CameraPosition2();
  void CameraPosition5();
  void CameraPosition6();
  /// Follows the pocketed body on even calls (5 or 6) and takes a view from behind the
  /// pocket or the long shot on odd ones (1, 2 or 4); the count never resets.
  void RandomCameraPosition();
  /// One glide step toward the targets; the frame index is not used.
  void Update(int currentIndex);

  // The pose state, for the player and the tests.
  engine::Vec3 targetPosition{0.0f};
  engine::Quaternion targetRotation = engine::quaternion::Identity();
  engine::Vec3 direction{0.0f, 0.0f, 1.0f};
  const engine::Transform* cameraTarget = nullptr;
  bool isFixedRotation = true;
  int cameraFunctionCount = 0;
  std::vector<Placement> backCameraFunctions;   ///< 1, 2, the long shot
  std::vector<Placement> frontCameraFunctions;  ///< 5, 6
  /// The placement RandomCameraPosition performed last.
  Placement lastRandomPlacement = nullptr;

 private:
  // C, K and B of the current shot; false when the shot or the board is missing.
  bool Anchors(engine::Vec3& C, engine::Vec3& K, const engine::Transform*& B) const;
  engine::Vec3 BoardCentre() const;
  void Place(engine::Vec3 position, engine::Quaternion rotation);
  void LookPastCentre(engine::Vec3 (*position)(engine::Vec3 C, engine::Vec3 K, engine::Vec3 D),
                      engine::Vec3 (*drift)(engine::Vec3 D), bool followDisc);
  void BehindThePocket(engine::Vec3 (*drift)(engine::Vec3 D));

  const ReplayManager::ReplayInstance* currentReplayInstance = nullptr;
};

/// The orientation looking from `from` toward `to` with world up as up (identity when the
/// two points coincide).
engine::Quaternion LookAt(engine::Vec3 from, engine::Vec3 to);

}  // namespace replay
