/*
 * Maps a screen's name to its back key action through a fixed table, searched from the top; the
 * caller carries the action out.
 */
#include "screens/back_key.h"

#include <array>
#include <utility>

#include "screens/screen_names.h"

namespace screens {

namespace {

using A = BackKeyAction;

// The size is written out, so adding a row means raising it too, or the table won't compile.
constexpr std::array<std::pair<std::string_view, BackKeyAction>, 12> kTable = {{
    {names::LOGIN_SCREEN, A::AskExitGame},
    {names::MODE_SCREEN, A::AskExitGame},
    {names::LOBBY_SCREEN, A::ToMode},
    {names::GAME_SCREEN, A::AskLeaveMatch},
    {names::WAIT_SCREEN, A::LeaveWaiting},
    {names::TABLE_SELECTION_SCREEN, A::LeaveRoomToLobby},
    {names::CHALLENGE_SCREEN, A::ToLobby},
    {names::PLAY_WITH_FRIEND_STANDARD, A::ToLobby},
    {names::IN_APP_STRIKER_SCRREEN, A::ToPrevious},
    {names::FB_CHALLENGE_MAIN_SCREEN, A::AskLeaveFriendChallenge},
    {names::REPLAY_SCREEN, A::ReplayContinue},
    {names::ELECTION_SCREEN, A::ToLobby},
}};

}  // namespace

// Names must match exactly, including case. A screen without a row gets Nothing.
BackKeyAction BackKeyActionFor(std::string_view screenName) {
  for (const auto& [name, action] : kTable)
    if (name == screenName) return action;
  return BackKeyAction::Nothing;
}

}  // namespace screens
