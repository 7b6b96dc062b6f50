// BoardScene: builds the scene objects of one board from a BoardDefinition: a root object
// with the physics world (CollisionScript), the playing surface, the four walls, every
// body with its drawn shape (ShapeRenderer), highlight and shadow, the pockets and the
// jammers. The presentation layer draws from these objects; the physics needs nothing
// else, so the same scene serves the game, the tests and carrom-shot.
// Dependencies: engine (GameObject), physics (bodies, world, ShapeRenderer).
// Threads: main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math.h"
#include "physics/board_definition.h"
#include "physics/collision_script.h"
#include "physics/world_services.h"

namespace engine {
class GameObject;
}

namespace physics {

class ShapeRenderer;

struct BoardScene {
  engine::GameObject* root = nullptr;  ///< holds the world; everything else is below it
  CollisionScript* world = nullptr;
  DiscPhysicsObjectScript* striker = nullptr;
  DiscPhysicsObjectScript* queen = nullptr;
  std::vector<DiscPhysicsObjectScript*> discs;  ///< the world's Discs at creation
  std::vector<DiscPhysicsObjectScript*> pockets;
  std::vector<DiscPhysicsObjectScript*> jammers;
  ShapeRenderer* surface = nullptr;
  /// Seat objects named StrikerDefaultPosition0/90/180/270, in that order.
  std::array<engine::GameObject*, 4> seats{};
  engine::GameObject* strikerRangePoint1 = nullptr;
  engine::GameObject* strikerRangePoint2 = nullptr;
  engine::GameObject* strikerVerticalRangePoint1 = nullptr;
  engine::GameObject* strikerVerticalRangePoint2 = nullptr;
};

/// Creates the board's objects in the current engine, with the board frame equal to the
/// scene frame (the root at the origin, unrotated, scale 1). The world starts (and, in
/// worker mode, its thread) before the first frame's updates.
BoardScene BuildBoardScene(const BoardDefinition& board, WorldServices services = {},
                           ThreadMode mode = ThreadMode::Worker,
                           const std::string& rootName = "CarromBoard");

}  // namespace physics
