/*
 * Turns a board definition into a tree of game objects under one root and wires a physics world to
 * them. Helpers create the bodies and bare points, and the builder records the pointers in the
 * returned BoardScene. The world component goes on the root last and receives the same pointers,
 * so scene and world refer to the same objects. Its lists must be filled before its Start runs,
 * because Start reads the surface bounds and attaches the listed bodies.
 */
#include "physics/board_scene.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "physics/boundary_script.h"
#include "physics/disc_highlight_animation_script.h"
#include "physics/shape_renderer.h"

namespace physics {

namespace {

using engine::GameObject;
using engine::Vec3;

DiscPhysicsObjectScript& MakeBody(const BodyDefinition& def, engine::Transform& parent,
                                  bool isJammer) {
  GameObject& object = GameObject::Create(def.name, &parent);
  object.transform().SetPosition(def.position);
  // Bodies are drawn round with their authored size; the radius is measured from it.
  object.AddComponent<ShapeRenderer>(Vec3(def.diameter, def.thickness, def.diameter));

  // Shadow and highlight are children; the body finds its highlight among them.
  ShapeRenderer* shadow = nullptr;
  // A pocket gets no children, so its authored shadow stays null.
  if (!def.isPocket) {
    GameObject& shadowObject = GameObject::Create(def.name + "Shadow", &object.transform());
    shadow = &shadowObject.AddComponent<ShapeRenderer>(Vec3(def.diameter, 0.0f, def.diameter));
    GameObject& highlightObject = GameObject::Create(def.name + "Highlight", &object.transform());
    highlightObject.AddComponent<DiscHighlightAnimationScript>();
  }

  DiscPhysicsObjectScript::Authored authored;
  authored.type = def.type;
  authored.massValue = def.mass;
  authored.isJammer = isJammer;
  // A jammer stays out of play until the jammer logic puts it on a pocket.
  authored.isEnabled = !isJammer;
  authored.shadow = shadow;
  // Added last, because the component relies on the renderer and the highlight child created
  // above.
  return object.AddComponent<DiscPhysicsObjectScript>(authored);
}

GameObject& MakePoint(const std::string& name, Vec3 position, engine::Transform& parent) {
  GameObject& object = GameObject::Create(name, &parent);
  object.transform().SetPosition(position);
  return object;
}

}  // namespace

BoardScene BuildBoardScene(const BoardDefinition& board, WorldServices services, ThreadMode mode,
                           const std::string& rootName) {
  BoardScene scene;
  GameObject& root = GameObject::Create(rootName);
  scene.root = &root;
  engine::Transform& parent = root.transform();

  // This surface later becomes the world's Board: Start takes the wall coordinates from its
  // bounds, so surfaceSize also decides where the playing area ends.
  GameObject& surface = GameObject::Create("Board", &parent);
  scene.surface =
      &surface.AddComponent<ShapeRenderer>(Vec3(board.surfaceSize, 0.0f, board.surfaceSize));

  std::vector<BoundaryScript*> walls;
  for (const WallDefinition& w : board.walls) {
    GameObject& wall = GameObject::Create(w.name, &parent);
    wall.transform().SetPosition(w.center);
    wall.transform().SetEulerAngles(Vec3(0.0f, w.rotationY, 0.0f));
    wall.AddComponent<ShapeRenderer>(w.size);
    // BoundaryScript measures the renderer in its Awake, so the wall is placed and given its shape
    // first; without a renderer its bounds would stay unmeasured.
    walls.push_back(&wall.AddComponent<BoundaryScript>());
  }

  // Definition order is kept in scene.discs and becomes the world's simulation order, so
  // reordering the bodies can change how a shot ends. If the striker or queen type occurs twice,
  // the last body wins; without a queen the pointer stays null and BoardCentre needs another
  // source.
  for (const BodyDefinition& def : board.bodies) {
    DiscPhysicsObjectScript& body = MakeBody(def, parent, false);
    scene.discs.push_back(&body);
    if (def.type == DiscType::Striker) scene.striker = &body;
    if (def.type == DiscType::Queen) scene.queen = &body;
  }
  for (const BodyDefinition& def : board.pockets) {
    scene.pockets.push_back(&MakeBody(def, parent, false));
  }
  for (const BodyDefinition& def : board.jammers) {
    scene.jammers.push_back(&MakeBody(def, parent, true));
  }

  const char* seatNames[4] = {"StrikerDefaultPosition0", "StrikerDefaultPosition90",
                              "StrikerDefaultPosition180", "StrikerDefaultPosition270"};
  for (int i = 0; i < 4; ++i) scene.seats[i] = &MakePoint(seatNames[i], board.seats[i], parent);
  scene.strikerRangePoint1 = &MakePoint("StrikerRangePoint1", board.strikerRangePoint1, parent);
  scene.strikerRangePoint2 = &MakePoint("StrikerRangePoint2", board.strikerRangePoint2, parent);
  scene.strikerVerticalRangePoint1 =
      &MakePoint("StrikerVerticalRangePoint1", board.strikerVerticalRangePoint1, parent);
  scene.strikerVerticalRangePoint2 =
      &MakePoint("StrikerVerticalRangePoint2", board.strikerVerticalRangePoint2, parent);

  // Seat lights, one per seat angle at the spot where that seat plays; the presentation
  // layer draws them. Seat 90 plays at the anchor named 270 and seat 270 at the one
  // named 90 (board.json's seats).
  engine::GameObject* lights[4];
  const char* lightNames[4] = {"TurnHighlight0", "TurnHighlight90", "TurnHighlight180",
                               "TurnHighlight270"};
  // For i = 1 the index is 3, so TurnHighlight90 stands at seats[3], the point named
  // StrikerDefaultPosition270; 0 and 2 map to themselves.
  const int anchorOfSeat[4] = {0, 3, 2, 1};
  for (int i = 0; i < 4; ++i) {
    lights[i] = &MakePoint(lightNames[i], board.seats[anchorOfSeat[i]], parent);
  }

  CollisionScript& world = root.AddComponent<CollisionScript>(std::move(services), mode);
  world.TurnHighlight0 = lights[0];
  world.TurnHighlight90 = lights[1];
  world.TurnHighlight180 = lights[2];
  world.TurnHighlight270 = lights[3];
  // The lists are copied, so the jammers that Start appends to the world's Discs do not appear in
  // scene.discs.
  world.Discs = scene.discs;
  world.Pockets = scene.pockets;
  world.Jammers = scene.jammers;
  world.QueenDisc = scene.queen;
  world.Board = scene.surface;
  world.Boundaries = walls;
  scene.world = &world;
  return scene;
}

}  // namespace physics
