/*
 * Builds a whole match scene in an engine of its own, sets the computer to play it and steps
 * frames in virtual time until a result is displayed or a limit is reached. A handler on the event
 * that the discs have come to rest counts each shot, describes it and prints its line, so the
 * record fills up while the frame loop runs. The summary function works only on the finished
 * records and folds them into one text.
 */
#include "app/autoplay.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include <fmt/format.h>

#include "ai/ai_manager_script.h"
#include "ai/computer_opponent.h"
#include "app/autoplay_lines.h"
#include "app/local_seat_autoplay.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "match/match_scene.h"
#include "online/server_manager.h"
#include "physics/board_definition.h"
#include "shot/shot_context.h"

namespace app {

namespace {

using physics::DiscType;

// One fixed step per frame: the fastest virtual time that still runs every stage.
constexpr double kFrameSeconds = 0.02;
// A match that has not ended after this much game time is given up.
constexpr double kMaxSeconds = 4.0 * 3600.0;

// Discs of `kind` off the board, counted from the bodies themselves.
int OffTheBoard(const physics::CollisionScript& board, DiscType kind) {
  return static_cast<int>(std::count_if(board.Discs.begin(), board.Discs.end(), [kind](auto* d) {
    return d->Type == kind && d->IsPotted();
  }));
}

}  // namespace

AutoplayMatch PlayAutoplayMatch(std::uint64_t seed, int players,
                                const std::function<void(const std::string&)>& out, int maxTurns) {
  AutoplayMatch result;
  const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
  // Returns before an engine exists. The record keeps its defaults, so a summary counts it as an
  // unfinished match of 0 turns, which also lowers the mean and the median.
  if (!read.board) {
    out(fmt::format("cannot set up the board: {}", read.error));
    return result;
  }
  engine::Engine engine(seed);
  match::MatchScene scene = match::BuildMatchScene(*read.board, physics::ThreadMode::Synchronous);
  match::CarromManager& carrom = *scene.carrom;
  ai::AIManagerScript& computer = ai::AddComputerOpponent(carrom, *scene.striker, *scene.arrow);
  auto& local = engine::GameObject::Create("LocalSeatAutoplay")
                    .AddComponent<LocalSeatAutoplay>(carrom, computer);
  physics::CollisionScript& board = *scene.board.world;
  online::ServerManager& server = *scene.server;

  // The handler captures locals by reference, so it must not outlive them. The subscription is
  // declared after them and is therefore destroyed first.
  engine::Subscription decided = carrom.OnDiscsCameToRestEvent.Subscribe([&] {
    ++result.turns;
    // The shot is credited to the controller's previous turn index, not the current one. The
    // counter was raised just before, so the first shot is number 1.
    const DecidedShot shot = DescribeDecidedShot(result.turns, carrom.PrevTurnIndex(), board, server);
    result.ownPots.push_back(shot.ownPot);
    if (shot.foul) ++result.fouls;
    out(shot.line);
  });

  // A frame of zero length lets the components start before a game mode is chosen, without using
  // up game time.
  engine.Frame(0.0);  // Start
  if (players == 4) {
    scene.root->Offline4PlayersGame();
  } else {
    scene.root->Offline2PlayersGame(false);
  }
  // Tested between frames: at 0.02 s a frame, the limit of 14400 s allows about 720000 frames. If
  // the last allowed shot also brings the result, the match still counts as finished, because the
  // results are looked at again below.
  while (scene.display->results.empty() && result.turns < maxTurns &&
         engine.time().time < kMaxSeconds) {
    engine.Frame(kFrameSeconds);
  }
  local.over = true;
  computer.Stop();
  result.simulatedSeconds = engine.time().time;
  if (scene.display->results.empty()) {
    out(fmt::format("result: unfinished after {} turns, {:.1f} s simulated", result.turns,
                    result.simulatedSeconds));
    return result;
  }
  result.finished = true;
  result.localSideWon = scene.display->results.back();
  result.queenOnBoard = OffTheBoard(board, DiscType::Queen) == 0;
  out(fmt::format("result: {} wins after {} turns, {:.1f} s simulated{}",
                  result.localSideWon ? "White (this seat's side)" : "Black (the computer's side)",
                  result.turns, result.simulatedSeconds,
                  result.queenOnBoard ? ", the queen still on the board" : ""));
  return result;
}

std::string AutoplaySummary(const std::vector<AutoplayMatch>& matches) {
  int whiteWins = 0, blackWins = 0, unfinished = 0, within60 = 0, fouls = 0, queenOnBoard = 0;
  int ownTurns = 0, allTurns = 0, ownFirstHalf = 0, firstHalf = 0;
  std::vector<int> turns;
  for (const AutoplayMatch& m : matches) {
    if (!m.finished) {
      ++unfinished;
    } else if (m.localSideWon) {
      ++whiteWins;
    } else {
      ++blackWins;
    }
    if (m.finished && m.turns <= 60) ++within60;
    if (m.finished && m.queenOnBoard) ++queenOnBoard;
    fouls += m.fouls;
    turns.push_back(m.turns);
    // Rounds down: of 7 shots the first 3 make up the first half, and a match of one shot adds
    // nothing to it.
    const std::size_t half = m.ownPots.size() / 2;
    for (std::size_t i = 0; i < m.ownPots.size(); ++i) {
      allTurns += 1;
      ownTurns += m.ownPots[i] ? 1 : 0;
      if (i < half) {
        firstHalf += 1;
        ownFirstHalf += m.ownPots[i] ? 1 : 0;
      }
    }
  }
  const std::size_t n = matches.size();
  // Has to come before the median and the averages, which index the list and divide by n.
  if (n == 0) return "no matches";
  std::sort(turns.begin(), turns.end());
  // Unfinished matches are included. An even number takes the mean of the middle two: 20, 30, 41
  // and 60 turns give (30 + 41) / 2.0 = 35.5.
  const double median = n % 2 == 1 ? turns[n / 2] : (turns[n / 2 - 1] + turns[n / 2]) / 2.0;
  const double mean = std::accumulate(turns.begin(), turns.end(), 0.0) / static_cast<double>(n);
  // A percentage that is 0 when there is nothing to divide by, as when no shot was recorded.
  // Starting with 100.0 keeps the division out of whole numbers: 3 of 8 gives 37.5.
  auto share = [](int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; };
  return fmt::format(
      "summary: {} matches  wins White {} Black {} unfinished {}\n"
      "turns: mean {:.1f}  median {:.1f}  within 60: {} ({:.1f} %)\n"
      "own disc pocketed: {:.1f} % of turns, {:.1f} % in the first half of a match\n"
      "fouls per match: {:.2f}\n"
      "ended with the queen on the board: {}",
      n, whiteWins, blackWins, unfinished, mean, median, within60,
      share(within60, static_cast<int>(n)), share(ownTurns, allTurns),
      share(ownFirstHalf, firstHalf), static_cast<double>(fouls) / static_cast<double>(n),
      queenOnBoard);
}

}  // namespace app
