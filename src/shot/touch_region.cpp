/*
 * Decides whether a press lands on the region's collider and converts between screen and scene
 * points, both through the camera stored by Start.
 */
#include "shot/touch_region.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/ui/event_system.h"

namespace shot {

using engine::Vec2;
using engine::Vec3;

void TouchRegion::Start() {
  // Read once: while this is null, Ready() is false and IsOwnPress refuses the press.
  camera = context_.camera();
  collider_ = gameObject().GetComponent<engine::BoxCollider>();
}

bool TouchRegion::IsOwnPress(Vec2 screen) const {
  if (!Ready()) return false;
  // The match display lies over the board: a press on it is not a press on the board.
  const engine::ui::EventSystem* events = engine::ui::EventSystem::Instance();
  if (events != nullptr && events->IsPointerOverUi()) return false;
  engine::RaycastHit hit;
  const engine::Ray ray = camera->ScreenPointToRay(Vec3(screen, 0.0f));
  return engine::Raycast(gameObject().engine(), ray, rayLength_, hit) && hit.collider == collider_;
}

Vec3 TouchRegion::RegionScreenPoint() const { return camera->WorldToScreenPoint(transform().position()); }

// Passing the z of RegionScreenPoint() as depth gives a point as far in front of the camera as the
// region. Both conversions use camera without a null check, so Ready() must hold first.
Vec3 TouchRegion::ScenePointAtDepth(Vec2 screen, float depth) const {
  return camera->ScreenToWorldPoint(Vec3(screen.x, screen.y, depth));
}

}  // namespace shot
