/*
 * Copies the seat positions, main board and striker size out of the scene once, at construction,
 * so later moves of the seat objects do not change the anchors.
 */
#include "shot/local_shot_context.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "physics/disc_physics_object_script.h"

namespace shot {

LocalShotContext::LocalShotContext(const physics::BoardScene& scene) : world(scene.world) {
  auto at = [&](int i) {
    return scene.seats[i] != nullptr ? scene.seats[i]->transform().position() : engine::Vec3(0.0f);
  };
  // Index times 90 is the angle in the anchor's name, so seats[3] fills StrikerDefaultPosition270.
  // A missing seat gives the origin.
  anchors = {at(0), at(1), at(2), at(3)};
  // The spare body lives outside every world: the preview moves it freely.
  engine::GameObject& spare = engine::GameObject::Create("EmptyStriker");
  physics::DiscPhysicsObjectScript::Authored authored;
  authored.type = physics::DiscType::Striker;
  if (scene.striker != nullptr) authored.massValue = scene.striker->MassValue;
  emptyStriker = &spare.AddComponent<physics::DiscPhysicsObjectScript>(authored);
  if (scene.striker != nullptr) emptyStriker->SetRadius(scene.striker->Radius());
}

void LocalShotContext::SetForceApplied(const physics::CollisionScript& w) {
  // Boards are compared by address. While world is null, every shot counts as another board's.
  if (&w == world) {
    bForceApplied = true;
  } else {
    bArcadeOpponentForceApplied = true;
  }
}

}  // namespace shot
