// The new player's route with the shipped settings (no backend named): the game finds the
// servers of the machine's embedded host, signs in as a guest, shows the lobby's online
// games live, and the waiting screen seats a bot when nobody else comes. Driven headless
// by pointer events on the real buttons, in real time.
#include "app/online_route.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/embedded_server.h"
#include "app/match_app.h"
#include "app/player_files.h"
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/file_test_support.h"
#include "engine/settings.h"

namespace app {
namespace {

using engine::testing::ScopedEnv;
using engine::testing::TempDir;
using namespace std::chrono_literals;

TEST(OnlineRoute, AGuestWithTheShippedSettingsReachesTheLobbyOnlineAndABotTable) {
  TempDir dir;
  ScopedEnv home("XDG_DATA_HOME", dir.path().string());
  // Another copy of the game already hosts the machine's servers (with a short bot wait,
  // so the test need not wait the full ten seconds).
  EmbeddedServerOptions hostOptions;
  hostOptions.folder = DefaultEmbeddedServerFolder();
  hostOptions.botWait = 5s;
  std::string error;
  std::unique_ptr<EmbeddedServer> host = EmbeddedServer::Start(hostOptions, error);
  ASSERT_NE(host, nullptr) << error;

  Options options;
  options.profile = "guest";
  std::optional<PlayerFiles> files = OpenPlayerFiles(options, &error);
  ASSERT_TRUE(files) << error;
  ASSERT_EQ(files->settings->GetString("backendBaseUrl"), "");
  std::unique_ptr<EmbeddedServer> embedded = UseEmbeddedServerIfUnconfigured(*files->settings, &error);
  ASSERT_NE(embedded, nullptr) << error;
  EXPECT_FALSE(embedded->IsHost());
  EXPECT_EQ(files->settings->GetString("backendBaseUrl"), host->BackendUrl());

  std::vector<std::string> lines, stages;
  OnlineRouteResult result;
  {
    engine::Engine engine(7);
    engine.input().SetScreenSize({540, 960});
    engine::HeadlessBackend backend;
    OnlineRouteOptions route;
    route.holdSeconds = 1.0;
    route.maxSeconds = 60.0;
    route.out = [&lines](const std::string& line) { lines.push_back(line); };
    route.atStage = [&stages](const std::string& stage) { stages.push_back(stage); };
    result = RunOnlineRoute(engine, backend, route);
    std::string log;
    for (const std::string& line : lines) log += line + "\n";
    EXPECT_TRUE(result.signedIn) << log;
    EXPECT_TRUE(result.lobbyOnline) << log;
    EXPECT_TRUE(result.botSeat) << log;
    EXPECT_TRUE(result.reachedUntil) << log;
  }
  EXPECT_EQ(stages, (std::vector<std::string>{"login", "lobby", "waiting", "versus", "game"}));
}

}  // namespace
}  // namespace app
