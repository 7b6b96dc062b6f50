// Shot runner: one shot played on a world from exact raw inputs, as carrom-shot, the
// determinism tests and the benchmark need it. A shot description gives every body's raw
// position and potted flag (in the world's Discs order; bodies past the end of the list
// keep their state, as with a received shot), the striker's force and the predicted
// first-contact point as raw values, and optionally the friction. The outcome lists the
// final raw state, the potted bodies in order with their pockets, and the step count.
//
// Shot file (JSON), raw values are Q31.32 integers (1.0 = 4294967296):
//   { "bodies": [ { "name": "Queen", "position": [x, y, z], "potted": false }, ... ],
//     "force": [x, y, z], "collisionPoint": [x, y, z],
//     "friction": 4230542848,        optional, default 0.985 (the standard game)
//     "maxSteps": 20000 }            optional, default 20000
// "name" is optional; when given it must match the world's body at that index.
//
// Dependencies: physics (world, bodies, RawDigest), engine (JobQueue), nlohmann::json.
// Threads: main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "physics/collision_script.h"
#include "physics/fix_vector3.h"

namespace physics {

struct ShotBodyState {
  std::string name;  ///< empty: not checked
  FixVector3 position;
  bool potted = false;
};

struct ShotDescription {
  std::vector<ShotBodyState> bodies;
  FixVector3 force;
  FixVector3 collisionPoint;
  Fixed friction = Fixed(0.985f);
  std::int64_t maxSteps = 20000;
};

struct ShotReadResult {
  std::optional<ShotDescription> shot;
  std::string error;
};

struct PottedEntry {
  std::size_t body = 0;    ///< index in the world's Discs
  std::size_t pocket = 0;  ///< index in the world's Pockets
};

struct ShotOutcome {
  std::int64_t steps = 0;  ///< simulation steps until every body rested
  bool atRest = false;     ///< false when maxSteps ran out first
  std::vector<PottedEntry> potted;
  std::uint64_t digest = 0;  ///< StateDigest of the final state
};

/// Which overlaps refuse a start: of any two bodies in play (a shot from a file), or only
/// of the striker with another body (a layout the simulation left, where a resting body
/// may sit a little inside another and the next shot still has to be played from it).
enum class OverlapCheck { AllBodies, StrikerOnly };

/// Reads a shot description; bad JSON or a missing or mistyped field gives an error.
ShotReadResult ParseShotDescription(const std::string& text);

/// Places every listed body, stops everything, and gives the striker the force (y = 0)
/// and the world the contact point, each raw value first sent through the transport
/// round trip (FixVector3::TransportRoundTrip), as a received shot is. Returns an error,
/// and changes nothing, when the description does not fit the world (too many bodies, a
/// name that differs, no striker) or starts where no game does: a body in play off the
/// surface, two bodies in play overlapping (as `overlaps` says), a striker faster than
/// full power.
std::string ApplyShot(CollisionScript& world, const ShotDescription& shot,
                      OverlapCheck overlaps = OverlapCheck::AllBodies);

/// Steps the world on the calling thread until it rests (or `maxSteps`), running the
/// main-thread jobs the steps post after each one, as the frame loop would.
ShotOutcome RunShotToRest(CollisionScript& world, std::int64_t maxSteps);

/// Steps a world through its worker: request, wait, then run the posted jobs, per step.
ShotOutcome RunShotToRestOnWorker(CollisionScript& world, std::int64_t maxSteps);

/// A digest of what decides the game: every unpotted body's raw position and velocity,
/// every body's potted flag, and the potted order with pockets. Potted bodies' positions
/// are left out: they follow the pocket and the sinking animation, not the simulation.
std::uint64_t StateDigest(const CollisionScript& world);

/// The outcome as JSON text: steps, atRest, each body's name, kind, raw position and
/// velocity and potted flag, the potted list, and the digest as 16 hex digits.
std::string OutcomeJson(const CollisionScript& world, const ShotOutcome& outcome);

/// A shot description as JSON text, the format ParseShotDescription reads.
std::string ShotJson(const ShotDescription& shot);

}  // namespace physics
