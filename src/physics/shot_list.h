// Shot lists: many made shots played in one run, for comparing builds and machines where
// starting a process per shot costs more than the shots (programs run under an emulator).
// A list is text, one shot a line; blank lines and lines starting with '#' are skipped:
//   new ANGLE POWER AT    from the starting formation: the striker on seat 0's baseline AT
//                         millimetres from its middle, struck at ANGLE degrees with POWER
//                         (0..1), the shot that `carrom-shot --make ANGLE POWER --at AT` makes
//   next ANGLE POWER AT   the same from where the previous shot left every body (a mid-game
//                         layout; potted bodies stay potted), the striker back in play on the
//                         baseline at AT
// Each shot gives one line of output: its number and text, a digest of the shot as made
// (positions, force, predicted contact point), the steps, whether everything rested, the
// potted bodies with their pockets, and the digest of the final state. A shot that cannot
// start (the striker's place taken by a disc, say) prints why and leaves the bodies as
// they were. The whole output depends only on the list and the board, so two machines
// that print the same text played every shot alike.
// Dependencies: physics (board, scene, world, aim, shot runner), engine core.
// Threads: main thread; creates its own engines for the run.
#pragma once

#include <iosfwd>
#include <string>

#include "physics/board_definition.h"

namespace physics {

/// Plays every shot of `list` on `board`, one output line each. Returns an error naming
/// the line when the list is malformed (then nothing is played); empty on success.
std::string RunShotList(const BoardDefinition& board, const std::string& list, std::ostream& out);

/// A finite float from the whole of `text` (as strtof reads it).
bool ParseFiniteFloat(const std::string& text, float& out);

}  // namespace physics
