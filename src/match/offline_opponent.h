// OfflineOpponent: the computer player of offline standard matches, as the match
// controller sees it. The controller hands it every turn that is not this device's
// player's (outside the tutorial); the screen navigation stops it when the game screen is
// left. The computer opponent (AIManagerScript) implements it, so the match module does
// not depend on it.
// Dependencies: none. Threads: main thread only.
#pragma once

namespace match {

class OfflineOpponent {
 public:
  virtual ~OfflineOpponent() = default;
  /// Plays one turn: places the striker, aims and shoots through the striker's own entry.
  /// The turn indices before and after the last shot are passed along for the record.
  virtual void TakeTurn(int prevTurnIndex, int currentTurnIndex) = 0;
  /// Ends whatever stage of a turn is running.
  virtual void Stop() = 0;
};

}  // namespace match
