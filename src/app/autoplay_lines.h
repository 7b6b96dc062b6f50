// The lines that unattended matches print for each decided shot, shared by the offline
// and the online autoplay so that their output reads and compares the same: the shooter,
// the pocketed bodies, a foul mark, the score, and the digest of the board's raw state
// after the shot (every disc's raw fixed-point position and pocketed flag, in the board's
// order). Two devices that played the same shot print the same digest. The striker is
// left out: as a shot ends, each device moves it to the next shooter's baseline in its own
// view, and the next strike carries where it starts.
// Dependencies: physics (board, RawDigest), online (room model). Threads: main thread.
#pragma once

#include <cstdint>
#include <string>

namespace physics {
class CollisionScript;
}
namespace online {
class ServerManager;
}

namespace app {

/// RawDigest of every body of `board` but the striker: x, y and z raw, then 1 or 0 for
/// pocketed.
std::uint64_t BoardDigest(const physics::CollisionScript& board);

struct DecidedShot {
  std::string line;     ///< "turn   3  Name  White  pocketed: ...  score ... digest ..."
  bool ownPot = false;  ///< the shooter's side pocketed a disc of its own colour
  bool foul = false;    ///< the striker or the other side's colour went in
};

/// Describes the shot that just came to rest on `board`: number `turn`, played by the
/// seat at `shooterIndex` of the room's turn order.
DecidedShot DescribeDecidedShot(int turn, int shooterIndex, const physics::CollisionScript& board,
                                const online::ServerManager& server);

}  // namespace app
