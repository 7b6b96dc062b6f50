// The names by which screens are addressed everywhere: string constants, compared exactly.
// Two are spelled as the rest of the system knows them: the version screen's constant
// holds "LATEST_VERSION_NOTIFICATION_SCREEN" and the striker shop's has a double R.
// Dependencies: none. Threads: any (constants only).
#pragma once

#include <array>
#include <string_view>

namespace screens::names {

inline constexpr std::string_view LOGIN_SCREEN = "LOGIN_SCREEN";
inline constexpr std::string_view MODE_SCREEN = "MODE_SCREEN";
inline constexpr std::string_view LOBBY_SCREEN = "LOBBY_SCREEN";
inline constexpr std::string_view GAME_SCREEN = "GAME_SCREEN";
inline constexpr std::string_view WAIT_SCREEN = "WAIT_SCREEN";
inline constexpr std::string_view TABLE_SELECTION_SCREEN = "TABLE_SELECTION_SCREEN";
inline constexpr std::string_view CHALLENGE_SCREEN = "CHALLENGE_SCREEN";
inline constexpr std::string_view PLAY_WITH_FRIEND_STANDARD = "PLAY_WITH_FRIEND_STANDARD";
inline constexpr std::string_view TEAM_UP_SCREEN = "TEAM_UP_SCREEN";
inline constexpr std::string_view RESULTS_SCREEN = "RESULTS_SCREEN";
inline constexpr std::string_view IN_APP_STRIKER_SCRREEN = "IN_APP_STRIKER_SCRREEN";
inline constexpr std::string_view FB_CHALLENGE_MAIN_SCREEN = "FB_CHALLENGE_MAIN_SCREEN";
inline constexpr std::string_view STANDARD_OFFLINE_SCREEN = "STANDARD_OFFLINE_SCREEN";
inline constexpr std::string_view REPLAY_SCREEN = "REPLAY_SCREEN";
inline constexpr std::string_view TUTORIAL_SCREEN = "TUTORIAL_SCREEN";
inline constexpr std::string_view VERSION_EXPIRED_SCREEN = "LATEST_VERSION_NOTIFICATION_SCREEN";
inline constexpr std::string_view ELECTION_SCREEN = "ELECTION_SCREEN";

inline constexpr int kScreenCount = 17;

/// Every name, in the order of the screens' panels (index = panel index).
inline constexpr std::array<std::string_view, kScreenCount> kAll = {
    LOGIN_SCREEN,          MODE_SCREEN,            LOBBY_SCREEN,
    GAME_SCREEN,           WAIT_SCREEN,            TABLE_SELECTION_SCREEN,
    CHALLENGE_SCREEN,      PLAY_WITH_FRIEND_STANDARD, TEAM_UP_SCREEN,
    RESULTS_SCREEN,        IN_APP_STRIKER_SCRREEN, FB_CHALLENGE_MAIN_SCREEN,
    STANDARD_OFFLINE_SCREEN, REPLAY_SCREEN,        TUTORIAL_SCREEN,
    VERSION_EXPIRED_SCREEN, ELECTION_SCREEN};

}  // namespace screens::names
