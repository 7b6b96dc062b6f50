// Unattended offline matches (`carrom --headless --autoplay`): a whole standard match in
// which the computer plays every seat, this device's included, with the same opponent
// logic. Each decided shot gives one line (shooter, pocketed bodies, fouls, score); the
// match ends with a line that gives the result, the turns and the simulated time. The
// same seed plays the same match line for line: frames run in virtual time and the board
// steps on the calling thread. Several seeds in a row give a summary for balancing.
// Dependencies: engine, physics (board), match (scene, controller), ai (opponent).
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app {

struct AutoplayMatch {
  bool finished = false;     ///< the match reached its result within the limits
  bool localSideWon = false;  ///< this device's side (White) won
  int turns = 0;             ///< decided shots
  double simulatedSeconds = 0.0;
  int fouls = 0;  ///< shots that pocketed the striker or the other side's colour
  /// The match ended with the queen still on the board (a side cleared its colour before
  /// the queen was won, which the rules must never allow).
  bool queenOnBoard = false;
  /// Per decided shot: the shooter's side pocketed a disc of its own colour (the queen
  /// does not count).
  std::vector<bool> ownPots;
};

/// Plays one match with `players` (2 or 4) seeded with `seed`; each line goes to `out`.
/// Gives up after `maxTurns` decided shots.
AutoplayMatch PlayAutoplayMatch(std::uint64_t seed, int players,
                                const std::function<void(const std::string&)>& out,
                                int maxTurns = 400);

/// The balancing summary of several matches: wins per side, mean and median turns, share
/// of turns that pocketed an own disc (overall and in the first half of each match), fouls
/// per match, matches within 60 turns, matches that ended with the queen on the board.
std::string AutoplaySummary(const std::vector<AutoplayMatch>& matches);

}  // namespace app
