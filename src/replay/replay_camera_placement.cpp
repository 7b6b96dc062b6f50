/*
 * Places the replay camera in two stages. A placement resolves its anchor points from the current
 * shot, sets the start pose at once and stores the target position and rotation; Update then eases
 * the camera toward both and re-aims it. CameraPosition has to supply the shot before a placement
 * is called, since without one the placement returns and leaves the previous pose and targets as
 * they were. The shot must stay alive while placements use it, and a followed body's transform for
 * as long as Update reads it.
 */
#include "replay/replay_camera_placement.h"

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "physics/renderer.h"

namespace replay {

namespace {

// World axes, not camera axes: a drift along kRight has the same heading whichever pocket was hit.
const engine::Vec3 kUp(0.0f, 1.0f, 0.0f);
const engine::Vec3 kRight(1.0f, 0.0f, 0.0f);

// How far the camera of the follow-free views keeps looking past the centre, away from
// the pocket, in scene units.
constexpr float kBoardLookOffset = 1.25f;

}  // namespace

engine::Quaternion LookAt(engine::Vec3 from, engine::Vec3 to) {
  const engine::Vec3 forward = engine::math::Normalized(to - from);
  if (forward == engine::Vec3(0.0f)) return engine::quaternion::Identity();
  return engine::quaternion::LookRotation(forward, kUp);
}

ReplayCameraPlacement::ReplayCameraPlacement(engine::Transform* cam,
                                             physics::CollisionScript* board, engine::Random* rng)
    : camera(cam), world(board), random(rng) {
  // RandomCameraPosition draws from these two lists, and its index assumes that neither is empty.
  backCameraFunctions = {&ReplayCameraPlacement::CameraPosition1,
                         &ReplayCameraPlacement::CameraPosition2,
                         &ReplayCameraPlacement::CameraPosition4};
  frontCameraFunctions = {&ReplayCameraPlacement::CameraPosition5,
                          &ReplayCameraPlacement::CameraPosition6};
}

// Only the first pocketing counts. C and K are copied positions, while B points to the live
// transform, so a followed body is seen where it is at each step. The outputs are meaningful only
// when this returns true.
bool ReplayCameraPlacement::Anchors(engine::Vec3& C, engine::Vec3& K,
                                    const engine::Transform*& B) const {
  if (camera == nullptr || world == nullptr || currentReplayInstance == nullptr) return false;
  if (currentReplayInstance->PocketedDataList.empty()) return false;
  const ReplayManager::PocketedData& first = currentReplayInstance->PocketedDataList.front();
  if (first.Pocket == nullptr || first.Disc == nullptr || first.Disc->Disc == nullptr) return false;
  C = BoardCentre();
  K = first.Pocket->transform().position();
  B = &first.Disc->Disc->transform();
  return true;
}

engine::Vec3 ReplayCameraPlacement::BoardCentre() const {
  if (world == nullptr) return engine::Vec3(0.0f);
  return world->Board != nullptr ? world->Board->WorldBounds().center : world->boardPosition;
}

// The views that look past the centre toward the pocket's side: the camera starts at
// `position(C, K, D)`, keeps its view (or follows B) and drifts by `drift(D)`.
void ReplayCameraPlacement::LookPastCentre(engine::Vec3 (*position)(engine::Vec3, engine::Vec3,
                                                                    engine::Vec3),
                                           engine::Vec3 (*drift)(engine::Vec3), bool followDisc) {
  // With C at the origin and K at (10, 0, 0), D is (1, 0, 0). CameraPosition4 then starts at (-5,
  // 10, 0), looks at (2.5, 0, 0) and drifts up to (-5, 15, 0).
  engine::Vec3 C, K;
  const engine::Transform* B = nullptr;
  if (!Anchors(C, K, B)) return;
  isFixedRotation = true;
  // With no target to follow, Update leaves targetRotation alone and the view keeps its starting
  // angle.
  cameraTarget = followDisc ? B : nullptr;
  direction = engine::math::Normalized(K - C);
  const engine::Vec3 p = position(C, K, direction);
  Place(p, LookAt(p, C + 2.5f * direction));
  // Read back from the camera, so Place has to come first.
  targetRotation = camera->rotation();
  targetPosition = p + drift(direction);
}

// The views from behind the pocket: the camera looks at the centre, turns toward the far
// side of the board and drifts by `drift(D)`.
void ReplayCameraPlacement::BehindThePocket(engine::Vec3 (*drift)(engine::Vec3)) {
  engine::Vec3 C, K;
  const engine::Transform* B = nullptr;
  if (!Anchors(C, K, B)) return;
  // Makes Update aim at the board and ignore cameraTarget, which may still hold the body of an
  // earlier placement.
  isFixedRotation = false;
  direction = engine::math::Normalized(K - C);
  const engine::Vec3 p = K + 10.0f * direction + 4.0f * kUp;
  Place(p, LookAt(p, C));
  // This aim serves the first Update only, which turns toward it and then replaces it with a point
  // near the board centre.
  targetRotation = LookAt(p, C + 7.0f * direction);
  targetPosition = p + drift(direction);
}

void ReplayCameraPlacement::Place(engine::Vec3 position, engine::Quaternion rotation) {
  camera->SetPosition(position);
  camera->SetRotation(rotation);
}

void ReplayCameraPlacement::CameraPosition4() {
  LookPastCentre(
      [](engine::Vec3 C, engine::Vec3, engine::Vec3 D) { return C - 5.0f * D + 10.0f * kUp; },
      [](engine::Vec3) { return 5.0f * kUp; }, false);
}

void ReplayCameraPlacement::CameraPosition5() {
  LookPastCentre(
      [](engine::Vec3, engine::Vec3 K, engine::Vec3 D) { return K + 3.0f * D + 10.0f * kUp; },
      [](engine::Vec3) { return -7.0f * kUp; }, true);
}

// With C at the origin and D = (1, 0, 0), the camera sinks from (-9, 10, 0) to (2, 3, 0), crossing
// over the centre.
void ReplayCameraPlacement::CameraPosition6() {
  LookPastCentre(
      [](engine::Vec3 C, engine::Vec3, engine::Vec3 D) { return C - 9.0f * D + 10.0f * kUp; },
      [](engine::Vec3 D) { return 11.0f * D - 7.0f * kUp; }, true);
}

void ReplayCameraPlacement::CameraPosition1() {
  BehindThePocket([](engine::Vec3 D) { return -5.0f * D + 3.0f * kUp; });
}

void ReplayCameraPlacement::CameraPosition2() {
  BehindThePocket([](engine::Vec3) { return 2.0f * kRight + 5.0f * kUp; });
}

void ReplayCameraPlacement::CameraPositionPocketFocus() {
  engine::Vec3 C, K;
  const engine::Transform* B = nullptr;
  if (!Anchors(C, K, B)) return;
  isFixedRotation = true;
  cameraTarget = B;
  // Here the direction points from the pocket to the centre: the camera stands just
  // outside the pocket and looks across the board.
  direction = engine::math::Normalized(C - K);
  // With C at the origin and K at (10, 0, 0), the direction is (-1, 0, 0): the camera starts at
  // (11.5, 1, 0) and sinks to (11.5, 0.4, 0).
  const engine::Vec3 p = K - 1.5f * direction + 1.0f * kUp;
  Place(p, direction == engine::Vec3(0.0f) ? engine::quaternion::Identity()
                                           : engine::quaternion::LookRotation(direction, kUp));
  targetRotation = camera->rotation();
  targetPosition = p - 0.6f * kUp;
}

void ReplayCameraPlacement::RandomCameraPosition() {
  // The count advances even if the placement then finds no shot. The first call has n = 0 and uses
  // the front list.
  const int n = cameraFunctionCount++;
  const std::vector<Placement>& list = n % 2 == 1 ? backCameraFunctions : frontCameraFunctions;
  // The result indexes the list, so the upper bound must be exclusive. Without a generator the
  // first entry is taken: 5 on even calls, 1 on odd ones.
  const int pick = random != nullptr ? random->Range(0, static_cast<int>(list.size())) : 0;
  lastRandomPlacement = list[static_cast<std::size_t>(pick)];
  (this->*lastRandomPlacement)();
}

void ReplayCameraPlacement::Update(int /*currentIndex*/) {
  if (camera == nullptr) return;
  const float t = engine::Time::fixedDeltaTime();
  // The step is a fraction of the remaining way, so the glide slows as it nears the target. With a
  // step of 0.02 s, each call covers 2% of what is left, and about 36% remains after 50 calls.
  camera->SetPosition(engine::math::Lerp(camera->position(), targetPosition, t));
  camera->SetRotation(engine::quaternion::Slerp(camera->rotation(), targetRotation, t));
  if (isFixedRotation) {
    if (cameraTarget != nullptr)
      targetRotation = LookAt(camera->position(), cameraTarget->position());
    return;
  }
  // Computed after the move, from the new position, and used by the next step's turn.
  targetRotation = LookAt(camera->position(), BoardCentre() - kBoardLookOffset * direction);
}

}  // namespace replay
