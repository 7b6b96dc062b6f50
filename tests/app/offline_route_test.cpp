// The whole offline route from the login screen, driven by taps on the real buttons, with
// the computer on every seat: login, lobby, player count, waiting, game, results, and
// through the replay screen back to the lobby.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/offline_route.h"

namespace app {
namespace {

TEST(OfflineRoute, FromTheLoginScreenThroughOfflinePlayToTheResults) {
  std::vector<std::string> screens;
  std::string last;
  const OfflineRouteResult result = RunOfflineRoute(1, 2, [&](const std::string& line) {
    const auto at = line.find("screen ");
    if (at != std::string::npos) screens.push_back(line.substr(at + 7));
    last = line;
  });
  ASSERT_TRUE(result.reachedResults) << last;
  EXPECT_EQ(screens, (std::vector<std::string>{"LOGIN_SCREEN", "LOBBY_SCREEN", "STANDARD_OFFLINE_SCREEN",
                                              "WAIT_SCREEN", "GAME_SCREEN", "RESULTS_SCREEN",
                                              "REPLAY_SCREEN", "LOBBY_SCREEN"}));
  EXPECT_EQ(last.rfind("result: ", 0), 0u) << last;
}

}  // namespace
}  // namespace app
