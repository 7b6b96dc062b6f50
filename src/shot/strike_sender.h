// StrikeSender: where the striker and the aim arrow hand what must reach the game server:
// a shot (the strike message) and the local player's aim while he turns the arrow. The
// game-server client implements it; until a match is online nothing is sent, which is
// what NullStrikeSender does. Every vector is in the transport form: each component is
// the nearest float of a Fixed raw value (FixVector3::ToVector3Raw), and receivers read it
// back with FixVector3::FromRaw.
// Dependencies: engine/math.h. Threads: main thread only.
#pragma once

#include <vector>

#include "engine/math.h"

namespace shot {

/// One body of a board in the board's body order, as shots and room updates carry it.
/// Position holds the body's raw Fixed coordinates each as its nearest float, unscaled
/// (FixVector3::ToVector3Raw); receivers read them back with FixVector3::FromRaw.
/// The room model of the game-server client uses this same record.
struct DiscPositionAndPotStatus {
  DiscPositionAndPotStatus() = default;
  DiscPositionAndPotStatus(engine::Vec3 position, bool potted)
      : Position(position), isPotted(potted) {}
  engine::Vec3 Position{0};  ///< raw Fixed components carried as floats
  bool isPotted = false;
};

class StrikeSender {
 public:
  virtual ~StrikeSender() = default;
  /// The strike message: the striker's start, the predicted first contact, the force and
  /// every body of the board. `isBD` marks a shot made for a bot seat.
  virtual void SendStrikeData(engine::Vec3 strikerPosition, engine::Vec3 collisionPoint,
                              engine::Vec3 force,
                              const std::vector<DiscPositionAndPotStatus>& positions,
                              bool isBD) = 0;
  /// The latest aim: striker position and aim direction (length 0.75, not normalised).
  /// The client sends it at its own pace; a newer update replaces an unsent one.
  virtual void UpdateAimPosition(engine::Vec3 position, engine::Vec3 direction, bool isBD) = 0;
};

/// Sends nothing: offline matches, tests and the sandbox.
class NullStrikeSender final : public StrikeSender {
 public:
  void SendStrikeData(engine::Vec3, engine::Vec3, engine::Vec3,
                      const std::vector<DiscPositionAndPotStatus>&, bool) override {}
  void UpdateAimPosition(engine::Vec3, engine::Vec3, bool) override {}
};

}  // namespace shot
