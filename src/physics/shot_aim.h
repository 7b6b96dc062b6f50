// Shot aiming for tools and tests: where a struck striker will first touch something,
// and a complete shot description from a striker spot, an angle and a power. The values
// go through the same float transport form as a real shot's (positions, force and
// contact point are rounded to what a shot message can carry), so a shot made here is
// one that devices could exchange. The game's own aim preview lives with the aim arrow;
// this is the small part of it that example shots and determinism tests need.
// Dependencies: physics (board, world, bodies, shot runner). Threads: main thread.
#pragma once

#include <string>

#include "engine/math.h"
#include "physics/board_definition.h"
#include "physics/collision_script.h"
#include "physics/shot_runner.h"
#include "physics/shot_strength.h"

namespace physics {

/// The striker's centre when, moving from `from` along the unit vector `direction` (x, z),
/// it first touches an enabled, unpotted body other than itself; without one, where it
/// first touches a wall. Float arithmetic: this is a prediction, not the simulation.
engine::Vec3 PredictFirstContact(const CollisionScript& world,
                                 const DiscPhysicsObjectScript& striker, engine::Vec3 from,
                                 engine::Vec3 direction);

/// A shot from the world's current state: the striker placed at `strikerPosition`,
/// struck at `angleDegrees` (0 is +x, 90 is +z) with `power` (0..1) of full speed.
ShotDescription AimShot(const CollisionScript& world, engine::Vec3 strikerPosition,
                        float angleDegrees, float power);

/// The striker's place on seat 0's baseline, `at` millimetres from its middle, in `spot`.
/// When that is off the baseline, an error saying where the baseline runs (and `spot` is
/// not to be used); empty otherwise.
std::string StrikerOnBaseline(const BoardDefinition& board, float at, engine::Vec3& spot);

}  // namespace physics
