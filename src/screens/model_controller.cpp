/*
 * Update turns pointer moves into changes of target_, and the shown rotation follows that target
 * with a delay. Awake records the starting rotation, which Reset restores to both.
 */
#include "screens/model_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/time.h"

namespace screens {

namespace {
constexpr float kMinMove = 0.1f;       // share of a unit move that counts as sideways
constexpr float kMaxTurnDegrees = 7.0f;
constexpr float kTurnEase = 20.0f;     // per second
constexpr float kRayLength = 1000.0f;  // world units
}  // namespace

void ModelController::Awake() {
  start_ = transform().localRotation();
  target_ = start_;
}

void ModelController::Reset() {
  target_ = start_;
  transform().SetLocalRotation(start_);
}

// Without a camera or a box collider no press counts as a hit, so no drag can start.
bool ModelController::PressHitsModel(engine::Vec2 screen) const {
  const engine::Camera* cam = camera != nullptr ? camera : engine::Camera::main();
  const auto* collider = gameObject().GetComponent<engine::BoxCollider>();
  if (cam == nullptr || collider == nullptr) return false;
  engine::RaycastHit hit;
  return collider->Raycast(cam->ScreenPointToRay({screen.x, screen.y, 0}), kRayLength, hit);
}

void ModelController::Update() {
  const engine::Input& input = gameObject().engine().input();
  const engine::Vec2 pointer = input.pointerPosition();
  if (input.pointerDown() && PressHitsModel(pointer)) {
    dragging_ = true;
    // Starting from the press point keeps an earlier pointer position from counting as a move.
    last_ = pointer;
  }
  if (input.pointerUp()) dragging_ = false;
  if (dragging_) {
    const engine::Vec2 move = pointer - last_;
    // Normalizing a zero vector would divide by zero and spoil the target rotation.
    if (glm::length(move) > 0) {
      // Only the direction counts: the screen's vertical stands for the model's depth axis.
      const engine::Vec2 unit = glm::normalize(move);
      const float dx = unit.x, dz = unit.y;
      if (std::abs(dx) > std::abs(dz) && std::abs(dx) > kMinMove) {
        // A move of (30, 10) has the unit direction (0.95, 0.32) and turns the target by -0.95
        // degrees, however many pixels it covered.
        const float degrees = -(dx > 0 ? 1.0f : -1.0f) * std::min(std::abs(dx), kMaxTurnDegrees);
        target_ = target_ * engine::quaternion::AngleAxis(degrees, {0, 1, 0});
      }
    }
    last_ = pointer;
  }
  // Runs outside the drag too, so the model finishes its turn after release. At 0.1 s per frame
  // the factor would be 2; the cap of 1 stops it at the target.
  transform().SetLocalRotation(
      engine::quaternion::Slerp(transform().localRotation(), target_, std::min(1.0f, kTurnEase * engine::Time::deltaTime())));
}

}  // namespace screens
