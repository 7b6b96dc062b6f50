// The entry screens driven as a player drives them: the login screen's loading bar and its
// offline button over real time, the lobby's choices online and offline, the table screen's
// locks and fees, the offline route to a match against the computer, and the carousel's
// bounds and drag.
#include "screens/entry_screens.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstdlib>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "match/carrom_manager.h"
#include "screens/coin_not_enough_popup_script.h"
#include "screens/entry_requests.h"
#include "screens/lobby_screen_script.h"
#include "screens/login_screen_script.h"
#include "online/test_rsa_key.h"
#include "engine/settings.h"
#include "engine/profile_paths.h"
#include "screens/mode_screen_script.h"
#include "screens/scroll_script.h"
#include "screens/table_selection_button_script.h"
#include "screens/table_selection_screen_script.h"
#include "screens/version_expired_screen_script.h"
#include "screens_test_support.h"

namespace screens {
namespace {

using match::GameManager;

// Runs the entry screens on simulated frames, with taps and direct handler calls in place of the
// player. The game server, the social login and the layout, camera, room and link hooks are fakes
// that write a line to one shared journal. A case plays the remote side by raising the fakes'
// events, such as "OnConnected" or a login result, then checks the manager's current screen, the
// widgets and the journal. The room category and the lobby's game type are static, so they are
// reset around each test.
struct FakeServer : EntryServer {
  explicit FakeServer(testing::Journal& j) : journal(j) {}
  bool IsRejoined() const override { return rejoined; }
  void Reconnect(const std::string& address) override {
    journal.push_back("server.connect:" + address);
  }
  engine::Event<const std::string&>& OnCommandEvent() override { return commands; }
  testing::Journal& journal;
  bool rejoined = false;
  engine::Event<const std::string&> commands;
};

// FBLogin just notes the request and no result follows by itself. A case raises `result` when it
// wants the answer, which leaves time to check the screen while the login is pending. `loggedIn`
// is independent of both: raising a good result does not set it.
struct FakeLogin : SocialLogin {
  explicit FakeLogin(testing::Journal& j) : journal(j) {}
  bool IsLogedIn() const override { return loggedIn; }
  void FBLogin() override { journal.push_back("social.fblogin"); }
  engine::Event<bool>& OnFBLoginResultEvent() override { return result; }
  testing::Journal& journal;
  bool loggedIn = false;
  engine::Event<bool> result;
};

class EntryScreensTest : public testing::ScreensScene {
 protected:
  // The statics are reset before Build() so that the screens start from table 0 and game type 0.
  // The journal is cleared last, because some cases compare it whole and entries left from
  // building or linking would make them fail.
  void SetUp() override {
    match::CarromManager::ROOM_CATEGORY = 0;
    LobbyScreenScript::SelectedGameType = 0;
    Build();
    links.root = root;
    links.stats = stats.get();
    links.server = &server;
    links.social = &login;
    links.setupClassicScreen = [this] { journal.push_back("layout.classic"); };
    links.setupArcadeScreen = [this] { journal.push_back("layout.arcade"); };
    links.setBackgroundCameraDepth = [this](int d) {
      journal.push_back("camera.depth:" + std::to_string(d));
    };
    links.joinRoom = [this] { journal.push_back("room.join"); };
    links.openURL = [this](const std::string& url) { journal.push_back("open:" + url); };
    SetEntryLinks(*manager, links);
    journal.clear();
  }
  // The statics outlive the fixture, so a choice such as table 1 would otherwise carry over to
  // other suites in the same run.
  void TearDown() override {
    match::CarromManager::ROOM_CATEGORY = 0;
    LobbyScreenScript::SelectedGameType = 0;
  }

  /// The panel of that name as the entry screen it is (stops the run when it is not).
  template <typename T>
  T& Screen(std::string_view name) {
    T* screen = dynamic_cast<T*>(Panel(name));
    // A fatal gtest assertion needs a function that returns void, and this one returns a
    // reference, so a wrong name or type ends the run here.
    if (screen == nullptr) std::abort();
    return *screen;
  }
  LoginScreenScript& Login() { return Screen<LoginScreenScript>(names::LOGIN_SCREEN); }
  LobbyScreenScript& Lobby() { return Screen<LobbyScreenScript>(names::LOBBY_SCREEN); }
  TableSelectionScreenScript& Tables() {
    return Screen<TableSelectionScreenScript>(names::TABLE_SELECTION_SCREEN);
  }
  bool OfflineButtonShown() { return Login().OfflineButton->activeInHierarchy(); }
  /// Runs `seconds` of frames a quarter second long.
  void RunFor(double seconds) {
    // 19.5 seconds make 78 frames, and a length between two quarters is rounded up, so 0.3 gives
    // two. The small margin keeps a rounding error in the sum from adding one frame too many.
    for (double t = 0; t < seconds - 1e-9; t += 0.25) engine.Frame(0.25);
  }
  // Loading counts as complete once both have been reported, the screen size and the textures. The
  // connection is a separate matter, raised through `server.commands`, and the cases vary the
  // order of the two.
  void CompletePrimaryLoading() {
    root->OnScreenSizeCalculated();
    root->OnInAppTexturesLoaded();
  }
  /// The table screen shown (and started, so its first tables are open).
  TableSelectionScreenScript& ShowTables() {
    manager->ShowScreen(names::TABLE_SELECTION_SCREEN);
    engine.Frame(1.0 / 60);
    // Entries made by showing the screen, or by an earlier pass of a loop, are dropped here, so a
    // later Logged() check speaks for the table click alone.
    journal.clear();
    return Tables();
  }

  // The fakes keep a reference to the inherited journal, which exists before these members are
  // built. `links` in turn holds pointers to both fakes.
  FakeServer server{journal};
  FakeLogin login{journal};
  EntryLinks links;
};

TEST_F(EntryScreensTest, TheOfflineButtonComesAfterTwentySecondsWithoutAConnection) {
  ASSERT_EQ(manager->CurrentScreenName(), names::LOGIN_SCREEN);
  EXPECT_TRUE(Login().LoadingBar->activeSelf());
  EXPECT_FALSE(Login().FacebookButton->gameObject().activeSelf());
  RunFor(19.5);
  EXPECT_FALSE(OfflineButtonShown());
  // This brings the total to 20.5 seconds, just past the limit that 19.5 stayed under.
  RunFor(1.0);
  EXPECT_TRUE(OfflineButtonShown());

  // Shown again later, the screen waits its twenty seconds anew.
  manager->ShowScreen(names::MODE_SCREEN);
  manager->ShowScreen(names::LOGIN_SCREEN);
  // If the wait went on from the 20.5 seconds already spent, the button would be up by now.
  RunFor(5);
  EXPECT_FALSE(OfflineButtonShown());
}

TEST_F(EntryScreensTest, LoadingCompletedWithoutAConnectionOffersOfflinePlayAtOnce) {
  // No "OnConnected" has been raised, so the end of loading alone has to bring the button up, with
  // no frame run in between.
  CompletePrimaryLoading();
  EXPECT_TRUE(OfflineButtonShown());
  RunFor(1);
  EXPECT_TRUE(OfflineButtonShown());  // the timer leaves it alone before twenty seconds
}

TEST_F(EntryScreensTest, TheLoadingBarSaysWhenThereIsNoGameServerToWaitFor) {
  online::testing::TestRsaKey rsa;
  auto status = [this] {
    const engine::ui::Text* text = Login().LoadingBar->GetComponentInChildren<engine::ui::Text>();
    // A missing text gives a string that fails the comparisons below instead of a null
    // dereference.
    return text != nullptr ? text->text() : std::string("<no status>");
  };
  const std::string connecting = status();
  ASSERT_EQ(connecting, "Connecting to the game server...");
  {
    // The game's own servers, or a configured one: the bar keeps waiting for the connection.
    engine::Settings settings(engine::AssetsDir() / "settings.json", {},
                              {{"backendBaseUrl", "http://127.0.0.1:5000/"}, {"backendRsaPublicKey", rsa.PublicXml()}});
    // The settings are not handed to the screen: it is expected to see the object that is alive at
    // the time. The block ends the first one before the second, which lacks the key, is made.
    CompletePrimaryLoading();
    EXPECT_EQ(status(), connecting);
  }
  // An address without its key (or none at all: the game's own servers could not start).
  engine::Settings settings(engine::AssetsDir() / "settings.json", {},
                            {{"backendBaseUrl", "http://127.0.0.1:5000/"}});
  // Loading was already completed above, so the screen's own handler is called to make it look at
  // the settings again.
  Login().OnPrimaryLoadingCompleted();
  EXPECT_EQ(status(), LoginScreenScript::kOnlineOffText);
  EXPECT_TRUE(OfflineButtonShown());
}

TEST_F(EntryScreensTest, ConnectingHidesTheOfflineButtonAndShowsTheLoginButtons) {
  // The timer brings the button up first, so the check after the connection sees it go away and
  // not merely stay hidden.
  RunFor(21);
  ASSERT_TRUE(OfflineButtonShown());
  server.commands.Raise("OnConnected");
  CompletePrimaryLoading();
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(OfflineButtonShown());
  EXPECT_FALSE(Login().LoadingBar->activeSelf());
  EXPECT_TRUE(Login().FacebookButton->gameObject().activeSelf());
  EXPECT_TRUE(Login().GuestLoginButton->gameObject().activeSelf());
  // The twenty seconds have long passed, and the timer must not bring the button back while there
  // is a connection.
  RunFor(1);
  EXPECT_FALSE(OfflineButtonShown());
  // No social id was stored in this case, so nothing logs in on its own.
  EXPECT_FALSE(Logged("social.fblogin"));
}

TEST_F(EntryScreensTest, LoadingOrAConnectionThatEndsAfterThePlayerWentOnLeavesTheirScreenAlone) {
  // The striker pictures finish loading once the player is in a match.
  server.commands.Raise("OnConnected");
  // With the connection made first, the end of loading completes the pair while the wait screen is
  // up. That is the moment at which the login screen would otherwise have something to show.
  manager->ShowScreen(names::WAIT_SCREEN);
  CompletePrimaryLoading();
  engine.Frame(1.0 / 60);
  EXPECT_EQ(manager->CurrentScreenName(), names::WAIT_SCREEN);
  // The game server's connection comes back in the middle of the match.
  manager->ShowScreen(names::GAME_SCREEN);
  // Here connection and loading are both long done, so the repeated event must not be taken for a
  // first one.
  server.commands.Raise("OnConnected");
  engine.Frame(1.0 / 60);
  EXPECT_EQ(manager->CurrentScreenName(), names::GAME_SCREEN);
}

TEST_F(EntryScreensTest, AStoredSocialIdLogsInOnceConnectedAndLoaded) {
  stats->SetFBId("fb-42");
  CompletePrimaryLoading();
  EXPECT_FALSE(Logged("social.fblogin"));  // not before the connection
  // The connection is the last of the three conditions, after the stored id and the loading. The
  // request goes out while the event is being raised, so no frame is needed before the check.
  server.commands.Raise("OnConnected");
  EXPECT_TRUE(Logged("social.fblogin"));
  // The bar stays up while the login's answer is outstanding.
  EXPECT_TRUE(Login().LoadingBar->activeSelf());

  // A failed login leaves guest play open; a good one leads on to the modes.
  login.result.Raise(false);
  EXPECT_FALSE(Login().LoadingBar->activeSelf());
  EXPECT_TRUE(Login().GuestLoginButton->gameObject().activeSelf());
  EXPECT_FALSE(Login().isFbLoggingIn());
  // The failure has cleared the logging-in state, and a later success must still be accepted.
  login.result.Raise(true);
  EXPECT_EQ(manager->CurrentScreenName(), names::MODE_SCREEN);
}

TEST_F(EntryScreensTest, ARejoinedGameKeepsTheLoginScreenFromTakingOver) {
  manager->ShowScreen(names::GAME_SCREEN);
  server.rejoined = true;
  // With `rejoined` set, neither hiding the bar nor a good login may change the screen. The same
  // good result leads to the mode screen when no game was rejoined.
  Login().ShowLoadingBar(false);
  login.result.Raise(true);
  EXPECT_EQ(manager->CurrentScreenName(), names::GAME_SCREEN);
  server.rejoined = false;
  Login().ShowLoadingBar(true);  // the client's disconnect brings the login screen back
  EXPECT_EQ(manager->CurrentScreenName(), names::LOGIN_SCREEN);
}

TEST_F(EntryScreensTest, TheOfflineRouteEndsInAMatchAgainstTheComputer) {
  CompletePrimaryLoading();
  // One tap has to do the whole offline set-up: the offline flag, standard rules, the classic
  // layout, the camera depth and the move to the lobby.
  Tap(Login().OfflineButton->GetComponent<engine::ui::Button>());
  EXPECT_EQ(manager->CurrentScreenName(), names::LOBBY_SCREEN);
  EXPECT_TRUE(root->IsOfflineScreen());
  EXPECT_EQ(root->CurrentGameMode(), GameManager::STANDARD_MODE);
  EXPECT_TRUE(Logged("layout.classic"));
  EXPECT_TRUE(Logged("camera.depth:1"));

  Settle();
  Tap(ButtonNamed(Lobby(), "StandardOfflineButton"));
  ASSERT_EQ(manager->CurrentScreenName(), names::STANDARD_OFFLINE_SCREEN);
  Settle();
  Tap(ButtonNamed(*Panel(names::STANDARD_OFFLINE_SCREEN), "Offline4PlayersButton"));
  EXPECT_TRUE(root->IsOfflineGameMode());
  EXPECT_EQ(root->CurrentGameType, GameManager::PLAYERS_4);

  // The type is still PLAYERS_4 from the tap before, so the two-player button has to overwrite it
  // to pass.
  manager->ShowScreen(names::STANDARD_OFFLINE_SCREEN);
  Settle();
  Tap(ButtonNamed(*Panel(names::STANDARD_OFFLINE_SCREEN), "Offline2PlayersButton"));
  EXPECT_TRUE(root->IsOfflineGameMode());
  EXPECT_EQ(root->CurrentGameType, GameManager::PLAYERS_2);
}

TEST_F(EntryScreensTest, OfflineTheLobbysOnlineChoicesAreGreyAndDoNothing) {
  root->SetCurrentGameMode(GameManager::STANDARD_MODE);
  // With the player logged in, the team-up and friends buttons cannot be held back by a missing
  // login. The offline flag is the one thing left to stop them.
  login.loggedIn = true;
  manager->ShowScreen(names::LOBBY_SCREEN);
  std::vector<engine::Color> online;
  // The colours are taken from the online lobby and not written into the test, so a change of art
  // does not break it. The offline pass then expects 0.4 of each channel, 0.5 becoming 0.2 for
  // example, with alpha at 1.
  for (engine::ui::Image* image : Lobby().StandardButtonsList) online.push_back(image->color());
  root->SetIsOfflineScreen(true);
  manager->ShowScreen(names::LOBBY_SCREEN);
  Settle();
  for (std::size_t i = 0; i < online.size(); ++i) {
    const engine::Color c = Lobby().StandardButtonsList[i]->color();
    EXPECT_FLOAT_EQ(c.r, online[i].r * 0.4f) << i;
    EXPECT_FLOAT_EQ(c.g, online[i].g * 0.4f) << i;
    EXPECT_FLOAT_EQ(c.b, online[i].b * 0.4f) << i;
    EXPECT_EQ(c.a, 1.0f);
  }
  for (const char* name : {"Standard2PlayersButton", "TeamUpButton", "StandardFriendsButton"}) {
    Tap(ButtonNamed(Lobby(), name));
    EXPECT_EQ(manager->CurrentScreenName(), names::LOBBY_SCREEN) << name;
  }
  // The handlers have to refuse by themselves too, not just through a button that ignores taps.
  Lobby().OnGameSelected(1);
  Lobby().OnArcadePlayWithFriendsButton();
  EXPECT_EQ(manager->CurrentScreenName(), names::LOBBY_SCREEN);
  // An empty mode shows that the choice was turned down before anything was written, so it cannot
  // affect a later table click.
  EXPECT_TRUE(root->FBMode.empty());

  Tap(ButtonNamed(Lobby(), "StandardOfflineButton"));
  EXPECT_EQ(manager->CurrentScreenName(), names::STANDARD_OFFLINE_SCREEN);
}

TEST_F(EntryScreensTest, OnlineTheLobbyCarriesTheChoiceToTheTables) {
  root->SetCurrentGameMode(GameManager::STANDARD_MODE);
  manager->ShowScreen(names::LOBBY_SCREEN);
  EXPECT_TRUE(Lobby().StandardModesPanel->activeSelf());
  EXPECT_FALSE(Lobby().ArcadeModesPanel->activeSelf());
  // Game type 1 stands for four players, and both forms of the choice have to be set: the lobby's
  // static number and the root's string.
  Lobby().OnGameSelected(1);
  EXPECT_EQ(manager->CurrentScreenName(), names::TABLE_SELECTION_SCREEN);
  EXPECT_EQ(LobbyScreenScript::SelectedGameType, 1);
  EXPECT_EQ(root->CurrentGameType, GameManager::PLAYERS_4);

  // Team-up and the standard private table need the social login; the arcade one does not.
  manager->ShowScreen(names::LOBBY_SCREEN);
  Lobby().OnTeamUpButton();
  Lobby().OnStandardPlayWithFriendsButton();
  EXPECT_EQ(manager->CurrentScreenName(), names::LOBBY_SCREEN);
  // Two refused calls ask for a login twice. The entry differs from the "social.fblogin" that
  // FakeLogin writes, so these requests do not come from its FBLogin.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "social.login"), 2);
  Lobby().OnArcadePlayWithFriendsButton();
  EXPECT_EQ(manager->CurrentScreenName(), names::TABLE_SELECTION_SCREEN);
  EXPECT_EQ(root->CurrentGameMode(), GameManager::ARCADE_MODE);
  EXPECT_EQ(root->FBMode, GameManager::PRIVATE_TABLE_MODE);

  login.loggedIn = true;
  // The arcade private table above left the mode at arcade, which is why the lobby now opens on
  // the arcade panel.
  manager->ShowScreen(names::LOBBY_SCREEN);
  EXPECT_TRUE(Lobby().ArcadeModesPanel->activeSelf());
  EXPECT_FALSE(Lobby().StandardModesPanel->activeSelf());
  Lobby().OnTeamUpButton();
  EXPECT_EQ(root->FBMode, GameManager::TEAM_UP_MODE);
  EXPECT_EQ(manager->CurrentScreenName(), names::TABLE_SELECTION_SCREEN);
}

TEST_F(EntryScreensTest,
       WithFourHundredGoldTheFiveHundredTableIsRefusedAndTheTwoHundredFiftyOneJoins) {
  // 400 gold falls short of the 500 for table 1 but covers table 0, so one balance tests both
  // outcomes.
  stats->SetGold(400);
  TableSelectionScreenScript& tables = ShowTables();
  Settle();
  // Table 1 sits right of the centred first table.
  Tap(tables.Tables[1]->buttonClickComponent);
  EXPECT_TRUE(manager->CoinsNotEnough->Visible());
  EXPECT_EQ(manager->CurrentScreenName(), names::TABLE_SELECTION_SCREEN);
  // The category is written before the gold is checked, so code that reads it cannot take it as
  // proof of a joined room.
  EXPECT_EQ(match::CarromManager::ROOM_CATEGORY, 1);  // remembered all the same
  EXPECT_FALSE(Logged("room.join"));
  EXPECT_EQ(stats->Gold(), 400);

  // The popup lies over the tables and has to be closed before the next tap can reach them.
  manager->CoinsNotEnough->OnCloseButton();
  Tap(tables.Tables[0]->buttonClickComponent);
  EXPECT_EQ(manager->CurrentScreenName(), names::WAIT_SCREEN);
  EXPECT_EQ(match::CarromManager::ROOM_CATEGORY, 0);
  EXPECT_TRUE(Logged("room.join"));
  EXPECT_EQ(stats->Gold(), 400);  // the fee is taken when the game starts
}

TEST_F(EntryScreensTest, LockedTablesDoNothing) {
  // With this much gold a refusal can come from the lock alone and not from the fee.
  stats->SetGold(100000);
  TableSelectionScreenScript& tables = ShowTables();
  Settle();
  for (int i = 0; i < TableSelectionScreenScript::kTableCount; ++i) {
    const bool locked = i >= 2;
    EXPECT_EQ(tables.Tables[static_cast<std::size_t>(i)]->IsLocked(), locked) << i;
    EXPECT_EQ(tables.Tables[static_cast<std::size_t>(i)]->LockImage->gameObject().activeSelf(),
              locked)
        << i;
  }
  // Bring table 2 to the middle and press it, then try the others from code.
  tables.horizontalScroller->MoveBy(-600);
  Tap(tables.Tables[2]->buttonClickComponent);
  // Indices 7 and -1 lie outside the five tables and have to be turned down before they are used
  // to look one up.
  for (int i : {2, 3, 4, 7, -1}) tables.OnTableClicked(i);
  EXPECT_EQ(manager->CurrentScreenName(), names::TABLE_SELECTION_SCREEN);
  // Unlike a table the player cannot afford, a locked one is not remembered.
  EXPECT_EQ(match::CarromManager::ROOM_CATEGORY, 0);
  EXPECT_FALSE(manager->CoinsNotEnough->Visible());
  EXPECT_FALSE(Logged("room.join"));
}

TEST_F(EntryScreensTest, AnOpenTableLeadsWhereTheLobbysChoicePoints) {
  struct Case {
    std::string fbMode;
    std::string gameType;
    std::string_view screen;
    bool joins;
  };
  // The friend mode alone picks the screen, and an empty one joins a room at once. The number of
  // players matters just for the private table, where it becomes the challenge type.
  const Case cases[] = {
      {"", "PLAYERS_2", names::WAIT_SCREEN, true},
      {"PRIVATE_TABLE_MODE", "PLAYERS_2", names::FB_CHALLENGE_MAIN_SCREEN, false},
      {"PRIVATE_TABLE_MODE", "PLAYERS_4", names::FB_CHALLENGE_MAIN_SCREEN, false},
      {"TEAM_UP_MODE", "PLAYERS_4", names::TEAM_UP_SCREEN, false},
  };
  // This covers the 500 for table 1, so no pass ends at the popup.
  stats->SetGold(1000);
  std::string challengeType;
  for (const Case& c : cases) {
    TableSelectionScreenScript& tables = ShowTables();
    tables.setFriendChallengeScreenType = [&](const std::string& type) { challengeType = type; };
    root->FBMode = c.fbMode;
    root->CurrentGameType = c.gameType;
    tables.OnTableClicked(1);
    EXPECT_EQ(manager->CurrentScreenName(), c.screen) << c.fbMode;
    EXPECT_EQ(Logged("room.join"), c.joins) << c.fbMode;
    if (c.fbMode == "PRIVATE_TABLE_MODE") {
      // `challengeType` is not reset between passes, but the two private cases expect different
      // values, so one left over from the first would fail the second.
      EXPECT_EQ(challengeType, c.gameType == "PLAYERS_2" ? "2Players" : "4Players");
    }
  }
}

TEST_F(EntryScreensTest, TheModeCardsPickRulesAndLayout) {
  manager->ShowScreen(names::MODE_SCREEN);
  Settle();
  // Arcade goes first and standard second, so the second tap has to replace the mode the first one
  // set.
  Tap(ButtonNamed(*manager->ModeScreen, "ArcadeButton"));
  EXPECT_EQ(root->CurrentGameMode(), GameManager::ARCADE_MODE);
  EXPECT_TRUE(Logged("layout.arcade"));
  EXPECT_EQ(manager->CurrentScreenName(), names::LOBBY_SCREEN);
  manager->ShowScreen(names::MODE_SCREEN);
  Settle();
  Tap(ButtonNamed(*manager->ModeScreen, "StandardButton"));
  EXPECT_EQ(root->CurrentGameMode(), GameManager::STANDARD_MODE);
  EXPECT_TRUE(Logged("layout.classic"));
}

TEST_F(EntryScreensTest, TheManualConnectTakesOnlyAPlainHost) {
  struct Case {
    std::string host;
    std::string address;
  };
  // The port and the path are added by the function, so the host must come bare. A slash, a colon,
  // an at sign, a space or an empty text gives an empty address, not a shortened or repaired one.
  const Case cases[] = {
      {"192.168.1.20", "ws://192.168.1.20:3000/socket.io/?EIO=4&transport=websocket"},
      {"carrom-test.local", "ws://carrom-test.local:3000/socket.io/?EIO=4&transport=websocket"},
      {"", ""},
      {"evil.example/other?x=", ""},
      {"host:4000", ""},
      {"user@host", ""},
      {"a b", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ManualServerAddress(c.host), c.address) << c.host;

  Login().IPText->SetText("10.0.0.7");
  Login().Connect();
  Login().IPText->SetText("10.0.0.7/x");
  Login().Connect();
  // The whole journal is compared, so this also proves that the second Connect sent nothing.
  EXPECT_EQ(journal, testing::Journal{"server.connect:" + ManualServerAddress("10.0.0.7")});
}

TEST_F(EntryScreensTest, TheVersionNoticeShowsTheMessageAndOpensTheAddress) {
  auto& version = Screen<VersionExpiredScreenScript>(names::VERSION_EXPIRED_SCREEN);
  version.OnUpdateButton();  // no address yet: nothing to open
  version.SetMessage("Version 2.1 is out.");
  version.SetURL("https://example.org/get");
  EXPECT_EQ(version.MessageText->text(), "Version 2.1 is out.");
  version.OnUpdateButton();
  // One entry for two presses: the press made before an address was set would show up here as an
  // extra line.
  EXPECT_EQ(journal, testing::Journal{"open:https://example.org/get"});
}

// A drag that starts on a popup over the tables belongs to the popup: the carousel under
// it stays where it is. The same drag on the tables themselves moves them.
TEST_F(EntryScreensTest, TheCarouselIgnoresADragThatStartsOnAPopup) {
  ScrollScript& carousel = *ShowTables().horizontalScroller;
  const float start = carousel.x();
  const auto* strip =
      carousel.transform().parent()->gameObject().GetComponent<engine::ui::RectTransform>();
  // The press lands in the middle of the strip, found from its screen rectangle, so the same point
  // serves with a popup open and without.
  const engine::Vec2 from = strip->ComputeScreenRect().center();
  auto drag = [this, from] {
    engine.input().PointerDown(from);
    engine.Frame(1.0 / 60);
    // Four steps of 30 pixels with a frame after each, so the carousel sees a moving finger and
    // not one jump of 120.
    for (int i = 1; i <= 4; ++i) {
      engine.input().PointerMove(from - engine::Vec2(30.0f * static_cast<float>(i), 0));
      engine.Frame(1.0 / 60);
    }
    engine.input().PointerUp(from - engine::Vec2(120.0f, 0));
    engine.Frame(1.0 / 60);
    Settle();
  };
  for (const auto& open : {std::function<void()>([this] { manager->ShowCoinsNotEnoughPopup(); }),
                           std::function<void()>([this] { manager->ShowSettingsPopup(); })}) {
    open();
    Settle();
    drag();
    // Checked after settling, so a glide left over from the drag would be caught as well.
    EXPECT_FLOAT_EQ(carousel.x(), start);
    manager->OnBackButtonPressed();  // closes the popup
  }
  drag();
  // The same drag has to work without a popup, or the checks above would prove nothing. The margin
  // is well under 120 because the pointer moves in screen pixels and x() counts strip units.
  EXPECT_LT(carousel.x(), start - 50);
}

// The carousel of five tables, each 300 wide, on a 720-wide strip.
TEST_F(EntryScreensTest, TheCarouselStaysInBoundsAndCentresItsFirstItem) {
  ScrollScript& carousel = *ShowTables().horizontalScroller;
  const float w = 300, screen = 720, n = 5;
  // x() is the left edge of the first item: (720 - 300) / 2 = 210. An item's anchored position is
  // its centre, so the first lies at 210 + 150 = 360, half the strip.
  EXPECT_FLOAT_EQ(carousel.x(), (screen - w) / 2);
  EXPECT_FLOAT_EQ(carousel.Items[0]->anchoredPosition().x, screen / 2);
  // Size depends on the distance from the middle: the centred item is enlarged, and the one two
  // places away is shrunk.
  EXPECT_FLOAT_EQ(carousel.Items[0]->transform().localScale().x, 1.25f);
  EXPECT_FLOAT_EQ(carousel.Items[2]->transform().localScale().x, 0.75f);

  // 210 + 5000 is far out of range and is held at 720 - 300 = 420.
  carousel.MoveBy(5000);
  EXPECT_FLOAT_EQ(carousel.x(), screen - w);  // the first item's left edge at most one width in
  carousel.MoveBy(-10000);
  // The lower limit is 300 - 5 * 300 = -1200. The last item's left edge is then at -1200 + 4 * 300
  // = 0 and its centre at 150.
  EXPECT_FLOAT_EQ(carousel.x(), w - n * w);  // the last item stays on the strip
  EXPECT_FLOAT_EQ(carousel.Items[4]->anchoredPosition().x, w / 2);
}

TEST_F(EntryScreensTest, TheCarouselFollowsADragAndGlidesToAStop) {
  ScrollScript& carousel = *ShowTables().horizontalScroller;
  const float start = carousel.x();
  const auto* strip =
      carousel.transform().parent()->gameObject().GetComponent<engine::ui::RectTransform>();
  const engine::ui::Rect r = strip->ComputeScreenRect();
  // Drags are given in screen pixels, so this factor lets the test state them in the strip's units
  // whatever the screen size.
  const float pixelsPerUnit = r.width / 720.0f;
  const engine::Vec2 from = r.center();
  engine.input().PointerDown(from);
  engine.Frame(1.0 / 60);
  for (int i = 1; i <= 4; ++i) {
    // Offsets count from the starting point, not from the last step, so the four moves end at 80
    // units and not at 200.
    engine.input().PointerMove(from -
                               engine::Vec2(20.0f * pixelsPerUnit * static_cast<float>(i), 0));
    engine.Frame(1.0 / 60);
  }
  EXPECT_NEAR(carousel.x(), start - 80, 0.5f);
  // The finger lifts where the last move left it, so any travel after this comes from the
  // carousel's own speed.
  engine.input().PointerUp(from - engine::Vec2(80.0f * pixelsPerUnit, 0));
  engine.Frame(1.0 / 60);
  const float released = carousel.x();
  EXPECT_LT(released, start - 80);  // it glides on
  Settle();
  Settle();
  // The speed need not be exactly zero, but what is left of it must no longer move the strip,
  // which the further Settle() below checks.
  EXPECT_LE(std::abs(carousel.Velocity()), 1.0f);
  const float rest = carousel.x();
  Settle();
  EXPECT_FLOAT_EQ(carousel.x(), rest);
  EXPECT_LT(rest, released);
}

}  // namespace
}  // namespace screens
