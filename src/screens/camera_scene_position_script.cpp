/*
 * Eases the camera towards one of several viewpoints that are stored relative to the table.
 * SetCurrentIndex fixes the target position once, from where the table is at that moment, while
 * FixedUpdate reads the point's rotation afresh on each step. Nothing moves until the script is
 * enabled and an index has been accepted.
 */
#include "screens/camera_scene_position_script.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/time.h"

namespace screens {

namespace {
constexpr float kEase = 4.0f;  // per second
}

engine::Vec3 CameraScenePositionScript::TablePosition() const {
  return table != nullptr ? table->position() : engine::Vec3{0};
}

void CameraScenePositionScript::EnsureOffsets() {
  if (offsetsTaken_) return;
  offsetsTaken_ = true;
  const engine::Vec3 origin = TablePosition();
  offsets_.clear();
  // A null point still gets a zero offset, so offsets_ and CameraPoints share their indices.
  // FixedUpdate relies on this, so CameraPoints must keep its length from here on.
  for (engine::Transform* point : CameraPoints)
    offsets_.push_back(point != nullptr ? point->position() - origin : engine::Vec3{0});
}

void CameraScenePositionScript::SetCurrentIndex(int index) {
  EnsureOffsets();
  if (index < 0 || index >= static_cast<int>(offsets_.size())) {
    engine::log::Warning("screens", "no camera point {} (the scene has {})", index, offsets_.size());
    return;
  }
  currentIndex = index;
  targetPosition_ = TablePosition() + offsets_[static_cast<size_t>(index)];
}

void CameraScenePositionScript::FixedUpdate() {
  if (!isEnabled || currentIndex < 0) return;
  if (isReplayPlaying && isReplayPlaying()) return;
  engine::Camera* cam = camera != nullptr ? camera : engine::Camera::main();
  engine::Transform* point = CameraPoints[static_cast<size_t>(currentIndex)];
  if (cam == nullptr || point == nullptr) return;
  // With a fixed step of 0.02 s, k is 0.08, so each step covers 8% of what is left. The cap at 1
  // makes a very long step land on the target instead of passing it.
  const float k = std::min(1.0f, kEase * engine::Time::fixedDeltaTime());
  engine::Transform& t = cam->transform();
  t.SetPosition(engine::math::Lerp(t.position(), targetPosition_, k));
  t.SetRotation(engine::quaternion::Slerp(t.rotation(), point->rotation(), k));
}

}  // namespace screens
