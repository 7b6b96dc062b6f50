/*
 * Keeps one list of bodies, the settled board between shots, and plays each strike in a scene that
 * is built for it and dropped afterwards. A strike is compared with the list first, then its
 * bodies are laid out in the new scene, run to rest and copied back by index. The list is written
 * only after the shot has rested, so a refused strike leaves the board as it was. Turn reports
 * take two calls: CheckReport compares and changes nothing, and TakeReturns then adopts the bodies
 * that were put back.
 */
#include "server/game/referee.h"

#include <fmt/format.h>

#include <cstdlib>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "physics/board_scene.h"
#include "physics/fixed_digest.h"
#include "physics/shot_runner.h"

namespace server::game {
namespace {

using physics::DiscType;
using physics::Fixed;
using physics::FixVector3;

// A shot on the standard board rests within a few thousand steps; this many means a
// layout that never rests, and the referee stops rather than hold the room's strand.
constexpr std::int64_t kMaxShotSteps = 100000;

// The standard game's friction (0.985, raw 4230542848), which every device sets for it.
const Fixed kStandardFriction = Fixed::FromRaw(4230542848);

// A vector of the wire (single-precision images of raw values, already range-checked by
// value_checks) as the raw values a device reads from it.
FixVector3 WireVector(const nlohmann::json& v) {
  // Both callers' JSON must already hold numeric x, y and z: operator[] on a const object has no
  // defined result for a missing key.
  return FixVector3::FromRaw(engine::Vec3(v["x"].get<float>(), v["y"].get<float>(),
                                          v["z"].get<float>()));
}

nlohmann::json VectorJson(const FixVector3& v) {
  const engine::Vec3 raw = v.ToVector3Raw();
  return {{"x", raw.x}, {"y", raw.y}, {"z", raw.z}};
}

// A place for the log: board units to read, and the raw values that were compared.
std::string Describe(const FixVector3& v) {
  // The readable part gives x and z, the two axes of the surface check; the raw part gives all
  // three, as two places can look equal at five decimals and still differ.
  const engine::Vec3 f = v.ToVector3();
  return fmt::format("({:.5f}, {:.5f}; raw {} {} {})", f.x, f.z, v.x.RawValue(), v.y.RawValue(),
                     v.z.RawValue());
}

// One engine and one board scene for the length of a shot, on the calling thread.
struct ShotScene {
  explicit ShotScene(const physics::BoardDefinition& board)
      : scene(physics::BuildBoardScene(board, {}, physics::ThreadMode::Synchronous,
                                       "RefereeBoard")) {
    engine.Frame(0.0);  // starts the world
  }
  // Must stay declared before scene: members are constructed in this order and destroyed in
  // reverse, so the engine exists before the board is built and outlives it.
  engine::Engine engine;
  physics::BoardScene scene;
};

}  // namespace

// The definition comes back shared and const, so several referees can use one loaded board.
// `error` is written only on failure.
std::shared_ptr<const physics::BoardDefinition> Referee::LoadBoard(const std::string& path,
                                                                   std::string& error) {
  physics::BoardReadResult read =
      physics::LoadBoardDefinition(path.empty() ? physics::DefaultBoardPath() : path);
  if (!read.board) {
    error = read.error;
    return nullptr;
  }
  return std::make_shared<const physics::BoardDefinition>(std::move(*read.board));
}

Referee::Referee(std::shared_ptr<const physics::BoardDefinition> board)
    : definition_(std::move(board)) {
  // This scene serves only to read the starting layout. It is built from definition_ because
  // `board` has been moved from by now.
  ShotScene start(*definition_);
  for (const physics::DiscPhysicsObjectScript* disc : start.scene.world->Discs)
    bodies_.push_back({disc->gameObject().name(), disc->Type, disc->IsJammer, disc->Position(),
                       disc->IsPotted()});
}

std::string Referee::Compare(const nlohmann::json& discs, const char* what) const {
  const Fixed half(definition_->surfaceSize * 0.5f);
  // Counted over the whole list, not per colour: with kMostReturns at 3, three returned bodies
  // pass and a fourth refuses the list.
  int returned = 0;
  const std::size_t count = std::min(discs.size(), bodies_.size());
  for (std::size_t i = 0; i < count; ++i) {
    const Body& body = bodies_[i];
    if (body.jammer || body.type == DiscType::Striker) continue;
    const bool potted = discs[i]["isPotted"].get<bool>();
    const FixVector3 place = WireVector(discs[i]["position"]);
    const std::string label = fmt::format("body {} ({})", i, body.name);
    // The referee's position goes through the transport's rounding before the exact comparison,
    // since the wire value has been through it too. A float holds 24 significant bits, so raw
    // 16777217 arrives as 16777216 and would otherwise count as a difference. When both sides have
    // the body pocketed, nothing is compared, its position included.
    if (!body.potted) {
      if (potted) return fmt::format("{} is pocketed in the {}, on the board at the referee", label, what);
      if (place != FixVector3::TransportRoundTrip(body.position))
        return fmt::format("{} is at {} in the {}, at {} at the referee", label, Describe(place),
                           what, Describe(FixVector3::TransportRoundTrip(body.position)));
    } else if (!potted) {
      // The rules put a pocketed body back: it must be on the surface.
      if (++returned > kMostReturns)
        return fmt::format("the {} brings back more than {} pocketed bodies", what, kMostReturns);
      // The edge itself counts as on the surface: with a surfaceSize of 8, x = 4 passes and x =
      // 4.1 does not.
      if (std::llabs(place.x.RawValue()) > half.RawValue() ||
          std::llabs(place.z.RawValue()) > half.RawValue())
        return fmt::format("{} comes back off the surface, at {}", label, Describe(place));
    }
  }
  return {};
}

std::string Referee::PlayStrike(const nlohmann::json& discs, const nlohmann::json& force,
                                const nlohmann::json& collisionPoint) {
  // Compare stops at the shorter of the two lists, so surplus entries would go unnoticed without
  // this check.
  if (discs.size() > bodies_.size())
    return fmt::format("the strike lists {} bodies, the board has {}", discs.size(), bodies_.size());
  if (std::string why = Compare(discs, "strike"); !why.empty())
    return "the strike starts from another board than the room's: " + why;

  // The shot as every device plays it: the strike's list, the board's own state past it.
  physics::ShotDescription shot;
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    physics::ShotBodyState state;
    state.name = bodies_[i].name;
    state.position = bodies_[i].position;
    state.potted = bodies_[i].potted;
    // Listed values replace the board's own, which is how the striker's placement and the bodies
    // that Compare let come back enter the shot.
    if (i < discs.size()) {
      state.position = WireVector(discs[i]["position"]);
      state.potted = discs[i]["isPotted"].get<bool>();
    }
    shot.bodies.push_back(std::move(state));
  }
  shot.force = WireVector(force);
  shot.collisionPoint = WireVector(collisionPoint);
  shot.friction = kStandardFriction;

  ShotScene play(*definition_);
  physics::CollisionScript& world = *play.scene.world;
  if (std::string error = physics::ApplyShot(world, shot, physics::OverlapCheck::StrikerOnly);
      !error.empty())
    return "the strike cannot be played: " + error;
  const physics::ShotOutcome outcome = physics::RunShotToRest(world, kMaxShotSteps);
  // Leaving here discards the half-played scene; bodies_ and shots_ still describe the board
  // before the strike.
  if (!outcome.atRest) return fmt::format("the shot did not rest within {} steps", kMaxShotSteps);
  auto lock = world.LockBodies();
  // Index i names the same body in both lists because this scene and the constructor's are built
  // from the same definition_.
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    bodies_[i].position = world.Discs[i]->Position();
    bodies_[i].potted = world.Discs[i]->IsPotted();
  }
  ++shots_;
  return {};
}

std::string Referee::CheckReport(const nlohmann::json& discs) const {
  if (discs.size() > bodies_.size())
    return fmt::format("the report lists {} bodies, the board has {}", discs.size(),
                       bodies_.size());
  return Compare(discs, "report");
}

// Does not repeat the limits on number and place, so the same list must have passed CheckReport
// first. Bodies that were on the board keep the referee's own position, not the rounded one of the
// report.
void Referee::TakeReturns(const nlohmann::json& discs) {
  const std::size_t count = std::min(discs.size(), bodies_.size());
  for (std::size_t i = 0; i < count; ++i) {
    Body& body = bodies_[i];
    if (body.jammer || body.type == DiscType::Striker || !body.potted) continue;
    if (discs[i]["isPotted"].get<bool>()) continue;
    body.potted = false;
    body.position = WireVector(discs[i]["position"]);
  }
}

// Pocketed bodies, jammers and the striker keep their entries, since readers identify a body by
// its index alone.
nlohmann::json Referee::DiscList() const {
  nlohmann::json list = nlohmann::json::array();
  for (const Body& body : bodies_)
    list.push_back({{"position", VectorJson(body.position)}, {"isPotted", body.potted}});
  return list;
}

// A body taken back by TakeReturns stops counting at once: with nine pocketed and one returned,
// the result is eight.
int Referee::Potted(DiscType kind) const {
  int count = 0;
  for (const Body& body : bodies_)
    if (body.type == kind && body.potted && !body.jammer) ++count;
  return count;
}

std::uint64_t Referee::Digest() const {
  physics::RawDigest digest;
  for (const Body& body : bodies_) {
    digest.Add(static_cast<std::uint64_t>(body.potted ? 1 : 0));
    // A pocketed body adds its flag but no position, so boards that differ only in where pocketed
    // bodies lie share a digest. Unlike Compare, the striker and jammers are included, and
    // positions are not rounded for transport.
    if (body.potted) continue;
    digest.Add(body.position.x);
    digest.Add(body.position.y);
    digest.Add(body.position.z);
  }
  return digest.Value();
}

// The index counts every body, so it can be used directly on a list from DiscList.
int Referee::StrikerIndex() const {
  for (std::size_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i].type == DiscType::Striker && !bodies_[i].jammer) return static_cast<int>(i);
  return -1;
}

}  // namespace server::game
