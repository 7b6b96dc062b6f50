#include "physics/shot_runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "physics/fixed_digest.h"
#include "physics/json_reader.h"
#include "physics/shot_strength.h"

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

namespace {

// The strongest shot, with a hair of room for the float rounding of an aim direction and
// of the transport (each well below 2^16 raw at this speed).
const Fixed kStrongestShot = Fixed(kFullPowerSpeed) + Fixed::FromRaw(int64_t{1} << 16);

// Bodies whose centres are closer than this share of the sum of their radii overlap.
// Contacts count within 2 % of touching and the starting rack touches to the last raw
// unit, so a hair of overlap is not refused. The simulation itself can leave two resting
// bodies deeper inside each other (two bodies at rest are never tested against each
// other, so one left inside another by a contact with a third stays there); such a state
// is refused as well.
const Fixed kOverlapShare(0.98f);

// A name from a file, fit for one line of a message: quoted, at most 40 characters shown,
// every byte outside printable ASCII (newlines, terminal escapes) written as \xNN.
std::string Quoted(std::string_view name) {
  constexpr std::size_t kShown = 40;
  std::string out = "'";
  for (std::size_t i = 0; i < name.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == '\'' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("\\x{:02x}", c);
    }
  }
  out += "'";
  if (name.size() > kShown) out += fmt::format("... ({} bytes)", name.size());
  return out;
}

std::string Label(const std::vector<Body*>& discs, std::size_t i) {
  return fmt::format("bodies[{}] ({})", i, Quoted(discs[i]->gameObject().name()));
}

float Units(Fixed f) {
  return f.ToFloat();
}

// A body's state once the shot is applied.
struct Planned {
  FixVector3 position;
  bool inPlay = false;  // unpotted and taking part in the simulation
};

// Refuses a start that no game could reach: a body off the surface, two bodies inside
// each other, or a striker faster than the strongest shot. Such starts send bodies
// through the walls and off the board.
std::string CheckStart(const CollisionScript& world, const std::vector<Planned>& planned,
                       const FixVector3& force, OverlapCheck overlaps) {
  const std::vector<Body*>& discs = world.Discs;
  for (std::size_t i = 0; i < planned.size(); ++i) {
    if (!planned[i].inPlay || world.IsOnBoard(planned[i].position)) continue;
    const engine::Vec3 lo = world.boardPosition - world.boardExtents;
    const engine::Vec3 hi = world.boardPosition + world.boardExtents;
    return fmt::format(
        "{} is off the board: its centre (x {:.4f}, z {:.4f}) is outside the surface, x "
        "{:.4f}..{:.4f}, z {:.4f}..{:.4f}",
        Label(discs, i), Units(planned[i].position.x), Units(planned[i].position.z), lo.x, hi.x,
        lo.z, hi.z);
  }
  for (std::size_t i = 0; i < planned.size(); ++i) {
    if (!planned[i].inPlay) continue;
    for (std::size_t j = i + 1; j < planned.size(); ++j) {
      if (!planned[j].inPlay) continue;
      if (overlaps == OverlapCheck::StrikerOnly && discs[i]->Type != DiscType::Striker &&
          discs[j]->Type != DiscType::Striker) {
        continue;
      }
      const Fixed touching = discs[i]->Radius() + discs[j]->Radius();
      const Fixed apart = FixVector3::Distance(planned[i].position, planned[j].position);
      if (apart >= touching * kOverlapShare) continue;
      return fmt::format("{} and {} overlap: their centres are {:.4f} apart, touching is {:.4f}",
                         Label(discs, i), Label(discs, j), Units(apart), Units(touching));
    }
  }
  const Fixed speed = force.magnitude();
  if (speed > kStrongestShot) {
    return fmt::format(
        "force: a speed of {:.4f} units per step is above the strongest shot's {:.4f}",
        Units(speed), kFullPowerSpeed);
  }
  return {};
}

}  // namespace

std::string ApplyShot(CollisionScript& world, const ShotDescription& shot, OverlapCheck overlaps) {
  auto lock = world.LockBodies();
  const std::vector<Body*>& discs = world.Discs;
  if (shot.bodies.size() > discs.size()) {
    return "the shot lists " + std::to_string(shot.bodies.size()) + " bodies, the board has " +
           std::to_string(discs.size());
  }
  // Every raw value goes through the transport round trip first, as in a shot received
  // from another device, so a file plays exactly as the game would play it.
  Body* striker = nullptr;
  std::vector<Planned> planned;
  for (std::size_t i = 0; i < discs.size(); ++i) {
    Body& b = *discs[i];
    if (b.Type == DiscType::Striker && striker == nullptr) striker = &b;
    if (i >= shot.bodies.size()) {
      planned.push_back({b.Position(), !b.IsPotted() && b.IsEnabled()});
      continue;
    }
    const ShotBodyState& s = shot.bodies[i];
    if (!s.name.empty() && s.name != b.gameObject().name()) {
      return fmt::format("bodies[{}] is named {}, the board's is {}", i, Quoted(s.name),
                         Quoted(b.gameObject().name()));
    }
    // Applying sets a disc's visibility and so its part in the simulation; a jammer's
    // part is the arcade rules' to set and stays as it is.
    const bool takesPart = b.IsJammer ? b.IsEnabled() : true;
    planned.push_back({FixVector3::TransportRoundTrip(s.position), !s.potted && takesPart});
  }
  if (striker == nullptr) return "the board has no striker";
  FixVector3 force = FixVector3::TransportRoundTrip(shot.force);
  force.y = Fixed::Zero;
  if (std::string error = CheckStart(world, planned, force, overlaps); !error.empty()) return error;

  for (std::size_t i = 0; i < discs.size(); ++i) {
    Body& b = *discs[i];
    b.SetVelocity(FixVector3());
    if (i >= shot.bodies.size()) continue;
    b.SetPositionWithoutDispatch(planned[i].position);
    b.SetIsPotted(shot.bodies[i].potted);
    b.SetVisible(!shot.bodies[i].potted);
  }
  world.SetFrictionValue(shot.friction);
  world.ResetPottedDiscsArray();
  world.SetCollisionPoint(FixVector3::TransportRoundTrip(shot.collisionPoint));
  striker->SetVelocity(force);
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
