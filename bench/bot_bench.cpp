// Bot player benchmarks and calibration on the authored board.
//
// BM_BotTakeTurn/midgame: one bot decision (four baseline slices, every disc-pocket
// candidate with its sight test, the scoring with the blocked-path test, the sort, the
// candidate and pattern choice and the force). Target: under 5 ms.
//
// BM_BotMatches/*: not speed figures. Seeded matches, each turn played exactly as on a
// device (the bot's animation runs frame by frame to its strike, which is then played as
// the game server would relay it; the offline opponent shoots through the striker), under
// the standard rules kept small: own discs pocketed keep the turn, a pocketed striker is a
// foul that returns one of the shooter's pocketed discs, the queen counts only when covered
// by an own disc in the same or the next shot, and the first side with all nine discs
// down wins. Counters: own discs pocketed per turn, fouls per match, share of matches
// over within 60 turns, the bot's mean and extreme turn times (seconds from the turn's
// start to the strike; the shares over 4, 15 and 20 s), the mean time its striker and
// aim moved (the turn less its first pause), the mean time of the aim sweep after the
// striker arrived (to the strike, the shot's wait included), turns without a strike, and (bot
// vs offline) the bot's share of wins.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "ai/ai_manager_script.h"
#include "ai/ai_manager_sharp_script.h"
#include "ai/ai_striker_animation_script.h"
#include "board_layouts.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "match/carrom_format.h"
#include "match/offline_quick_carrom_format.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "shot/arrow_script.h"
#include "shot/local_shot_context.h"
#include "shot/strike_sender.h"
#include "shot/striker_script.h"

namespace {

using Body = physics::DiscPhysicsObjectScript;
using physics::DiscType;

// The shooter's side as the rule needs it: its colour, its count and the queen's state.
struct Side {
  DiscType colour = DiscType::White;
  int score = 0;
  bool queenCovered = false;
};

// The standard eligibility by count: own colour and queen from 1 to 6, own colour at 0
// and 7, the queen from 8; own colour and queen once the queen is off the board.
class SideRule : public match::IAIRule {
 public:
  std::vector<DiscType> GetEligibleDiscsType() const override {
    const Side& s = *side;
    if ((queen != nullptr && queen->IsPotted()) || (s.score >= 1 && s.score <= 6)) {
      return {s.colour, DiscType::Queen};
    }
    if (s.score >= 8) return {DiscType::Queen};
    return {s.colour};
  }
  const Side* side = nullptr;
  const Body* queen = nullptr;  ///< pocketed: waiting for its cover, or covered
};

class SideFormat : public match::OfflineQuickCarromFormat {
 public:
  match::IAIRule* AIRule() const override { return &rule; }
  mutable SideRule rule;
};

// The strike the bot sends, kept as the server would relay it.
class LastStrike : public shot::StrikeSender {
 public:
  void SendStrikeData(engine::Vec3 s, engine::Vec3 c, engine::Vec3 f,
                      const std::vector<shot::DiscPositionAndPotStatus>&, bool) override {
    position = s;
    collision = c;
    force = f;
    sent = true;
  }
  void UpdateAimPosition(engine::Vec3, engine::Vec3, bool) override {}
  engine::Vec3 position{0}, collision{0}, force{0};
  bool sent = false;
};

struct BotScene {
  engine::Engine engine;
  physics::BoardScene scene;
  std::unique_ptr<shot::LocalShotContext> context;
  shot::StrikerScript* striker = nullptr;
  shot::ArrowScript* arrow = nullptr;
  SideFormat format;
  LastStrike strike;
  engine::Random random{7};
  ai::AIManagerScript* offline = nullptr;
  ai::AIManagerSharpScript* bot = nullptr;
  ai::AIStrikerAnimationScript* animation = nullptr;
  std::uint64_t seed = 1;

  bool Build() {
    const physics::BoardReadResult board =
        physics::LoadBoardDefinition(physics::DefaultBoardPath());
    if (!board.board) return false;
    scene = physics::BuildBoardScene(*board.board, {}, physics::ThreadMode::Synchronous);
    context = std::make_unique<shot::LocalShotContext>(scene);
    context->isMyTurn = false;
    context->sender = &strike;
    striker = &scene.striker->gameObject().AddComponent<shot::StrikerScript>(*context);
    striker->SetRangePoints(scene);
    arrow = &engine::GameObject::Create("Arrow").AddComponent<shot::ArrowScript>(*context);
    arrow->striker = striker;
    striker->Arrow = arrow;
    scene.world->Striker = striker;
    shot::LocalShotContext* c = context.get();

    ai::AIManagerSetup offlineSetup;
    offlineSetup.world = scene.world;
    offlineSetup.striker = striker;
    offlineSetup.arrow = arrow;
    offlineSetup.anchors = context->StrikerDefaultPositions();
    offlineSetup.format = &format;
    offlineSetup.turnAngle = [c] { return c->seatAngle; };
    offlineSetup.random = &random;
    offline =
        &engine::GameObject::Create("AIManager").AddComponent<ai::AIManagerScript>(offlineSetup);

    ai::BotSetup setup;
    setup.world = scene.world;
    setup.striker = striker;
    setup.arrow = arrow;
    setup.anchors = context->StrikerDefaultPositions();
    setup.format = &format;
    setup.turnAngle = [c] { return c->seatAngle; };
    setup.turnSeed = [this] { return seed; };
    bot = &engine::GameObject::Create("AIManagerSharp")
               .AddComponent<ai::AIManagerSharpScript>(setup, nullptr);
    animation = &engine::GameObject::Create("AIStrikerAnimation")
                     .AddComponent<ai::AIStrikerAnimationScript>(setup, bot->random());
    bot->SetAnimation(animation);
    engine.Frame(0.0);
    striker->Reset();
    return true;
  }

  void PlayToRest() {
    for (int steps = 0; steps < 5000; ++steps) {
      scene.world->Step();
      if (scene.world->IsAtRest()) break;
    }
    engine.Frame(0.0);  // the main-thread work the shot posted
  }

  // The striker back in play on the seat's spot for the next turn.
  void ResetStriker(int seat) {
    Body& s = *scene.striker;
    s.SetIsPotted(false);
    s.SetVisible(true);
    s.SetVelocity(physics::FixVector3());
    context->seatAngle = seat;
    striker->Reset();
  }

  // One bot turn to its strike, played as relayed; the seconds from its start to the
  // strike (0 without a strike).
  float BotTurn(int prev, int current) {
    strike.sent = false;
    bot->TakeTurn(prev, current);
    for (int frames = 0; !strike.sent && frames < 2000; ++frames) engine.Frame(0.02);
    if (!strike.sent) return 0.0f;
    scene.striker->SetPosition(physics::FixVector3::FromRaw(strike.position));
    striker->AddForce(physics::FixVector3::FromRaw(strike.force),
                      physics::FixVector3::FromRaw(strike.collision), *scene.world, false);
    PlayToRest();
    return animation->lastTurnSeconds;
  }

  // One offline-opponent turn to rest.
  void OfflineTurn() {
    offline->TakeTurn(0, 0);
    bool moving = false;
    for (int frames = 0; !moving && frames < 2000; ++frames) {
      engine.Frame(0.02);
      moving = scene.striker->Velocity() != physics::FixVector3();
    }
    offline->Stop();
    PlayToRest();
  }
};

void BM_BotTakeTurn(benchmark::State& state) {
  BotScene s;
  if (!s.Build()) {
    state.SkipWithError("cannot read the board");
    return;
  }
  engine::Random layout(2024);
  bench::ScatterNine(s.scene, layout);
  Side side;
  side.score = 3;
  s.format.rule.side = &side;
  s.context->seatAngle = 0;
  for (auto _ : state) {
    s.bot->TakeTurn(0, 1);
    s.animation->Stop();
    benchmark::DoNotOptimize(s.bot->StrikerPositionDataMainList.data());
  }
  state.counters["candidates"] = static_cast<double>(s.bot->StrikerPositionDataMainList.size());
}
BENCHMARK(BM_BotTakeTurn)->Name("BM_BotTakeTurn/midgame")->Unit(benchmark::kMicrosecond);

enum class Opponent { Bot, Offline };
constexpr int kMatches = 200;
constexpr int kTurnLimit = 200;

// Plays one shot's outcome into the sides; true when the shooter keeps the turn.
bool Score(BotScene& s, std::array<Side, 2>& sides, int shooter, bool& queenPending, int& fouls,
           int& ownPocketed) {
  Side& own = sides[static_cast<std::size_t>(shooter)];
  Side& other = sides[static_cast<std::size_t>(1 - shooter)];
  bool foul = false, queen = false;
  int mine = 0;
  for (Body* b : s.scene.world->PottedDiscs()) {
    if (b->Type == DiscType::Striker) foul = true;
    if (b->Type == DiscType::Queen) queen = true;
    if (b->Type == own.colour) ++mine;
    if (b->Type == other.colour) ++other.score;
  }
  own.score += mine;
  ownPocketed += mine;
  Body* queenBody = nullptr;
  for (Body* b : s.scene.world->Discs) {
    if (b->Type == DiscType::Queen) queenBody = b;
  }
  auto returnToCentre = [&](Body* b) {
    b->SetIsPotted(false);
    b->SetVisible(true);
    b->SetVelocity(physics::FixVector3());
    b->SetPosition(physics::FixVector3());
  };
  if (foul) {
    ++fouls;
    // One of the shooter's pocketed discs comes back to the centre.
    for (Body* b : s.scene.world->Discs) {
      if (b->Type == own.colour && b->IsPotted() && own.score > 0) {
        returnToCentre(b);
        --own.score;
        break;
      }
    }
  }
  // The queen: covered by an own disc in this shot or the next, else back to the centre.
  if (queen || queenPending) {
    if (mine > 0 && !foul) {
      own.queenCovered = true;
      queenPending = false;
    } else if (queen && !foul) {
      queenPending = true;
    } else if (queenBody != nullptr) {
      queenPending = false;
      returnToCentre(queenBody);
    }
  }
  return !foul && (mine > 0 || queen);
}

void BM_BotMatches(benchmark::State& state, Opponent opponent) {
  BotScene s;
  if (!s.Build()) {
    state.SkipWithError("cannot read the board");
    return;
  }
  int turns = 0, ownPocketed = 0, fouls = 0, within60 = 0, botWins = 0, decided = 0, botTurns = 0;
  int noStrike = 0, over4 = 0, over15 = 0, over20 = 0;
  double sweep = 0.0;
  double moving = 0.0;
  for (const Body* b : s.scene.world->Discs) {
    if (b->Type == DiscType::Queen) s.format.rule.queen = b;
  }
  double aimSeconds = 0.0;
  float aimMin = 1e9f, aimMax = 0.0f;
  for (auto _ : state) {
    for (int match = 0; match < kMatches; ++match) {
      s.scene.world->Reset();
      std::array<Side, 2> sides{Side{DiscType::White}, Side{DiscType::Black}};
      bool queenPending = false;
      int shooter = 0, prev = 1, matchTurns = 0;
      s.animation->Reset();
      int winner = -1;
      for (; matchTurns < kTurnLimit && winner < 0; ++matchTurns) {
        const int seat = shooter == 0 ? 0 : 180;
        s.ResetStriker(seat);
        s.format.rule.side = &sides[static_cast<std::size_t>(shooter)];
        s.scene.world->ResetPottedDiscsArray();
        const bool botShoots = shooter == 0 || opponent == Opponent::Bot;
        if (botShoots) {
          s.seed =
              (static_cast<std::uint64_t>(match) << 20) ^ static_cast<std::uint64_t>(matchTurns);
          const float seconds = s.BotTurn(prev, shooter);
          aimSeconds += static_cast<double>(seconds);
          noStrike += seconds == 0.0f ? 1 : 0;
          if (seconds > 0.0f)
            moving += static_cast<double>(seconds - s.animation->openingPauseSeconds);
          over4 += seconds > 4.0f ? 1 : 0;
          over15 += seconds > 15.0f ? 1 : 0;
          over20 += seconds > 20.0f ? 1 : 0;
          if (seconds > 0.0f)
            sweep += static_cast<double>(seconds - s.animation->sweepStartSeconds);
          aimMin = std::min(aimMin, seconds);
          aimMax = std::max(aimMax, seconds);
          ++botTurns;
        } else {
          s.random.InitState(static_cast<std::uint64_t>(match) * 7919u +
                             static_cast<std::uint64_t>(matchTurns));
          s.OfflineTurn();
        }
        const bool keep = Score(s, sides, shooter, queenPending, fouls, ownPocketed);
        for (int i = 0; i < 2; ++i) {
          if (sides[static_cast<std::size_t>(i)].score >= 9) winner = i;
        }
        prev = shooter;
        if (!keep) shooter = 1 - shooter;
      }
      turns += matchTurns;
      within60 += winner >= 0 && matchTurns <= 60 ? 1 : 0;
      if (winner >= 0) {
        ++decided;
        botWins += winner == 0 ? 1 : 0;
      }
    }
  }
  state.counters["matches"] = kMatches;
  state.counters["ownPerTurn"] = turns > 0 ? static_cast<double>(ownPocketed) / turns : 0.0;
  state.counters["foulsPerMatch"] = static_cast<double>(fouls) / kMatches;
  state.counters["within60"] = static_cast<double>(within60) / kMatches;
  state.counters["turnsPerMatch"] = static_cast<double>(turns) / kMatches;
  state.counters["aimMean"] = botTurns > 0 ? aimSeconds / botTurns : 0.0;
  state.counters["aimMin"] = static_cast<double>(aimMin);
  state.counters["movingMean"] = botTurns > noStrike ? moving / (botTurns - noStrike) : 0.0;
  state.counters["aimOver4s"] = botTurns > 0 ? static_cast<double>(over4) / botTurns : 0.0;
  state.counters["aimOver15s"] = botTurns > 0 ? static_cast<double>(over15) / botTurns : 0.0;
  state.counters["aimOver20s"] = botTurns > 0 ? static_cast<double>(over20) / botTurns : 0.0;
  state.counters["sweepMean"] = botTurns > noStrike ? sweep / (botTurns - noStrike) : 0.0;
  state.counters["noStrike"] = noStrike;
  state.counters["aimMax"] = static_cast<double>(aimMax);
  if (opponent == Opponent::Offline) {
    state.counters["botWins"] = decided > 0 ? static_cast<double>(botWins) / decided : 0.0;
    state.counters["decided"] = decided;
  }
}
BENCHMARK_CAPTURE(BM_BotMatches, botVsBot, Opponent::Bot)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BotMatches, botVsOffline, Opponent::Offline)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
