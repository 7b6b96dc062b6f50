#include "shot/drag_script.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/ui/event_system.h"

namespace shot {

using engine::Vec2;
using engine::Vec3;

Vec3 ScenePointAtDepth(const engine::Camera& camera, Vec2 screen, float depth) {
  return camera.ScreenToWorldPoint(Vec3(screen.x, screen.y, depth));
}

bool FirstHitIs(const engine::Camera& camera, Vec2 screen, const engine::BoxCollider& collider,
                float rayLength) {
  engine::RaycastHit hit;
  const engine::Ray ray = camera.ScreenPointToRay(Vec3(screen, 0.0f));
  return engine::Raycast(collider.gameObject().engine(), ray, rayLength, hit) &&
         hit.collider == &collider;
}

bool PointerOverUi() {
  const engine::ui::EventSystem* events = engine::ui::EventSystem::Instance();
  return events != nullptr && events->IsPointerOverUi();
}

void DragScript::Start() {
  camera = context_.camera();
  collider_ = gameObject().GetComponent<engine::BoxCollider>();
}

void DragScript::Update() {
  const engine::Input& input = gameObject().engine().input();
  const Vec2 finger = input.pointerPosition();
  if (input.pointerDown() && !isDrag) TryStart(finger);
  if (!isDrag) return;
  if (input.pointerUp() || !input.pointerHeld()) {
    isDrag = false;
    OnDragOverEvent.Raise();
    return;
  }
  if (engine::math::Distance(finger, lastPosition) < kMinimumMovePixels) return;
  lastPosition = finger;
  // The offsets kept at touch-down are deliberately not applied: the striker follows the
  // finger's own point, and its placement keeps it on the baseline.
  if (camera != nullptr) OnDragEvent.Raise(ScenePointAtDepth(*camera, finger, screenPoint.z));
}

void DragScript::TryStart(Vec2 finger) {
  const std::string screen = context_.CurrentScreen();
  if (screen != kGameScreen && screen != kTutorialScreen) return;
  if (!context_.SliderEnabled() || camera == nullptr || collider_ == nullptr) return;
  if (PointerOverUi()) return;
  screenPoint = camera->WorldToScreenPoint(transform().position());
  const Vec3 fingerPoint = ScenePointAtDepth(*camera, finger, screenPoint.z);
  offset = transform().position() - fingerPoint;
  if (!FirstHitIs(*camera, finger, *collider_, rayLength_)) return;
  // Measured on the board plane: the finger's point lies at the region's depth, which
  // need not be the striker's height.
  const Vec3 striker = context_.StrikerPosition();
  const float reach = kGrabRadiusInExtents * context_.StrikerExtentX();
  if (engine::math::Distance(Vec2(fingerPoint.x, fingerPoint.z), Vec2(striker.x, striker.z)) >= reach) {
    return;
  }
  isDrag = true;
  dragOffset = striker - fingerPoint;
  lastPosition = finger;
}

}  // namespace shot
