#include "app/match_app.h"

#include <string>
#include <string_view>

#include "ai/ai_manager_script.h"
#include "ai/ai_manager_sharp_script.h"
#include "ai/computer_opponent.h"
#include "app/account_backend.h"
#include "app/board_view.h"
#include "app/device_platform.h"
#include "app/bot_player.h"
#include "app/election_setup.h"
#include "app/friend_screens_setup.h"
#include "app/game_server_link.h"
#include "app/local_seat_autoplay.h"
#include "app/replay_setup.h"
#include "app/scene_camera.h"
#include "app/social_setup.h"
#include "app/striker_shop_setup.h"
#include "app/tutorial_link.h"
#include "engine/engine.h"
#include "engine/file_io.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/profile_paths.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "match/carrom_manager.h"
#include "match/election_sound_script.h"
#include "match/game_manager.h"
#include "match/match_display.h"
#include "match/match_scene.h"
#include "match/root_seams.h"
#include "online/db_script.h"
#include "online/server_manager.h"
#include "physics/board_definition.h"
#include "profile/in_app_striker_manager.h"
#include "profile/player_stats.h"
#include "profile/striker_ownership.h"
#include "screens/entry_requests.h"
#include "screens/entry_screens.h"
#include "screens/game_screen_builder.h"
#include "screens/game_ui_screen_script.h"
#include "screens/jammer_button_builder.h"
#include "screens/results_screen_script.h"
#include "screens/ad_service.h"
#include "screens/classic_screen_builder.h"
#include "screens/classic_screen_script.h"
#include "screens/disc_popup_script.h"
#include "screens/error_bar_script.h"
#include "screens/match_overlays_builder.h"
#include "screens/player_info_view_script.h"
#include "screens/queen_animation_script.h"
#include "screens/replay_screen_script.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_seams.h"
#include "screens/wait_screen_script.h"
#include "screens/screens_builder.h"
#include "screens/turn_light_script.h"
#include "screens/ui_theme.h"
#include "screens/unset_hooks.h"
#include "shot/arrow_script.h"
#include "shot/match_touch_context.h"
#include "shot/slider_script.h"
#include "shot/striker_script.h"

namespace app {

namespace {

// The turn light's glow, as fractions of the playing surface's edge: about the length of
// a baseline, a little wider than the striker.
constexpr float kTurnLightLength = 0.62f;
constexpr float kTurnLightWidth = 0.09f;

// The chat's phrases are scene content in assets/chat.json; without them the chat offers
// its emoticons only.
void LoadChatPhrases(match::GameManager& root) {
  const engine::file_io::ReadResult chat =
      engine::file_io::ReadFile(engine::AssetsDir() / "chat.json");
  if (chat.contents) {
    root.ChatJsonText = *chat.contents;
  } else {
    engine::log::Warning("app", "no chat phrases: assets/chat.json {}",
                         chat.missing ? "is missing" : "could not be read");
  }
}

// What the root and the match reach before the game screen and the menus exist: the
// menus' navigation, the game screen's start-up and layouts, and what a seat panel asks of
// the match. Each forwards to its part once it is built.
class MatchLinks : public match::ScreenNavigation,
                   public match::GameScreenSetup,
                   public screens::PlayerPanelHost {
 public:
  // match::ScreenNavigation.
  std::string CurrentScreenName() const override {
    return manager != nullptr ? manager->CurrentScreenName() : std::string(shot::kGameScreen);
  }
  void ShowScreen(std::string_view name) override {
    if (manager != nullptr) manager->ShowScreen(name);
  }
  void OnBackButtonPressed() override {
    if (manager != nullptr) manager->OnBackButtonPressed();
  }

  // match::GameScreenSetup. The root asks for the start-up sizing when it is made, before
  // the game screen exists: the request waits for it, and its event is relayed.
  engine::Event<>& OnScreenSizeCalculatedEvent() override { return sizeCalculated_; }
  void Init() override {
    if (gameUI != nullptr) {
      gameUI->Init();
    } else {
      initRequested_ = true;
    }
  }
  void AttachGameScreen(screens::GameUIScreenScript& screen) {
    gameUI = &screen;
    relay_ = screen.OnScreenSizeCalculatedEvent().Subscribe([this] { sizeCalculated_.Raise(); });
    if (initRequested_) screen.Init();
  }
  void SetupClassicScreen() override {
    if (gameUI != nullptr) gameUI->SetupClassicScreen();
  }
  void SetArcadeStatusMessage(const std::string& message, int bgId, bool clearAll) override {
    if (gameUI != nullptr) gameUI->SetArcadeStatusMessage(message, bgId, clearAll);
  }

  // screens::PlayerPanelHost.
  void ShowResultsScreen(bool isWinner) override {
    if (display != nullptr) display->ShowResults(isWinner);
  }

  screens::ScreenManagerScript* manager = nullptr;
  screens::GameUIScreenScript* gameUI = nullptr;
  match::MatchDisplay* display = nullptr;

 private:
  engine::Event<> sizeCalculated_;
  engine::Subscription relay_;
  bool initRequested_ = false;
};

class Session : public MatchApp {
 public:
  MatchLinks links;
  std::unique_ptr<AppDevicePlatform> platform;
  std::unique_ptr<AccountSession> account;
  match::MatchScene scene;
  std::unique_ptr<GameServerLink> serverLink;
  FriendScreensParts friends;
  BoardView view;
  std::unique_ptr<shot::MatchTouchContext> touch;
  screens::GameScreenParts gameScreen;
  ReplayParts replays;
  std::unique_ptr<TutorialLink> tutorial;
  screens::JammerParts jammers;
  StrikerShop strikers;
  SocialParts social;
};

// Deactivates its object in its first frame, after the components made before it have
// started.
class DeactivateOnceStarted : public engine::Component {
 protected:
  void Start() override { gameObject().SetActive(false); }
};

// Starts the offline match once everything has started, as the offline button would.
class OfflineStart : public engine::Component {
 public:
  OfflineStart(match::GameManager& root, int players) : root_(root), players_(players) {}

 protected:
  void Start() override {
    if (players_ == 4) {
      root_.Offline4PlayersGame();
    } else {
      root_.Offline2PlayersGame(false);
    }
  }

 private:
  match::GameManager& root_;
  int players_;
};

// The jammer button sits right of the match clock, between the opponent's panel and the
// power slider.
constexpr engine::Vec2 kJammerButtonAt{658, 944};

// The jammers over the game canvas: drops on the opponent's board, drawn where the match
// controller draws its rings, sent to the server.
screens::JammerParts BuildJammers(engine::ui::Canvas& canvas, match::CarromManager& carrom,
                                  online::ServerManager& server,
                                  const physics::BoardScene& opponentBoard,
                                  screens::ArcadeScreenScript& arcade) {
  match::JammerManagerScript::Links links;
  links.opponentBoard = opponentBoard.world;
  links.uiRoot = &canvas.transform();
  links.canvas = &canvas;
  links.Locate = [&carrom](physics::CollisionScript& board, int index, engine::Vec2& centre,
                           float& side) {
    if (index < 0 || index >= static_cast<int>(board.Jammers.size())) return false;
    return carrom.BodyCanvasSpot(board, *board.Jammers[static_cast<std::size_t>(index)], centre,
                                 side);
  };
  links.SendJammer = [&server](int index) { server.SendJammerData(index); };
  return screens::BuildJammers(std::move(links), arcade.transform(), kJammerButtonAt);
}

}  // namespace

std::unique_ptr<MatchApp> BuildMatchApp(engine::Engine& engine, const MatchAppOptions& options) {
  physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
  if (!read.board) {
    engine::log::Error("match", "cannot set up the board: {}", read.error);
    return nullptr;
  }
  const physics::BoardDefinition& def = *read.board;
  auto session = std::make_unique<Session>();
  MatchLinks& links = session->links;

  // The account backend first: its handshake starts with the scene.
  online::DBScript& db = AddAccountBackend();
  session->account = std::make_unique<AccountSession>(db);
  session->strikers = AddStrikerShop(db);
  match::MatchSceneServices services;
  services.strikers = session->strikers.manager;
  services.screens = &links;
  services.gameScreen = &links;
  services.session = session->account.get();
  session->platform = std::make_unique<AppDevicePlatform>();
  services.platform = session->platform.get();
  services.opponentBoard = true;
  session->scene = match::BuildMatchScene(def, options.threadMode, services);
  match::MatchScene& scene = session->scene;
  match::CarromManager& carrom = *scene.carrom;
  ai::AIManagerScript& computer = ai::AddComputerOpponent(carrom, *scene.striker, *scene.arrow);
  session->serverLink = std::make_unique<GameServerLink>(*scene.server);
  GameServerLink& serverLink = *session->serverLink;
  session->account->SetServer(scene.server);
  // Online, a bot's seat is played on this device by the bot player.
  ai::AIManagerSharpScript* bot =
      AddBotPlayer(carrom, *scene.striker, *scene.arrow, *scene.server, &serverLink).manager;

  // The board as drawn; the game screen moves the camera between its menu and play views.
  session->view = BuildBoardView(engine, def, scene.board, std::nullopt);
  DressStrikerAndArrow(session->view, def, scene.board, *scene.striker, *scene.arrow);
  session->platform->AttachBoardCamera(*session->view.camera);
  DressJammers(session->view, def, scene.board);
  DressOpponentBoard(session->view, def, scene.opponentBoard);
  ConnectStrikerShop(session->strikers, scene.striker, scene.server, &links.manager, *scene.root);
  session->touch = std::make_unique<shot::MatchTouchContext>(carrom.ShotContext(), *scene.striker,
                                                             *scene.arrow, session->view.camera);
  AddTouchRegions(def, scene.board, *scene.striker, *session->touch);
  carrom.refs.camera = session->view.camera;
  // A glow along each seat's baseline; the seat panels light the one whose turn it is.
  screens::TurnLightScript::AttachTo(*scene.board.world, kTurnLightLength * def.surfaceSize,
                                     kTurnLightWidth * def.surfaceSize, screens::theme::kGold);
  session->replays = AddReplays(scene, session->view.camera);

  // The game screen: its layouts, top bar and overlays over the board, under the menus.
  engine::ui::Canvas& canvas = engine::ui::CreateCanvas("GameCanvas", screens::kGameScreenCanvasOrder);
  screens::GameScreenBuild build;
  build.camera = session->view.camera;
  build.board = &scene.board.root->transform();
  build.boardSize = def.surfaceSize + 2.0f * def.frameWidth;
  build.seats = &carrom.Seats();
  build.touch = session->touch.get();
  build.canvas = &canvas.transform();
  build.host = &links;
  build.boardWorld = scene.board.world;
  build.opponentBoard = &scene.opponentBoard.root->transform();
  build.opponentBoardSize = build.boardSize;
  match::GameManager* root = scene.root;
  shot::StrikerScript* striker = scene.striker;
  online::ServerManager* server = scene.server;
  build.links.CurrentGameMode = [root] { return root->CurrentGameMode(); };
  build.links.IsReplayPlaying = [] { return IsReplayPlaying(); };
  // The game screen's show animation ends by putting the striker on its baseline; a shot
  // already running (played from the first frames of the board) must not lose its striker.
  build.links.ResetStriker = [striker, &carrom] {
    if (!carrom.bForceApplied) striker->Reset();
  };
  build.links.Gold = [] { return profile::PlayerStats::HasInstance() ? profile::PlayerStats::Instance().Gold() : 0; };
  build.links.Gems = [] { return profile::PlayerStats::HasInstance() ? profile::PlayerStats::Instance().Gems() : 0; };
  build.classicLinks.TurnOrderCount = [server] { return static_cast<int>(server->Room().turnIndices.size()); };
  build.classicLinks.EnableStrikerLines = [striker] { striker->SetIsLineDrawingEnabled(true); };
  // Chat: only with other players to talk to, never in offline matches or the tutorial.
  LoadChatPhrases(*root);
  build.isChatAvailable = [root, &carrom] {
    return !root->IsOfflineGameMode() && !carrom.IsTutorialMode;
  };
  build.chatRequests = &serverLink;
  Session* s = session.get();
  build.arcadeLinks.SetupJammers = [s] {
    if (s->jammers.manager != nullptr) s->jammers.manager->Setup();
  };
  build.arcadeLinks.ResetJammers = [s] {
    if (s->jammers.manager != nullptr) s->jammers.manager->Reset();
  };
  session->gameScreen = screens::BuildGameScreen(std::move(build));
  // The opponent's board shows only with the arcade layout. Its world must start where it
  // was built (origin, scale 1): it measures its walls then, in the board's own frame.
  scene.opponentBoard.root->AddComponent<DeactivateOnceStarted>();
  screens::GameScreenParts& game = session->gameScreen;
  links.AttachGameScreen(*game.gameUI);
  links.display = game.display.get();
  carrom.refs.display = game.display.get();
  carrom.refs.canvas = &canvas;
  carrom.refs.uiRoot = &canvas.transform();
  session->jammers = BuildJammers(canvas, carrom, *scene.server, scene.opponentBoard, *game.arcade);

  // The menus over everything; the game screen lets the board show through.
  screens::ScreensSetup setup;
  setup.services.root = scene.root;
  setup.services.matchDisplay = game.gameUI;
  setup.services.offlineOpponent = &computer;
  setup.services.arrow = scene.arrow;
  physics::CollisionScript* world = scene.board.world;
  setup.services.resetBoards = [world] { world->Reset(); };
  setup.services.banner = &screens::AdService::Create();
  setup.services.replay = session->replays.recorder.get();
  setup.services.room = &serverLink;
  // The social login: the root's FB and the push token; the friend screens show its state.
  // A run may bring its own client library (a scripted one for headless friend challenges).
  session->social = AddSocial(*scene.server, &db, nullptr);
  scene.root->FB = session->social.fb;
  // The scene camera: each menu's view of the board, once the game screen has measured
  // itself (its start-up turns the camera through the seats' views) and never while a
  // replay moves the camera.
  SceneCameraSetup sceneCamera;
  sceneCamera.camera = session->view.camera;
  sceneCamera.table = &scene.board.root->transform();
  sceneCamera.boardSize = def.surfaceSize + 2.0f * def.frameWidth;
  sceneCamera.menuPosition = game.gameUI->DefaultPosition;
  sceneCamera.menuEuler = game.gameUI->DefaultRotation;
  sceneCamera.isCameraBusy = [root] { return IsReplayPlaying() || !root->bScreenSetup; };
  setup.services.sceneCamera = &AddSceneCamera(sceneCamera);
  setup.cameraScreenIndex = CameraScreenIndexOf;
  setup.services.stopWaitingSound = [&links] {
    if (auto* wait = dynamic_cast<screens::WaitScreenScript*>(links.manager->WaitScreen)) wait->StopWaitingSound();
  };
  setup.services.replayContinue = [&links] {
    if (auto* replay = dynamic_cast<screens::ReplayScreenScript*>(links.manager->ReplayScreen))
      replay->OnContinueButtonPressed();
  };
  FriendScreensOptions friends;
  friends.setupClassicScreen = [gameUI = game.gameUI] { gameUI->SetupClassicScreen(); };
  friends.setupArcadeScreen = [gameUI = game.gameUI] { gameUI->SetupArcadeScreen(); };
  friends.identity = session->social.fb;
  friends.showLoginPopup = [social = &session->social] { ShowSocialLoginPopup(*social); };
  friends.graphHost = GraphHostOf(session->social);
  session->friends = MakeFriendScreens(*scene.server, std::move(friends), setup);
  links.manager = &screens::BuildScreensCanvas(setup);
  AttachFriendScreens(session->friends, *links.manager);
  game.ConnectScreenManager(*links.manager);
  AttachSocialScreens(session->social, *links.manager);
  session->tutorial = AttachTutorial(engine, *links.manager, scene, game, *session->view.camera);
  screens::EntryLinks entry;
  entry.root = scene.root;
  screens::GameUIScreenScript* gameUI = game.gameUI;
  entry.setupClassicScreen = [gameUI] { gameUI->SetupClassicScreen(); };
  entry.setupArcadeScreen = [gameUI] { gameUI->SetupArcadeScreen(); };
  entry.openURL = [](const std::string& url) { engine::platform::OpenURL(url); };
  entry.server = &serverLink;
  entry.social = session->social.fb;
  AppDevicePlatform* platform = session->platform.get();
  entry.setBackgroundCameraDepth = [platform](int depth) { platform->SetBackgroundCameraDepth(depth); };
  screens::ScreenManagerScript* manager = links.manager;
  entry.joinRoom = [manager] {
    for (screens::BaseScreen* panel : manager->ScreensArray) {
      if (auto* wait = dynamic_cast<screens::WaitScreenScript*>(panel)) wait->JoinRoom();
    }
  };
  screens::SetEntryLinks(*links.manager, entry);
  AddSocialNetwork(db, links.manager, options.social);
  ConnectSocialPlatform(session->social);
  WireGameServer({scene.server, &db, scene.root, &carrom, links.manager, game.gameUI, game.chatScreen,
                  session->jammers.manager,
                  [bot] {
                    // A timed-out turn starts the party song's streak and the bot's anew.
                    if (match::ElectionSoundScript::HasInstance())
                      match::ElectionSoundScript::Instance().Reset();
                    bot->Reset();
                  }},
                 serverLink);
  WireElection({&carrom, scene.root, scene.server, &db, links.manager});
  // Whatever is still unwired (the online parts, for now) is named once, here.
  screens::WarnUnsetHooks(links.manager->services(), entry);

  if (options.autoplay) {
    engine::GameObject::Create("LocalSeatAutoplay").AddComponent<LocalSeatAutoplay>(carrom, computer);
  }
  if (options.autoContinue) AddResultsAutoContinue(*links.manager, kAutoContinueSeconds);
  if (options.startMatch) {
    engine::GameObject::Create("OfflineStart").AddComponent<OfflineStart>(*scene.root, options.players);
  }
  return session;
}

bool MatchWon(const MatchApp& app) {
  const auto* session = dynamic_cast<const Session*>(&app);
  if (session == nullptr) return false;
  // The results screen holds the outcome the player sees: the match display hands it on
  // for a played-out match, and the game server sets it directly when an arcade clock
  // runs out.
  if (session->links.manager != nullptr) {
    if (const auto* results =
            dynamic_cast<const screens::ResultsScreenScript*>(session->links.manager->ResultsScreen))
      return results->IsWinner();
  }
  return session->gameScreen.display != nullptr && session->gameScreen.display->IsWinner();
}

}  // namespace app
