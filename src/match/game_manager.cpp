#include "match/game_manager.h"

#include <cassert>

#include "engine/engine.h"
#include "engine/input.h"
#include "online/server_manager.h"
#include "physics/collision_script.h"

namespace match {

namespace {

GameManager* instance = nullptr;

constexpr std::string_view kGameScreen = "GAME_SCREEN";
constexpr std::string_view kWaitScreen = "WAIT_SCREEN";

// The background camera covers the scene while the first screen loads, then goes behind.
constexpr int kLoadingCameraDepth = 3;
constexpr int kPlayCameraDepth = 1;

}  // namespace

GameManager::GameManager() : GameManager(Services{}) {}

GameManager::GameManager(Services services)
    : services_(services), mInAppStrikerManager(services.inAppStrikerManager) {
  assert(instance == nullptr && "a GameManager already exists");
  instance = this;
  if (DevicePlatform* p = services_.platform) {
    p->SetScreenSleepDisabled(true);
    p->SetMultiTouchEnabled(false);  // only one touch is followed
    p->SetBackgroundCameraDepth(kLoadingCameraDepth);
  }
  if (GameScreenSetup* screen = services_.gameScreen) {
    screenSizeSubscription_ =
        screen->OnScreenSizeCalculatedEvent().Subscribe([this] { OnScreenSizeCalculated(); });
    screen->Init();
  }
}

GameManager::~GameManager() {
  if (instance == this) instance = nullptr;
}

GameManager& GameManager::Instance() {
  assert(instance != nullptr && "no GameManager has been created");
  return *instance;
}

bool GameManager::HasInstance() {
  return instance != nullptr;
}

std::string GameManager::GameModeFromServer(int mode) {
  if (mode == 0) return std::string(STANDARD_MODE);
  if (mode == 1) return std::string(ARCADE_MODE);
  return "";
}

std::string GameManager::GameTypeForPlayers(int players) {
  if (players == 2) return std::string(PLAYERS_2);
  if (players == 4) return std::string(PLAYERS_4);
  return "";
}

void GameManager::SetCurrentGameMode(std::string_view mode) {
  currentGameMode = std::string(mode);
  if (services_.match == nullptr) return;
  if (physics::CollisionScript* board = services_.match->MainBoard()) {
    // Converted from the single-precision constant, as every peer does, so that all
    // devices slow the discs by the very same raw factor.
    board->SetFrictionValue(
        physics::Fixed(mode == STANDARD_MODE ? kStandardFriction : kOtherFriction));
  }
  services_.match->InstallRules(mode);
}

std::optional<engine::json::Json> GameManager::ChatJson() const {
  return engine::json::Parse(ChatJsonText);
}

void GameManager::Offline2PlayersGame(bool forTutorial) {
  isofflineGameMode = true;
  SetCurrentGameMode(STANDARD_MODE);
  CurrentGameType = std::string(PLAYERS_2);
  if (services_.gameScreen != nullptr) services_.gameScreen->SetupClassicScreen();
  if (!forTutorial && services_.screens != nullptr) services_.screens->ShowScreen(kWaitScreen);
  if (online::ServerManager* server = Server()) server->OfflineRoom2Players();
}

void GameManager::Offline4PlayersGame() {
  isofflineGameMode = true;
  SetCurrentGameMode(STANDARD_MODE);
  CurrentGameType = std::string(PLAYERS_4);
  if (services_.gameScreen != nullptr) services_.gameScreen->SetupClassicScreen();
  if (services_.screens != nullptr) services_.screens->ShowScreen(kWaitScreen);
  if (online::ServerManager* server = Server()) server->OfflineRoom4Players();
}

void GameManager::SetArcadeStatusMessage(const std::string& message, int bgId, bool clearAll) {
  if (services_.gameScreen != nullptr)
    services_.gameScreen->SetArcadeStatusMessage(message, bgId, clearAll);
}

void GameManager::OnApplicationPause(bool paused) {
  if (!paused) {
    Reconnect();
    return;
  }
  if (services_.platform != nullptr) services_.platform->SetScreenSleepDisabled(false);
  // Leaving a running online match must look like a disconnect to the server, so that the
  // opponents are told and the rejoin path applies when the player returns.
  if (IsOnlinePlay() && OnMatchScreen() && services_.session != nullptr) {
    services_.session->CloseSocket();
  }
}

void GameManager::OnApplicationFocus(bool focused) {
  if (!focused || services_.session == nullptr) return;
  if (!services_.session->IsSocketConnected()) Reconnect();
}

void GameManager::Reconnect() {
  if (services_.platform != nullptr) services_.platform->SetScreenSleepDisabled(true);
  OnlineSession* session = services_.session;
  if (session == nullptr || session->IsSocketConnected()) return;
  if (IsOnlinePlay() && services_.match != nullptr) {
    // The board state is stale after a disconnect; the rejoin brings the server's.
    if (physics::CollisionScript* board = services_.match->MainBoard()) board->Reset();
  }
  if (session->IsLoggedIn()) session->StartHandshake();
}

void GameManager::OnScreenSizeCalculated() {
  bScreenSetup = true;
  CompletePrimaryLoadingIfDone();
}

void GameManager::OnInAppTexturesLoaded() {
  bInAppTexturesLoaded = true;
  CompletePrimaryLoadingIfDone();
}

void GameManager::CompletePrimaryLoadingIfDone() {
  // A later re-measure of the window must not send the player to the login screen again.
  if (!IsPrimaryLoadingCompleted() || primaryLoadingRaised_) return;
  primaryLoadingRaised_ = true;
  if (services_.platform != nullptr) services_.platform->SetBackgroundCameraDepth(kPlayCameraDepth);
  if (OnPrimaryLoadingCompletedEvent.HasSubscribers()) OnPrimaryLoadingCompletedEvent.Raise();
}

void GameManager::Start() {
  // Without a striker catalogue there are no striker textures to wait for.
  if (mInAppStrikerManager == nullptr) {
    OnInAppTexturesLoaded();
    return;
  }
  mInAppStrikerManager->ApplyStrikerID(std::nullopt);
  mInAppStrikerManager->Init(InAppJSONData, InAppStrikersUserData,
                             [this] { OnInAppTexturesLoaded(); });
}

void GameManager::Update() {
  if (engine::Engine::Instance().input().backPressed() && services_.screens != nullptr) {
    services_.screens->OnBackButtonPressed();
  }
}

bool GameManager::OnMatchScreen() const {
  if (services_.screens == nullptr) return false;
  const std::string screen = services_.screens->CurrentScreenName();
  return screen == kGameScreen || screen == kWaitScreen;
}

online::ServerManager* GameManager::Server() const {
  if (services_.server != nullptr) return services_.server;
  return online::ServerManager::HasInstance() ? &online::ServerManager::Instance() : nullptr;
}

}  // namespace match
