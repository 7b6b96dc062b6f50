// What the platform back key does on each screen. The screen manager runs the action; a
// screen that needs more than this (a panel inside the screen to close first) overrides
// its back handler instead.
// Dependencies: screen_names.h. Threads: any (pure function).
#pragma once

#include <string_view>

namespace screens {

enum class BackKeyAction {
  Nothing,
  AskExitGame,               ///< "Exit the game?"; yes quits the application
  ToMode,                    ///< the mode screen
  AskLeaveMatch,             ///< leave the match: the room, then the replay; both boards reset
  LeaveWaiting,              ///< the waiting sound stops, the room is left, the lobby
  LeaveRoomToLobby,          ///< the room is left, the lobby
  ToLobby,                   ///< the lobby
  ToPrevious,                ///< the screen shown before
  AskLeaveFriendChallenge,   ///< confirm, then leave the room and go back
  ReplayContinue,            ///< what the replay's continue button does
};

/// The back key's action on the screen of that name (Nothing for unknown names).
BackKeyAction BackKeyActionFor(std::string_view screenName);

}  // namespace screens
