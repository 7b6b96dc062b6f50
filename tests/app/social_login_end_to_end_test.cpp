// The social login for real: the game on the machine's embedded servers, headless and in
// real time. "Sign in with friends" logs in on the stand-in social network (its dialog
// answered by script), the backend
// attaches the account (it checks the access token with the network), and the next start
// logs in by itself because the profile keeps the social id.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/command_line.h"
#include "app/embedded_server.h"
#include "app/match_app.h"
#include "app/player_files.h"
#include "app/route_taps.h"
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/file_test_support.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "match/carrom_manager.h"
#include "online/db_script.h"
#include "profile/player_stats.h"
#include "social/fb_script.h"

namespace app {
namespace {

using engine::testing::LogCapture;
using engine::testing::ScopedEnv;
using engine::testing::TempDir;

// Runs frames paced in real time (the servers answer in real time) until `done`, for at
// most `seconds` of game time. True when `done` came.
bool RunUntil(engine::Engine& engine, engine::Backend& backend, const std::function<bool()>& done,
              double seconds = 30.0) {
  const auto start = std::chrono::steady_clock::now();
  const double from = engine.time().time;
  while (!done()) {
    if (engine.time().time - from > seconds) return false;
    engine.Run(backend, 1);
    const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(engine.time().time - from));
    std::this_thread::sleep_until(due);
  }
  return true;
}

const online::DBScript* Backend(engine::Engine& engine) {
  engine::GameObject* object = engine.Find("DBScript");
  return object != nullptr ? object->GetComponent<online::DBScript>() : nullptr;
}

// The social login has completed and the backend has answered its attach.
bool LoggedInAndAttached(engine::Engine& engine) {
  const online::DBScript* db = Backend(engine);
  return social::FBScript::HasInstance() && social::FBScript::Instance().IsLogedIn() &&
         db != nullptr && db->RequestsInFlight() == 0;
}

// The game on a phone-sized screen, whose social login dialog a script answers as Ana Lee.
std::unique_ptr<MatchApp> StartGame(engine::Engine& engine) {
  engine.input().SetScreenSize({540, 960});
  MatchAppOptions match;
  match.threadMode = physics::ThreadMode::Synchronous;
  match.social.identity = "Ana Lee";
  return BuildMatchApp(engine, match);
}

TEST(SocialLoginEndToEnd, TheSocialButtonLogsInAndTheNextStartLogsInByItself) {
  TempDir dir;
  ScopedEnv home("XDG_DATA_HOME", dir.path().string());
  std::string error;
  EmbeddedServerOptions hostOptions;
  hostOptions.folder = DefaultEmbeddedServerFolder();
  std::unique_ptr<EmbeddedServer> host = EmbeddedServer::Start(hostOptions, error);
  ASSERT_NE(host, nullptr) << error;

  Options options;
  options.profile = "social";
  std::string fbId;
  {
    std::optional<PlayerFiles> files = OpenPlayerFiles(options, &error);
    ASSERT_TRUE(files) << error;
    std::unique_ptr<EmbeddedServer> embedded =
        UseEmbeddedServerIfUnconfigured(*files->settings, &error);
    ASSERT_NE(embedded, nullptr) << error;
    files->prefs->SetInt(profile::PlayerStats::kTutorialKey, 1);
    LogCapture log;
    engine::Engine engine(11);
    engine::HeadlessBackend backend;
    std::unique_ptr<MatchApp> app = StartGame(engine);
    ASSERT_NE(app, nullptr);
    // The login buttons show once the game is connected and signed in.
    ASSERT_TRUE(RunUntil(engine, backend, [&] {
      return FindShownElement(engine, "FacebookButton") != nullptr;
    })) << log.All();
    // Once the buttons have slid into place.
    const double shownAt = engine.time().time;
    RunUntil(engine, backend, [&] { return engine.time().time - shownAt > 1.5; });
    ASSERT_TRUE(TapElement(engine, "FacebookButton", 0, &backend));
    EXPECT_TRUE(social::FBScript::Instance().IsLoginUnderWay());
    ASSERT_TRUE(RunUntil(engine, backend, [&] { return LoggedInAndAttached(engine); }))
        << log.All();

    const social::FBScript& fb = social::FBScript::Instance();
    const profile::PlayerStats& stats = profile::PlayerStats::Instance();
    fbId = stats.FBId();
    EXPECT_FALSE(fbId.empty());
    EXPECT_EQ(fb.ID(), fbId);
    EXPECT_EQ(stats.FBName(), "Ana Lee");
    EXPECT_EQ(fb.UserName(), stats.FBName());
    EXPECT_FALSE(stats.FireBaseToken().empty()) << "the push service issued a token";
    EXPECT_EQ(match::CarromManager::Instance().CurrentScreenName(), "MODE_SCREEN");
    // The backend accepted the attach, and neither token reached the log.
    EXPECT_EQ(log.All().find("WWW Error"), std::string::npos) << log.All();
    ASSERT_FALSE(fb.FBAccessToken().empty());
    EXPECT_EQ(log.All().find(fb.FBAccessToken()), std::string::npos);
    app.reset();
  }
  {
    std::optional<PlayerFiles> files = OpenPlayerFiles(options, &error);
    ASSERT_TRUE(files) << error;
    ASSERT_EQ(files->stats->FBId(), fbId);
    std::unique_ptr<EmbeddedServer> embedded =
        UseEmbeddedServerIfUnconfigured(*files->settings, &error);
    ASSERT_NE(embedded, nullptr) << error;
    LogCapture log;
    engine::Engine engine(12);
    engine::HeadlessBackend backend;
    std::unique_ptr<MatchApp> app = StartGame(engine);
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(RunUntil(engine, backend, [&] { return LoggedInAndAttached(engine); }))
        << log.All();
    EXPECT_EQ(social::FBScript::Instance().ID(), fbId) << "the same person as before";
    EXPECT_EQ(match::CarromManager::Instance().CurrentScreenName(), "MODE_SCREEN");
    app.reset();
  }
}

}  // namespace
}  // namespace app
