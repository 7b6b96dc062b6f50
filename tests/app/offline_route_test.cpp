// The whole offline route from the login screen, driven by taps on the real buttons, with
// the computer on every seat: login, lobby, player count, waiting, game, results, and
// through the replay screen, which plays the match's pocketing shots, back to the lobby.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "app/offline_route.h"

namespace app {
namespace {

TEST(OfflineRoute, FromTheLoginScreenThroughOfflinePlayToTheResults) {
  std::vector<std::string> screens;
  std::vector<std::string> replays;  // "replay i/N ..." lines, each with the screen it came on
  std::string last;
  const OfflineRouteResult result = RunOfflineRoute(1, 2, [&](const std::string& line) {
    const auto at = line.find("screen ");
    if (at != std::string::npos) screens.push_back(line.substr(at + 7));
    const auto replay = line.find("replay ");
    if (replay != std::string::npos) replays.push_back(screens.back() + " " + line.substr(replay));
    last = line;
  });
  ASSERT_TRUE(result.reachedResults) << last;
  EXPECT_EQ(screens, (std::vector<std::string>{"LOGIN_SCREEN", "LOBBY_SCREEN", "STANDARD_OFFLINE_SCREEN",
                                              "WAIT_SCREEN", "GAME_SCREEN", "RESULTS_SCREEN",
                                              "REPLAY_SCREEN", "LOBBY_SCREEN"}));
  EXPECT_EQ(last.rfind("result: ", 0), 0u) << last;

  // Every kept shot plays once, in order, on the replay screen, before its continue.
  ASSERT_FALSE(replays.empty());
  for (std::size_t i = 0; i < replays.size(); ++i) {
    EXPECT_EQ(replays[i].rfind(fmt::format("REPLAY_SCREEN replay {}/{} ", i + 1, replays.size()), 0), 0u)
        << replays[i];
  }
}

}  // namespace
}  // namespace app
