#include "physics/shot_runner.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "physics/fixed_digest.h"
#include "physics/json_reader.h"

namespace physics {

using nlohmann::json;
using Body = DiscPhysicsObjectScript;

namespace {

bool ReadRawVector(JsonReader& in, const json& parent, const std::string& path, const char* key,
                   FixVector3& out) {
  std::int64_t raw[3] = {0, 0, 0};
  if (!in.Int64Array(parent, path, key, raw, 3)) return false;
  out = FixVector3::FromRaw(raw[0], raw[1], raw[2]);
  return true;
}

json RawArray(const FixVector3& v) {
  return json::array({v.x.RawValue(), v.y.RawValue(), v.z.RawValue()});
}

const char* TypeName(DiscType t) {
  switch (t) {
    case DiscType::Black:
      return "Black";
    case DiscType::White:
      return "White";
    case DiscType::Queen:
      return "Queen";
    case DiscType::Striker:
      return "Striker";
    case DiscType::Jammer:
      return "Jammer";
  }
  return "?";
}

std::size_t IndexOf(const std::vector<Body*>& list, const Body* b) {
  return static_cast<std::size_t>(std::find(list.begin(), list.end(), b) - list.begin());
}

std::vector<PottedEntry> PottedOrder(const CollisionScript& world) {
  std::vector<PottedEntry> out;
  const std::vector<Body*> discs = world.PottedDiscs();
  const std::vector<Body*> pockets = world.PottedPockets();
  for (std::size_t i = 0; i < discs.size() && i < pockets.size(); ++i) {
    out.push_back({IndexOf(world.Discs, discs[i]), IndexOf(world.Pockets, pockets[i])});
  }
  return out;
}

}  // namespace

ShotReadResult ParseShotDescription(const std::string& text) {
  JsonReader in;
  const std::optional<json> parsed = in.Parse(text);
  if (!parsed) return {std::nullopt, in.error()};
  const json& root = *parsed;
  ShotDescription shot;
  if (const json* bodies = in.Array(root, "", "bodies")) {
    for (std::size_t i = 0; i < bodies->size() && in.ok(); ++i) {
      const json& entry = (*bodies)[i];
      const std::string path = JsonReader::Index("bodies", i);
      ShotBodyState state;
      ReadRawVector(in, entry, path, "position", state.position);
      in.Bool(entry, path, "potted", state.potted);
      if (entry.is_object() && entry.contains("name")) in.String(entry, path, "name", state.name);
      shot.bodies.push_back(std::move(state));
    }
  }
  ReadRawVector(in, root, "", "force", shot.force);
  ReadRawVector(in, root, "", "collisionPoint", shot.collisionPoint);
  if (root.is_object() && root.contains("friction")) {
    std::int64_t raw = 0;
    if (in.Int64(root, "", "friction", raw)) {
      shot.friction = Fixed::FromRaw(raw);
      if (!(shot.friction > Fixed::Zero && shot.friction <= Fixed::One)) {
        in.Fail("friction", "must lie in (0, 1] (raw 1..4294967296)");
      }
    }
  }
  if (root.is_object() && root.contains("maxSteps")) {
    if (in.Int64(root, "", "maxSteps", shot.maxSteps) && shot.maxSteps < 0) {
      in.Fail("maxSteps", "must not be negative");
    }
  }
  if (!in.ok()) return {std::nullopt, in.error()};
  return {std::move(shot), {}};
}

std::string ApplyShot(CollisionScript& world, const ShotDescription& shot) {
  auto lock = world.LockBodies();
  if (shot.bodies.size() > world.Discs.size()) {
    return "the shot lists " + std::to_string(shot.bodies.size()) + " bodies, the board has " +
           std::to_string(world.Discs.size());
  }
  Body* striker = nullptr;
  for (std::size_t i = 0; i < world.Discs.size(); ++i) {
    Body& b = *world.Discs[i];
    if (b.Type == DiscType::Striker && striker == nullptr) striker = &b;
    b.SetVelocity(FixVector3());
    if (i >= shot.bodies.size()) continue;
    const ShotBodyState& s = shot.bodies[i];
    if (!s.name.empty() && s.name != b.gameObject().name()) {
      return "bodies[" + std::to_string(i) + "] is named '" + s.name + "', the board's is '" +
             b.gameObject().name() + "'";
    }
    b.SetPositionWithoutDispatch(s.position);
    b.SetIsPotted(s.potted);
    b.SetVisible(!s.potted);
  }
  if (striker == nullptr) return "the board has no striker";
  world.SetFrictionValue(shot.friction);
  world.ResetPottedDiscsArray();
  world.SetCollisionPoint(shot.collisionPoint);
  FixVector3 v = shot.force;
  v.y = Fixed::Zero;
  striker->SetVelocity(v);
  return {};
}

namespace {

template <typename StepFn>
ShotOutcome RunWith(CollisionScript& world, std::int64_t maxSteps, StepFn step) {
  ShotOutcome outcome;
  engine::JobQueue& jobs = world.gameObject().engine().jobs();
  while (!(outcome.atRest = world.IsAtRest()) && outcome.steps < maxSteps) {
    step();
    ++outcome.steps;
    jobs.RunAll();
  }
  outcome.potted = PottedOrder(world);
  outcome.digest = StateDigest(world);
  return outcome;
}

}  // namespace

ShotOutcome RunShotToRest(CollisionScript& world, std::int64_t maxSteps) {
  return RunWith(world, maxSteps, [&] { world.Step(); });
}

ShotOutcome RunShotToRestOnWorker(CollisionScript& world, std::int64_t maxSteps) {
  return RunWith(world, maxSteps, [&] {
    world.RequestStep();
    world.WaitIdle();
  });
}

std::uint64_t StateDigest(const CollisionScript& world) {
  auto lock = world.LockBodies();
  RawDigest digest;
  for (const Body* b : world.Discs) {
    const bool potted = b->IsPotted();
    digest.Add(static_cast<std::int64_t>(potted ? 1 : 0));
    if (potted) continue;
    const FixVector3 p = b->Position();
    const FixVector3 v = b->Velocity();
    for (Fixed f : {p.x, p.y, p.z, v.x, v.y, v.z}) digest.Add(f);
  }
  for (const PottedEntry& e : PottedOrder(world)) {
    digest.Add(static_cast<std::int64_t>(e.body));
    digest.Add(static_cast<std::int64_t>(e.pocket));
  }
  return digest.Value();
}

std::string OutcomeJson(const CollisionScript& world, const ShotOutcome& outcome) {
  auto lock = world.LockBodies();
  json bodies = json::array();
  for (const Body* b : world.Discs) {
    bodies.push_back({{"name", b->gameObject().name()},
                      {"type", TypeName(b->Type)},
                      {"position", RawArray(b->Position())},
                      {"velocity", RawArray(b->Velocity())},
                      {"potted", b->IsPotted()}});
  }
  json potted = json::array();
  for (const PottedEntry& e : outcome.potted) {
    const std::string pocket =
        e.pocket < world.Pockets.size() ? world.Pockets[e.pocket]->gameObject().name() : "";
    potted.push_back({{"name", world.Discs[e.body]->gameObject().name()}, {"pocket", pocket}});
  }
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(outcome.digest));
  json out = {{"steps", outcome.steps},
              {"atRest", outcome.atRest},
              {"bodies", bodies},
              {"potted", potted},
              {"digest", digest}};
  return out.dump(2);
}

std::string ShotJson(const ShotDescription& shot) {
  json bodies = json::array();
  for (const ShotBodyState& b : shot.bodies) {
    json entry = {{"position", RawArray(b.position)}, {"potted", b.potted}};
    if (!b.name.empty()) entry["name"] = b.name;
    bodies.push_back(entry);
  }
  json out = {{"bodies", bodies},
              {"force", RawArray(shot.force)},
              {"collisionPoint", RawArray(shot.collisionPoint)},
              {"friction", shot.friction.RawValue()},
              {"maxSteps", shot.maxSteps}};
  return out.dump(2);
}

}  // namespace physics
