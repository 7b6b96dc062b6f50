// Where a pocketed body goes back on the board. The search starts at the board centre,
// then tries the eight spots one radius around it (diagonals first), then walks the
// centre one radius along the diagonal and tries again. Every device runs the same search
// on the same state, so a returned disc lands on the same spot everywhere.
// A spot is taken only when the whole body lies on the playing surface (inside the walls
// by its radius, clear of every pocket's mouth) and no other body on the board is closer
// than two radii. When the diagonal walk reaches the walls, the nearest free spot of a
// grid of one-radius steps over the whole surface is taken instead, so a crowded
// diagonal never pushes a disc off the board.
// Dependencies: physics (world, bodies). Threads: main thread; reads bodies under the
// world's lock.
#pragma once

#include "physics/collision_script.h"
#include "physics/disc_physics_object_script.h"
#include "physics/fix_vector3.h"

namespace match {

struct ReturnSpot {
  physics::FixVector3 position;  ///< the body's new centre, board frame
  bool free = true;  ///< false only when the surface had no free spot (the centre is used)
};

/// The spot for `disc` on `world`, searched from `centre` (the queen's start). Bodies
/// that are pocketed, out of play, the striker or `disc` itself do not block a spot: the
/// striker goes back to its seat once the shot is decided.
ReturnSpot FindReturnSpot(const physics::CollisionScript& world,
                          const physics::DiscPhysicsObjectScript& disc,
                          const physics::FixVector3& centre);

}  // namespace match
