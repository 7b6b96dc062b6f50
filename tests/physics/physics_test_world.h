// A small hand-built board for the physics tests: a 10 x 10 surface centred on the
// origin, and whatever bodies a test adds, each with a drawn shape of its size. The
// world runs synchronously unless a test asks for the worker.
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "physics/collision_script.h"
#include "physics/disc_physics_object_script.h"
#include "physics/shape_renderer.h"

namespace physics::testing {

inline Fixed F(float f) {
  return Fixed(f);
}
inline FixVector3 V(float x, float z) {
  return FixVector3(Fixed(x), Fixed::Zero, Fixed(z));
}

class TestWorld {
 public:
  explicit TestWorld(ThreadMode mode = ThreadMode::Synchronous, WorldServices services = {}) {
    engine::GameObject& root = engine::GameObject::Create("World");
    engine::GameObject& board = engine::GameObject::Create("Board", &root.transform());
    surface = &board.AddComponent<ShapeRenderer>(engine::Vec3(10.0f, 0.0f, 10.0f));
    world = &root.AddComponent<CollisionScript>(std::move(services), mode);
    world->Board = surface;
  }

  /// A body of `kind` with its centre at (x, 0, z) and the given radius and mass.
  DiscPhysicsObjectScript& Add(DiscType kind, float x, float z, float radius = 0.2f,
                               float mass = 5.5f, bool jammer = false) {
    DiscPhysicsObjectScript& b = MakeBody(kind, x, z, radius, mass, jammer);
    (jammer ? world->Jammers : world->Discs).push_back(&b);
    return b;
  }
  DiscPhysicsObjectScript& AddPocket(float x, float z, float radius = 0.3f) {
    DiscPhysicsObjectScript& b = MakeBody(DiscType::Black, x, z, radius, 1.0f, false);
    world->Pockets.push_back(&b);
    return b;
  }
  /// Runs the world's Start (a frame of zero length: no fixed step).
  void Start() { engine.Frame(0.0); }
  /// One engine frame of exactly one fixed step.
  void FixedStep() { engine.Frame(0.02); }

  engine::Engine engine;
  CollisionScript* world = nullptr;
  ShapeRenderer* surface = nullptr;

 private:
  DiscPhysicsObjectScript& MakeBody(DiscType kind, float x, float z, float radius, float mass,
                                    bool jammer) {
    engine::GameObject& o =
        engine::GameObject::Create("Body" + std::to_string(++count_), &world->transform());
    o.transform().SetPosition(engine::Vec3(x, 0.0f, z));
    o.AddComponent<ShapeRenderer>(engine::Vec3(2.0f * radius, 0.1f, 2.0f * radius));
    DiscPhysicsObjectScript::Authored a;
    a.type = jammer ? DiscType::Jammer : kind;
    a.massValue = mass;
    a.isJammer = jammer;
    return o.AddComponent<DiscPhysicsObjectScript>(a);
  }

  int count_ = 0;
};

}  // namespace physics::testing
