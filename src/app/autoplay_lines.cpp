/*
 * Turns the board's state after a shot into one line of text and two flags. The pocketed list
 * decides the flags and the names, while the score columns and the digest are read from the bodies
 * themselves. Nothing here changes the board or the room, but the call has to come while the board
 * still lists the shot's pocketed bodies.
 */
#include "app/autoplay_lines.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "engine/game_object.h"
#include "online/server_manager.h"
#include "physics/collision_script.h"
#include "physics/fixed_digest.h"

namespace app {

namespace {

using physics::DiscType;

const char* KindName(DiscType kind) {
  switch (kind) {
    case DiscType::White:
      return "White";
    case DiscType::Black:
      return "Black";
    case DiscType::Queen:
      return "Queen";
    case DiscType::Striker:
      return "Striker";
    default:
      return "Other";
  }
}

// Discs of `kind` off the board, counted from the bodies themselves.
int OffTheBoard(const physics::CollisionScript& board, DiscType kind) {
  return static_cast<int>(std::count_if(board.Discs.begin(), board.Discs.end(), [kind](auto* d) {
    return d->Type == kind && d->IsPotted();
  }));
}

}  // namespace

std::uint64_t BoardDigest(const physics::CollisionScript& board) {
  physics::RawDigest digest;
  for (const physics::DiscPhysicsObjectScript* body : board.Discs) {
    if (body->Type == DiscType::Striker) continue;
    const physics::FixVector3 p = body->Position();
    digest.Add(p.x);
    digest.Add(p.y);
    digest.Add(p.z);
    digest.Add(static_cast<std::int64_t>(body->IsPotted() ? 1 : 0));
  }
  return digest.Value();
}

DecidedShot DescribeDecidedShot(int turn, int shooterIndex, const physics::CollisionScript& board,
                                const online::ServerManager& server) {
  DecidedShot shot;
  const online::RoomObject& room = server.Room();
  std::shared_ptr<online::PlayerObject> shooter;
  // An index outside the turn order leaves the shooter empty. The line then shows "?" as the name
  // and judges the shot as White's.
  if (shooterIndex >= 0 && shooterIndex < static_cast<int>(room.turnIndices.size())) {
    shooter = room.playersDictionary.Find(room.turnIndices[static_cast<std::size_t>(shooterIndex)]);
  }
  const DiscType own = shooter ? shooter->DiscType : DiscType::White;
  const DiscType other = own == DiscType::White ? DiscType::Black : DiscType::White;
  std::string pocketed;
  for (const physics::DiscPhysicsObjectScript* d : board.PottedDiscs()) {
    pocketed += fmt::format("{}{}", pocketed.empty() ? "" : ", ", d->gameObject().name());
    // Both flags add up over the list, so a shot that sinks an own disc and the striker is an own
    // pot and a foul. The queen matches neither test and is only named.
    shot.ownPot = shot.ownPot || d->Type == own;
    shot.foul = shot.foul || d->Type == DiscType::Striker || d->Type == other;
  }
  // The widths are minimums: a longer name is printed whole and moves the columns after it. The
  // digest is padded with zeros to 16 digits, so equal states print equal text.
  shot.line = fmt::format(
      "turn {:3}  {:<10} {:<5}  pocketed: {:<28} {:<5} score White {} - Black {}  digest {:016x}",
      turn, shooter ? shooter->DisplayName() : "?", KindName(own),
      pocketed.empty() ? "-" : pocketed, shot.foul ? "FOUL" : "",
      OffTheBoard(board, DiscType::White), OffTheBoard(board, DiscType::Black), BoardDigest(board));
  return shot;
}

}  // namespace app
