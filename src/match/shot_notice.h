// ShotNotice: the one line that tells the players what a decided shot cost them: the foul
// and the pieces that went back on the board ("Foul: striker pocketed, one of your discs
// returns", "Queen not covered, it goes back"). Without it a returned queen or disc just
// reappears near the centre and a count drops with no reason given. The standard rules
// fill a ShotPenalty while they decide a shot; the line is worded from this device's side
// of the board, so "your" discs are always this player's colour.
// Dependencies: none. Threads: any (pure functions).
#pragma once

#include <string>

namespace match {

/// Who played the shot, seen from this device.
enum class ShotBy { Self, Partner, Opponent };

/// What a decided shot cost, as the rules found it.
struct ShotPenalty {
  enum class Reason {
    None,             ///< nothing to explain
    Striker,          ///< foul: the striker went into a pocket
    WrongColour,      ///< foul: a disc of the other colour went into a pocket
    QueenNotCovered,  ///< the cover shot pocketed no disc of the shooter's colour
    QueenTooEarly,    ///< the queen before any disc of the shooter's colour
    LastDiscFirst,    ///< the side's last disc before the queen
  };
  Reason reason = Reason::None;
  bool queenBack = false;      ///< the queen went back on the board
  bool ownDiscBack = false;    ///< one disc of the shooter's colour went back
  bool otherDiscBack = false;  ///< the other side's last disc went back (the queen is out)
};

/// The line for `penalty` played by `shooter`; empty when there is nothing to explain.
std::string ShotNotice(const ShotPenalty& penalty, ShotBy shooter);

}  // namespace match
