#include "app/offline_route.h"

#include <memory>
#include <string_view>

#include <fmt/format.h>

#include "app/match_app.h"
#include "app/route_taps.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "match/carrom_manager.h"
#include "replay/replay_manager.h"
#include "replay/replay_scene_organizer.h"

namespace app {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Menus animate in; a tap waits until the screen has been shown this long.
constexpr double kSettleSeconds = 1.0;
// The results count the coins up before their continue button is worth pressing.
constexpr double kResultsSeconds = 5.0;
// A match that has not ended after this much game time is given up.
constexpr double kMaxSeconds = 4.0 * 3600.0;

struct Tap {
  std::string_view screen;  ///< the screen the button is on
  std::string_view button;  ///< the button's object name
};

// "replay 2/4  120 frames, struck at 21  Black3 pocketed at 64 and 1 more  score 3 - 2 to 4 - 2"
std::string DescribeReplay(int index) {
  const replay::ReplayManager& manager = replay::ReplayManager::Instance();
  const auto& shot = *manager.Replays()[static_cast<std::size_t>(index)];
  const auto& first = shot.PocketedDataList.front();
  const std::size_t more = shot.PocketedDataList.size() - 1;
  return fmt::format("replay {}/{}  {} frames, struck at {}  {} pocketed at {}{}  score {} - {} to {} - {}",
                     index + 1, manager.Replays().size(), shot.FrameCount(), shot.ForceAppliedIndex,
                     first.Disc->Disc->gameObject().name(), first.Disc->PottedIndex,
                     more > 0 ? fmt::format(" and {} more", more) : "", shot.InitialScore,
                     shot.InitialOpponentScore, shot.FinalScore, shot.FinalOpponentScore);
}

// Every replay has played (or there was none): the last one ended and no gap is pending.
bool ReplaysDone() {
  if (!replay::ReplaySceneOrganizer::HasInstance()) return true;
  const auto& organizer = replay::ReplaySceneOrganizer::Instance();
  const auto count = static_cast<int>(replay::ReplayManager::Instance().Replays().size());
  return count == 0 || organizer.currentReplayIndex >= count;
}

}  // namespace

OfflineRouteResult RunOfflineRoute(std::uint64_t seed, int players,
                                   const std::function<void(const std::string&)>& out) {
  OfflineRouteResult result;
  std::unique_ptr<MatchApp> app;  // outlives the engine's objects
  engine::Engine engine(seed);
  engine.input().SetScreenSize({540, 960});
  MatchAppOptions options;
  options.players = players;
  options.autoplay = true;
  options.threadMode = physics::ThreadMode::Synchronous;
  app = BuildMatchApp(engine, options);
  if (app == nullptr) {
    out("cannot set up the match");
    return result;
  }
  // After the match: the results' continue button leads to the replay screen, whose own
  // continue returns to the lobby once the replays have played.
  const Tap taps[] = {{"LOGIN_SCREEN", "OfflineButton"},
                      {"LOBBY_SCREEN", "StandardOfflineButton"},
                      {"STANDARD_OFFLINE_SCREEN",
                       players == 4 ? "Offline4PlayersButton" : "Offline2PlayersButton"},
                      {"RESULTS_SCREEN", "ContinueButton"},
                      {"REPLAY_SCREEN", "ContinueButton"}};
  std::size_t nextTap = 0;
  std::string shown;
  double shownAt = 0.0;
  engine::Subscription replayLines;
  if (replay::ReplaySceneOrganizer::HasInstance()) {
    replayLines = replay::ReplaySceneOrganizer::Instance().OnReplayStartedEvent.Subscribe(
        [&engine, &out](int index) { out(fmt::format("{:8.2f} s  {}", engine.time().time, DescribeReplay(index))); });
  }
  engine.Frame(0.0);
  while (engine.time().time < kMaxSeconds) {
    engine.Frame(kFrame);
    const double now = engine.time().time;
    const std::string screen = match::CarromManager::Instance().CurrentScreenName();
    if (screen != shown) {
      out(fmt::format("{:8.2f} s  screen {}", now, screen));
      shown = screen;
      shownAt = now;
    }
    if (screen == "RESULTS_SCREEN" && !result.reachedResults) {
      result.reachedResults = true;
      result.localSideWon = MatchWon(*app);
    }
    if (result.reachedResults && screen == "LOBBY_SCREEN") break;
    const double settle = screen == "RESULTS_SCREEN" ? kResultsSeconds : kSettleSeconds;
    if (screen == "REPLAY_SCREEN" && !ReplaysDone()) continue;
    if (nextTap < std::size(taps) && screen == taps[nextTap].screen && now - shownAt >= settle) {
      const Tap& tap = taps[nextTap];
      out(fmt::format("{:8.2f} s  tap {}", now, tap.button));
      if (!TapElement(engine, tap.button)) {
        out(fmt::format("no button {} on {}", tap.button, tap.screen));
        break;
      }
      ++nextTap;
    }
  }
  result.simulatedSeconds = engine.time().time;
  if (!result.reachedResults) {
    out(fmt::format("result: no results screen after {:.1f} s", result.simulatedSeconds));
    return result;
  }
  out(fmt::format("result: {} after {:.1f} s", result.localSideWon ? "this seat's side won" : "this seat's side lost",
                  result.simulatedSeconds));
  return result;
}

}  // namespace app
