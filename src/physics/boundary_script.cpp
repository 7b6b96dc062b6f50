#include "physics/boundary_script.h"

#include "engine/game_object.h"
#include "engine/transform.h"

namespace physics {

void BoundaryScript::Awake() {
  const Renderer* renderer = gameObject().GetComponent<Renderer>();
  if (renderer == nullptr) return;
  // World bounds are axis-aligned; measuring with the rotation undone gives the wall's
  // own length and thickness whichever way it is turned.
  engine::Transform& t = transform();
  const engine::Quaternion rotation = t.rotation();
  t.SetRotation(engine::quaternion::Identity());
  bounds = renderer->WorldBounds();
  t.SetRotation(rotation);
}

}  // namespace physics
