/*
 * Drives a real GameManager through mode changes, offline starts, start-up loading, pause, resume
 * and the back key, and checks what reaches its services. The services are recording fakes whose
 * public fields double as inputs: a test sets a field, calls the root, then reads the recorded
 * calls. Start-up is spread over time: some platform and screen calls are recorded as soon as the
 * root is built, the first Frame reaches the catalogue, and completion waits for two callbacks
 * that the test fires by hand.
 */
#include "match/game_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/input.h"
#include "online/server_manager.h"
#include "physics/physics_test_world.h"

namespace match {
namespace {

// Stand-ins for the scene services the root drives, recording the calls.
struct FakeMatch : MatchRules {
  void InstallRules(std::string_view mode) override { rules.emplace_back(mode); }
  physics::CollisionScript* MainBoard() override { return board; }
  std::vector<std::string> rules;
  // Null until the fixture points it at the test world's board, where the friction and reset
  // checks then look for the result.
  physics::CollisionScript* board = nullptr;
};

struct FakeScreens : ScreenNavigation {
  std::string CurrentScreenName() const override { return current; }
  void ShowScreen(std::string_view name) override { shown.emplace_back(name); }
  void OnBackButtonPressed() override { ++backPresses; }
  std::string current = "LOBBY_SCREEN";
  std::vector<std::string> shown;
  int backPresses = 0;
};

struct FakeGameScreen : GameScreenSetup {
  // Hands out the fake's own event, so a test can raise it whenever it wants the layout to count
  // as measured.
  engine::Event<>& OnScreenSizeCalculatedEvent() override { return sizeCalculated; }
  void Init() override { ++inits; }
  void SetupClassicScreen() override { ++classicLayouts; }
  void SetArcadeStatusMessage(const std::string& m, int, bool) override { status = m; }
  engine::Event<> sizeCalculated;
  int inits = 0;
  int classicLayouts = 0;
  std::string status;
};

struct FakeCatalogue : StrikerCatalogue {
  // An empty optional is still recorded as an entry, which keeps "applied with no id" distinct
  // from "never applied".
  void ApplyStrikerID(std::optional<std::string> id) override { applied.push_back(id); }
  void Init(const std::string& json, const std::string& user, std::function<void()> done) override {
    data = json + "|" + user;
    // Kept rather than run, so the test decides when the textures finish. It is empty until Init
    // has been called, hence the Frame before its use.
    texturesLoaded = std::move(done);
  }
  std::vector<std::optional<std::string>> applied;
  std::string data;
  std::function<void()> texturesLoaded;
};

struct FakeSession : OnlineSession {
  bool IsSocketConnected() const override { return connected; }
  // Clears the flag as well as counting, so the root sees a closed socket from then on.
  void CloseSocket() override {
    connected = false;
    ++closes;
  }
  bool IsLoggedIn() const override { return loggedIn; }
  // Only counts: the socket stays unconnected, so a later Reconnect in the same test is not
  // stopped by a live connection.
  void StartHandshake() override { ++handshakes; }
  bool connected = true;
  bool loggedIn = true;
  int closes = 0;
  int handshakes = 0;
};

struct FakePlatform : DevicePlatform {
  void SetScreenSleepDisabled(bool d) override { sleepDisabled.push_back(d); }
  void SetMultiTouchEnabled(bool e) override { multiTouch = e; }
  void SetBackgroundCameraDepth(int d) override { cameraDepths.push_back(d); }
  std::vector<bool> sleepDisabled;
  // Starts true so that finding it false proves the root switched it off.
  bool multiTouch = true;
  std::vector<int> cameraDepths;
};

class GameManagerTest : public ::testing::Test {
 protected:
  // The board is set before the root exists, and the two catalogue strings before any Frame,
  // because the first Frame passes them on.
  GameManagerTest() {
    match.board = world.world;
    GameManager::Services s;
    s.match = &match;
    s.screens = &screens;
    s.gameScreen = &gameScreen;
    s.inAppStrikerManager = &catalogue;
    s.session = &session;
    s.platform = &platform;
    root = &engine::GameObject::Create("GameManager").AddComponent<GameManager>(s);
    root->InAppJSONData = "[catalogue]";
    root->InAppStrikersUserData = "{user}";
    online::ServerManager::Services links;
    links.mode = root;
    server =
        &engine::GameObject::Create("ServerManager").AddComponent<online::ServerManager>(links);
  }

  physics::testing::TestWorld world;  // owns the engine; first, so it outlives the rest
  FakeMatch match;
  FakeScreens screens;
  FakeGameScreen gameScreen;
  FakeCatalogue catalogue;
  FakeSession session;
  FakePlatform platform;
  GameManager* root = nullptr;
  online::ServerManager* server = nullptr;
};

TEST_F(GameManagerTest, ModeSetsTheBoardFrictionAndInstallsItsRules) {
  struct Case {
    std::string mode;
    float friction;
  };
  // The third mode is unknown: it takes the same 0.98 friction as arcade, yet its name is still
  // stored and handed to the rules.
  for (const Case& c :
       {Case{"STANDARD_MODE", 0.985f}, Case{"ARCADE_MODE", 0.98f}, Case{"SOMETHING_ELSE", 0.98f}}) {
    root->SetCurrentGameMode(c.mode);
    EXPECT_EQ(root->CurrentGameMode(), c.mode);
    // Raw fixed-point values are compared, so the friction must equal the converted float exactly,
    // with no tolerance.
    EXPECT_EQ(world.world->FrictionValue().RawValue(), physics::Fixed(c.friction).RawValue())
        << c.mode;
  }
  EXPECT_EQ(match.rules,
            (std::vector<std::string>{"STANDARD_MODE", "ARCADE_MODE", "SOMETHING_ELSE"}));
}

TEST_F(GameManagerTest, OfflineStartsSetTheModeShowTheWaitScreenAndBuildTheRoom) {
  root->Offline2PlayersGame(/*forTutorial=*/true);
  EXPECT_TRUE(root->IsOfflineGameMode());
  EXPECT_EQ(root->CurrentGameMode(), "STANDARD_MODE");
  EXPECT_EQ(root->CurrentGameType, "PLAYERS_2");
  EXPECT_EQ(gameScreen.classicLayouts, 1);
  EXPECT_TRUE(screens.shown.empty());  // the tutorial skips the waiting screen
  EXPECT_EQ(server->Room().userCount(), 2);

  root->Offline2PlayersGame(false);
  EXPECT_EQ(screens.shown, (std::vector<std::string>{"WAIT_SCREEN"}));

  root->Offline4PlayersGame();
  EXPECT_EQ(root->CurrentGameType, "PLAYERS_4");
  // The list is cumulative: one entry from the two-player start without the tutorial, one from
  // this start.
  EXPECT_EQ(screens.shown.size(), 2u);
  EXPECT_EQ(server->Room().userCount(), 4);
  EXPECT_EQ(world.world->FrictionValue().RawValue(), physics::Fixed(0.985f).RawValue());
}

TEST_F(GameManagerTest, StartUpCompletesPrimaryLoadingOnceBothStepsAreDone) {
  EXPECT_EQ(platform.sleepDisabled, (std::vector<bool>{true}));
  EXPECT_FALSE(platform.multiTouch);
  EXPECT_EQ(gameScreen.inits, 1);
  int completions = 0;
  auto sub = root->OnPrimaryLoadingCompletedEvent.Subscribe([&] { ++completions; });

  world.engine.Frame(0.0);  // Start
  ASSERT_EQ(catalogue.applied.size(), 1u);
  EXPECT_FALSE(catalogue.applied[0].has_value());  // the default striker
  EXPECT_EQ(catalogue.data, "[catalogue]|{user}");

  // One step alone must not complete the loading; the size event supplies the other.
  catalogue.texturesLoaded();
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(root->IsPrimaryLoadingCompleted());
  gameScreen.sizeCalculated.Raise();
  EXPECT_TRUE(root->IsPrimaryLoadingCompleted());
  EXPECT_EQ(completions, 1);
  // The whole history is compared, so both the passing depth 3 and the final depth 1 are checked,
  // in that order.
  EXPECT_EQ(platform.cameraDepths, (std::vector<int>{3, 1}));

  gameScreen.sizeCalculated.Raise();  // the window measured again: no second login screen
  EXPECT_EQ(completions, 1);
}

TEST_F(GameManagerTest, PauseClosesTheSocketOnlyDuringAnOnlineMatch) {
  struct Case {
    bool offlineGame;
    bool offlineScreen;
    std::string screen;
    bool closes;
  };
  // Either offline flag alone keeps the socket open, even on the game screen; with both clear, the
  // screen name decides.
  for (const Case& c :
       {Case{false, false, "GAME_SCREEN", true}, Case{false, false, "WAIT_SCREEN", true},
        Case{false, false, "LOBBY_SCREEN", false}, Case{true, false, "GAME_SCREEN", false},
        Case{false, true, "GAME_SCREEN", false}}) {
    // Rearmed for each case, since a close in the previous one leaves the fake disconnected.
    session.connected = true;
    session.closes = 0;
    root->SetIsOfflineGameMode(c.offlineGame);
    root->SetIsOfflineScreen(c.offlineScreen);
    screens.current = c.screen;
    root->OnApplicationPause(true);
    EXPECT_EQ(session.closes, c.closes ? 1 : 0) << c.offlineGame << c.offlineScreen << c.screen;
    // Screen sleep is allowed again on every pause, whether or not the socket was closed.
    EXPECT_FALSE(platform.sleepDisabled.back());
  }
}

TEST_F(GameManagerTest, ResumeReconnectsOnlineAfterResettingTheBoard) {
  world.Add(physics::DiscType::Black, 1.0f, 0.0f);
  session.connected = false;
  root->OnApplicationPause(false);
  EXPECT_TRUE(platform.sleepDisabled.back());
  EXPECT_TRUE(world.world->IsResetPending());
  EXPECT_EQ(session.handshakes, 1);

  // Not logged in: nothing to reconnect with.
  session.loggedIn = false;
  // Still disconnected here, so the missing login is the only thing that changed since the
  // handshake above.
  root->Reconnect();
  EXPECT_EQ(session.handshakes, 1);
}

TEST_F(GameManagerTest, ReconnectLeavesAConnectedSocketAndAnOfflineBoardAlone) {
  root->OnApplicationFocus(true);  // connected: nothing
  root->Reconnect();
  EXPECT_EQ(session.handshakes, 0);

  root->SetIsOfflineScreen(true);
  session.connected = false;
  root->OnApplicationFocus(true);
  // An offline screen spares the board from the reset, but the handshake still goes out.
  EXPECT_FALSE(world.world->IsResetPending());
  EXPECT_EQ(session.handshakes, 1);
}

TEST_F(GameManagerTest, BackKeyGoesToTheCurrentScreen) {
  // A frame with no key press comes first, to show that the call depends on the key and not on the
  // frame.
  world.engine.Frame(0.02);
  EXPECT_EQ(screens.backPresses, 0);
  world.engine.input().PressBack();
  world.engine.Frame(0.02);
  EXPECT_EQ(screens.backPresses, 1);
}

TEST(GameManagerValues, ServerModesTurnOrdersAndChatText) {
  EXPECT_EQ(GameManager::GameModeFromServer(0), "STANDARD_MODE");
  EXPECT_EQ(GameManager::GameModeFromServer(1), "ARCADE_MODE");
  EXPECT_EQ(GameManager::GameModeFromServer(7), "");
  EXPECT_EQ(GameManager::GameTypeForPlayers(2), "PLAYERS_2");
  EXPECT_EQ(GameManager::GameTypeForPlayers(4), "PLAYERS_4");
  EXPECT_EQ(GameManager::GameTypeForPlayers(3), "");

  // No fixture here, so the test needs its own engine before it creates a game object. This root
  // gets no services.
  engine::Engine engine;
  auto& root = engine::GameObject::Create("GameManager").AddComponent<GameManager>();
  EXPECT_TRUE(GameManager::HasInstance());
  root.ChatJsonText = R"(["Hi","Good shot"])";
  ASSERT_TRUE(root.ChatJson().has_value());
  EXPECT_EQ(root.ChatJson()->size(), 2u);
  // Replacing the text after a good parse must give no value, not the earlier two-entry list.
  root.ChatJsonText = "[broken";
  EXPECT_FALSE(root.ChatJson().has_value());
}

}  // namespace
}  // namespace match
