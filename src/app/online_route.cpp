/*
 * Builds the match app, then advances the engine one frame at a time and reads the current
 * screen's name after each frame to decide what to do. A fixed table of taps is walked strictly in
 * order, while one-shot flags report the stages as they come up. The helpers read the server and
 * scene state that goes into the result. The loop ends when the target screen has been held long
 * enough, on the time limit, or when the engine is asked to quit.
 */
#include "app/online_route.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include <fmt/format.h>

#include "app/match_app.h"
#include "app/route_taps.h"
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "online/db_script.h"
#include "online/server_manager.h"
#include "profile/player_stats.h"

namespace app {

namespace {

// Menus animate in; a tap waits until the screen has been shown this long.
constexpr double kSettleSeconds = 1.0;
// The waiting screen's search has been running for a moment (bots come after 10 s).
constexpr double kWaitingShotSeconds = 2.5;
// The game screen has come into view: the camera at the seat, the colour popup up.
constexpr double kGameShotSeconds = 3.0;

struct Tap {
  std::string_view screen;  ///< the screen the button is on
  std::string_view button;  ///< the button's object name
};

// Empty seats in the room's list are skipped. The route calls this once, when the turn order first
// appears, so a later change of seats does not alter the result.
bool RoomHasBot() {
  if (!online::ServerManager::HasInstance()) return false;
  for (const auto& player : online::ServerManager::Instance().Room().players())
    if (player != nullptr && player->bd()) return true;
  return false;
}

bool LobbyIsOnline(engine::Engine& engine) {
  return match::GameManager::HasInstance() && !match::GameManager::Instance().IsOfflineScreen() &&
         online::ServerManager::HasInstance() && online::ServerManager::Instance().IsSocketConnected() &&
         FindShownElement(engine, "OfflineHint") == nullptr;
}

// Logged in and connected are separate conditions and both must hold; a scene without the DBScript
// object or its component counts as not signed in.
bool SignedIn(engine::Engine& engine) {
  engine::GameObject* object = engine.Find("DBScript");
  const auto* db = object != nullptr ? object->GetComponent<online::DBScript>() : nullptr;
  return db != nullptr && db->IsLoggedIn() && online::ServerManager::HasInstance() &&
         online::ServerManager::Instance().IsSocketConnected();
}

}  // namespace

OnlineRouteResult RunOnlineRoute(engine::Engine& engine, engine::Backend& backend,
                                 const OnlineRouteOptions& options) {
  OnlineRouteResult result;
  // Both callbacks are optional: calling an empty std::function would throw, so each wrapper tests
  // it first.
  auto out = [&options](const std::string& line) {
    if (options.out) options.out(line);
  };
  auto stage = [&options](const std::string& name) {
    if (options.atStage) options.atStage(name);
  };
  // Written before the app is built, so anything that reads the key while building sees it. When
  // the option is off, the stored value is left as it is.
  if (options.tutorialDone && engine::Prefs::HasInstance())
    engine::Prefs::Instance().SetInt(profile::PlayerStats::kTutorialKey, 1);
  MatchAppOptions match;
  match.players = options.players;
  match.autoplay = options.autoplay;
  match.threadMode = options.paceInRealTime ? physics::ThreadMode::Synchronous : physics::ThreadMode::Worker;
  result.app = BuildMatchApp(engine, match);
  if (result.app == nullptr) {
    out("cannot set up the match");
    return result;
  }
  const Tap taps[] = {{"LOGIN_SCREEN", "GuestLoginButton"},
                      {"MODE_SCREEN", "StandardButton"},
                      {"LOBBY_SCREEN", options.players == 4 ? "Standard4PlayersButton" : "Standard2PlayersButton"},
                      {"TABLE_SELECTION_SCREEN", "Table0"}};
  std::size_t nextTap = 0;
  std::string shown;
  double shownAt = 0.0;
  bool waitingShot = false;
  bool versusShot = false;
  bool gameShot = false;
  const auto start = std::chrono::steady_clock::now();
  auto frame = [&] {
    engine.Run(backend, 1);
    if (!options.paceInRealTime) return;
    // The deadline counts from the start, not from the previous frame, so lateness does not add
    // up. A frame ending at engine time 2.00 s is due 2.00 s after start; if 2.30 s have already
    // passed it does not sleep, and later frames catch up.
    const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(engine.time().time));
    std::this_thread::sleep_until(due);
  };
  frame();
  stage("login");  // the first frame: the loading bar while the game connects and signs in
  while (engine.time().time < options.maxSeconds && !engine.QuitRequested()) {
    frame();
    const double now = engine.time().time;
    const std::string screen = match::CarromManager::Instance().CurrentScreenName();
    if (screen != shown) {
      out(fmt::format("{:8.2f} s  screen {}", now, screen));
      shown = screen;
      shownAt = now;
    }
    const double held = now - shownAt;
    // The next tap does not wait for this: if the lobby is left before it comes online,
    // lobbyOnline stays false.
    if (screen == "LOBBY_SCREEN" && held >= kSettleSeconds && !result.lobbyOnline && LobbyIsOnline(engine)) {
      result.lobbyOnline = true;
      out(fmt::format("{:8.2f} s  lobby online, {} gold", now,
                      profile::PlayerStats::HasInstance() ? profile::PlayerStats::Instance().Gold() : 0));
      stage("lobby");
    }
    if (screen == "WAIT_SCREEN" && held >= kWaitingShotSeconds && !waitingShot) {
      waitingShot = true;
      stage("waiting");
    }
    if (screen == "WAIT_SCREEN" && !versusShot && !online::ServerManager::Instance().Room().turnIndices.empty()) {
      versusShot = true;
      result.botSeat = RoomHasBot();
      out(fmt::format("{:8.2f} s  room found{}", now, result.botSeat ? " (a bot seat)" : ""));
      stage("versus");
    }
    // With a hold of 1 s the stage is reported at 1 s instead of 3 s. It has to come before the
    // end test below, which would leave the loop in that same frame.
    if (screen == "GAME_SCREEN" && held >= std::min(kGameShotSeconds, options.holdSeconds) && !gameShot) {
      gameShot = true;
      stage("game");
    }
    if (screen == options.until && held >= options.holdSeconds) {
      result.reachedUntil = true;
      // With the default 3 s hold on the game screen, "game" was just reported in this frame, so
      // "end" is left out; a 5 s hold gives "game" at 3 s and "end" at 5 s.
      if (options.until != "GAME_SCREEN" || options.holdSeconds > kGameShotSeconds) stage("end");
      break;
    }
    if (nextTap < std::size(taps) && screen == taps[nextTap].screen && held >= kSettleSeconds) {
      const Tap& tap = taps[nextTap];
      // The login buttons show once the game is connected and signed in.
      if (!TapElement(engine, tap.button, 0, &backend)) continue;
      if (nextTap == 0) result.signedIn = SignedIn(engine);
      out(fmt::format("{:8.2f} s  tap {}", now, tap.button));
      ++nextTap;
    }
  }
  result.seconds = engine.time().time;
  if (!result.reachedUntil)
    out(fmt::format("result: {} not reached after {:.1f} s (on {})", options.until, result.seconds, shown));
  return result;
}

}  // namespace app
