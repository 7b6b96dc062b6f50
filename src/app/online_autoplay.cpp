#include "app/online_autoplay.h"

#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "ai/ai_manager_script.h"
#include "app/arcade_seat_player.h"
#include "app/autoplay_lines.h"
#include "app/election_autoplay.h"
#include "app/match_app.h"
#include "social/social_sdk.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "match/match_display.h"
#include "match/player_info_script.h"
#include "online/room_time.h"
#include "online/server_manager.h"
#include "profile/player_stats.h"
#include "screens/results_screen_script.h"
#include "shot/shot_context.h"
#include "shot/strike_sender.h"
#include "shot/striker_script.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 0.02;
// A frame's share of real time while the run waits for the network.
constexpr auto kWaitingFrame = std::chrono::milliseconds(20);
// Game seconds the board is on screen before this seat's first shot: the game screen's
// camera flight ends by putting the striker on its baseline.
constexpr float kBoardSettleSeconds = 3.0f;
// How long a device that kept a room waits for the server's answer to its rejoin.
constexpr double kRejoinAnswerSeconds = 15.0;

// Aim updates at most this often in real time. Frames run faster than real time while
// the computer aims, and one aim per fixed step would then exceed what the server takes
// from a connection (it drops whole frames over its message rate, strikes included).
constexpr auto kAimInterval = std::chrono::milliseconds(100);

// The striker's sender with the aim stream thinned to real time; shots pass unchanged.
class PacedStrikeSender final : public shot::StrikeSender {
 public:
  PacedStrikeSender(shot::StrikeSender& inner, const match::CarromManager& carrom)
      : inner_(inner), carrom_(carrom) {}
  void SendStrikeData(engine::Vec3 strikerPosition, engine::Vec3 collisionPoint, engine::Vec3 force,
                      const std::vector<shot::DiscPositionAndPotStatus>& positions,
                      bool isBD) override {
    inner_.SendStrikeData(strikerPosition, collisionPoint, force, positions, isBD);
  }
  void UpdateAimPosition(engine::Vec3 position, engine::Vec3 direction, bool isBD) override {
    const Clock::time_point now = Clock::now();
    if (now - lastAim_ < kAimInterval || !carrom_.isMyTurn || carrom_.bForceApplied) return;
    lastAim_ = now;
    inner_.UpdateAimPosition(position, direction, isBD);
  }

 private:
  shot::StrikeSender& inner_;
  const match::CarromManager& carrom_;
  Clock::time_point lastAim_{};
};

// This device's seat: the computer takes each of its turns once, as a person at the
// controls would, and sends the shot to the other devices as it plays it here. A bot's
// turn is chosen the same way but only sent: the server hands one of the devices' bot
// shots back to every device, which then all play that very shot. `busy` tells the run
// loop that a shot is being decided or played, so frames need not wait for real time.
class OnlineSeatPlayer : public engine::Component {
 public:
  OnlineSeatPlayer(match::CarromManager& carrom, ai::AIManagerScript& computer, int skipTurns,
                   std::function<void(const std::string&)> out)
      : carrom_(carrom), computer_(computer), skipTurns_(skipTurns), out_(std::move(out)) {
    rested_ = carrom.OnDiscsCameToRestEvent.Subscribe([this] { handed_ = false; });
    if (match::MatchServerEvents* events = carrom.refs.serverEvents) {
      turnPassed_ = events->OnTurnUpdateEvent.Subscribe([this](const std::string&) {
        handed_ = false;
        // The clock took the turn away while the computer was still choosing this seat's
        // shot: it must not go on moving the striker, which the next shooter's strike
        // places, nor shoot.
        if (preparing_) computer_.Stop();
        botTurn_ = false;
        preparing_ = false;
      });
      // Another device's shot for the bot came first: it is the one every device plays.
      strikeCame_ =
          events->OnStrikeEvent.Subscribe([this](engine::Vec3, engine::Vec3, engine::Vec3,
                                                 const match::Positions&) { StopBotTurn(); });
    }
    computer.shotDelivery = [this](const physics::FixVector3& force,
                                   const physics::FixVector3& point) { Deliver(force, point); };
    // A bot's turn is the bot player's when the match has one (it animates the turn and
    // sends the bot's strike itself); the computer's choice stands in otherwise.
    botPlayer_ = carrom.refs.AIManagerSharp;
    carrom.refs.AIManagerSharp = [this](match::PlayerInfoScript& seat) {
      if (over) return;
      preparing_ = true;
      botTurn_ = true;
      if (botPlayer_) {
        botPlayer_(seat);
        return;
      }
      computer_.TakeTurn(carrom_.PrevTurnIndex(), carrom_.CurrentTurnIndex());
    };
  }

  bool busy() const {
    return preparing_ || carrom_.bForceApplied ||
           (onBoard_ && boardShownFor_ < kBoardSettleSeconds);
  }
  bool over = false;

 protected:
  // Every component of a scene that goes hears OnDestroy before any is freed; a destructor
  // would find the computer and the match already gone.
  void OnDestroy() override {
    computer_.shotDelivery = nullptr;
    carrom_.refs.AIManagerSharp = botPlayer_;
  }

  void FixedUpdate() override {
    onBoard_ = carrom_.CurrentScreenName() == shot::kGameScreen;
    if (!onBoard_) {
      boardShownFor_ = 0.0f;
      return;
    }
    // A person shoots once the board has come into view, not during its camera flight.
    if (boardShownFor_ < kBoardSettleSeconds) {
      boardShownFor_ += engine::Time::fixedDeltaTime();
      return;
    }
    if (over || handed_ || !carrom_.isMyTurn || carrom_.bForceApplied) return;
    handed_ = true;
    if (skipTurns_ > 0) {
      --skipTurns_;
      out_("this seat leaves its turn alone");
      return;
    }
    preparing_ = true;
    computer_.TakeTurn(carrom_.PrevTurnIndex(), carrom_.CurrentTurnIndex());
  }

 private:
  void StopBotTurn() {
    if (!botTurn_) return;
    botTurn_ = false;
    preparing_ = false;
    computer_.Stop();
  }

  void Deliver(const physics::FixVector3& force, const physics::FixVector3& point) {
    preparing_ = false;
    shot::StrikerScript* striker = carrom_.refs.striker;
    physics::CollisionScript* board = carrom_.refs.CollisionsController;
    if (striker == nullptr || board == nullptr || over) return;
    if (carrom_.isMyTurn) {
      striker->AddForce(force, point, true);
    } else if (std::exchange(botTurn_, false)) {
      striker->DispatchToServerBD(force, point, *board);
    }
  }

  match::CarromManager& carrom_;
  ai::AIManagerScript& computer_;
  int skipTurns_;
  std::function<void(const std::string&)> out_;
  std::function<void(match::PlayerInfoScript&)> botPlayer_;  // the app's bot player, if any
  engine::Subscription rested_, turnPassed_, strikeCame_;
  bool handed_ = false;
  bool preparing_ = false;
  bool botTurn_ = false;  // the computer chooses a bot's shot
  bool onBoard_ = false;
  float boardShownFor_ = 0.0f;
};

// Whether the client asked for its seat back on login: it does when it last played in a
// room within the client's rejoin window (the same test as the client's own).
bool ExpectsRejoin() {
  if (!engine::Prefs::HasInstance()) return false;
  const engine::Prefs& prefs = engine::Prefs::Instance();
  const std::string room = prefs.GetString(profile::PlayerStats::kRoomIdKey);
  if (room.empty() || room == "Lobby") return false;
  const auto last =
      online::ParseRoomLastTime(prefs.GetString(profile::PlayerStats::kRoomLastTimeKey));
  return last && online::WallClock::now() - *last < online::ServerManager::kRejoinWindow;
}

// The match is over for this device (played out, or its seat is gone): the next run
// starts in the lobby instead of asking for the seat again.
void ForgetRoom() {
  if (engine::Prefs::HasInstance()) {
    engine::Prefs::Instance().SetString(profile::PlayerStats::kRoomIdKey, "Lobby");
  }
}

}  // namespace

int RunOnlineAutoplay(const OnlineAutoplayOptions& options,
                      const std::function<void(const std::string&)>& out) {
  const std::string backend = engine::Settings::HasInstance()
                                  ? engine::Settings::Instance().GetString("backendBaseUrl")
                                  : "";
  if (backend.empty()) {
    out("online autoplay: no account backend: pass --set backendBaseUrl=... and --set "
        "backendRsaPublicKey=...");
    return kOnlineAutoplayFailed;
  }
  std::unique_ptr<MatchApp> app;  // these two outlive the engine's objects
  std::unique_ptr<PacedStrikeSender> pacedSender;
  engine::Engine engine(options.seed);
  engine.input().SetScreenSize({540, 960});
  MatchAppOptions matchOptions;
  matchOptions.players = options.players;
  matchOptions.threadMode = physics::ThreadMode::Synchronous;
  matchOptions.social = options.social;
  app = BuildMatchApp(engine, matchOptions);
  if (app == nullptr) {
    out("online autoplay: cannot set up the match");
    return kOnlineAutoplayFailed;
  }
  match::CarromManager& carrom = match::CarromManager::Instance();
  match::GameManager& root = match::GameManager::Instance();
  online::ServerManager& server = online::ServerManager::Instance();
  auto* computer = dynamic_cast<ai::AIManagerScript*>(carrom.refs.AIManager);
  physics::CollisionScript* board = carrom.refs.CollisionsController;
  if (computer == nullptr || board == nullptr || carrom.refs.display == nullptr) {
    out("online autoplay: the match has no computer opponent or board");
    return kOnlineAutoplayFailed;
  }
  if (carrom.refs.strikeSender == nullptr) {
    out("online autoplay: the striker has no link to the game server");
    return kOnlineAutoplayFailed;
  }
  pacedSender = std::make_unique<PacedStrikeSender>(*carrom.refs.strikeSender, carrom);
  carrom.refs.strikeSender = pacedSender.get();
  // An arcade seat shoots whenever its board is at rest; a standard seat takes its turns.
  OnlineSeatPlayer* turnSeat = nullptr;
  ArcadeSeatPlayer* arcadeSeat = nullptr;
  if (options.arcade) {
    arcadeSeat = &engine::GameObject::Create("ArcadeSeatPlayer")
                      .AddComponent<ArcadeSeatPlayer>(carrom, *computer, server, out);
  } else {
    turnSeat = &engine::GameObject::Create("OnlineSeatPlayer")
                    .AddComponent<OnlineSeatPlayer>(carrom, *computer, options.skipTurns, out);
  }
  auto seatBusy = [&] { return arcadeSeat != nullptr ? arcadeSeat->busy() : turnSeat->busy(); };
  ArcadeScores finalScores;  // what this device showed when the arcade clock ran out

  // What the server tells this device, in the order it matters for the run.
  bool validated = false, started = false, rejoined = false, refused = false;
  int turns = 0;
  engine::Subscription commands = server.OnCommandEvent.Subscribe([&](const std::string& command) {
    if (command == "OnValidated") validated = true;
  });
  engine::Subscription gameStarted =
      server.OnGameStartEvent.Subscribe([&](online::RoomObject&) { started = true; });
  match::MatchServerEvents& events = server.Events();
  engine::Subscription rejoin = events.OnGameRejoinedEvent.Subscribe(
      [&](online::RoomObject&, const auto&) { rejoined = true; });
  // The server's turn clock is the only source of a turn update during a match.
  engine::Subscription turnPassed = events.OnTurnUpdateEvent.Subscribe(
      [&](const std::string&) { out("the server's turn clock passed the turn"); });
  engine::Subscription rejoinRefused =
      events.OnGameRejoinedErrorEvent.Subscribe([&] { refused = true; });
  engine::Subscription decided = carrom.OnDiscsCameToRestEvent.Subscribe([&] {
    if (options.arcade) return;  // the arcade seat prints its own shots
    ++turns;
    out(DescribeDecidedShot(turns, carrom.PrevTurnIndex(), *board, server).line);
  });

  enum class Stage { SigningIn, Rejoining, Friends, Waiting, Playing, Results };
  std::unique_ptr<FriendChallengeDriver> friends;
  Stage stage = Stage::SigningIn;
  float resultsShownAt = 0.0f;
  const Clock::time_point begin = Clock::now();
  Clock::time_point stageBegin = begin;
  auto seconds = [](Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
  };
  auto fail = [&](const std::string& why) {
    out(fmt::format("result: none: {}", why));
    return kOnlineAutoplayFailed;
  };

  engine.Frame(0.0);  // Start: the handshake with the backend begins
  while (true) {
    engine.Frame(kFrameSeconds);
    if (seconds(begin) > options.timeLimitSeconds) {
      return fail(fmt::format("no result within {:.0f} s", options.timeLimitSeconds));
    }
    if (stage == Stage::SigningIn && validated) {
      out("signed in; logged in on the game server");
      if (options.friends.enabled()) {
        // The friend challenge leads to the private room's game instead of a table.
        root.SetIsOfflineGameMode(false);
        root.SetIsOfflineScreen(false);
        friends = std::make_unique<FriendChallengeDriver>(options.friends, out);
        stage = Stage::Friends;
      } else if (ExpectsRejoin()) {
        stage = Stage::Rejoining;  // the client asked for its seat back on login
      } else {
        // As the lobby's online standard table does: this device's seat in a new room.
        root.SetIsOfflineGameMode(false);
        root.SetIsOfflineScreen(false);
        root.FBMode.clear();
      }
      if (stage == Stage::SigningIn && !options.election.empty()) {
        std::string why;
        if (!PlayForParty(options.election, *carrom.refs.display, why)) return fail(why);
        out(fmt::format("playing for {} in an election room", options.election));
        stage = Stage::Waiting;
      } else if (stage == Stage::SigningIn) {
        root.SetCurrentGameMode(options.arcade ? match::GameManager::ARCADE_MODE
                                               : match::GameManager::STANDARD_MODE);
        root.CurrentGameType = match::GameManager::GameTypeForPlayers(options.players);
        match::CarromManager::ROOM_CATEGORY = 0;
        if (server.CurrentPlayer()) server.CurrentPlayer()->roomCategory = 0;
        carrom.refs.display->ShowScreen("WAIT_SCREEN");
        if (options.players == 4) {
          server.Join4PlayersRoom();
        } else {
          server.Join2PlayersRoom();
        }
        stage = Stage::Waiting;
      }
      stageBegin = Clock::now();
    }
    if (stage == Stage::Rejoining) {
      if (refused) {
        ForgetRoom();
        out("result: none: the server did not give the seat back (its rejoin window has passed)");
        return kOnlineAutoplayNoRejoin;
      }
      if (rejoined) {
        out("rejoined the match");
        // The waiting screen leads on to the board when it is up; the login screen that
        // a returning client starts on does not.
        if (carrom.CurrentScreenName() != "WAIT_SCREEN")
          carrom.refs.display->ShowScreen(shot::kGameScreen);
        stage = Stage::Playing;
      } else if (seconds(stageBegin) > kRejoinAnswerSeconds) {
        return fail("the server did not answer the rejoin");
      }
    }
    if (stage == Stage::Friends) {
      switch (friends->Step(started)) {
        case FriendChallengeDriver::Outcome::Running:
          break;
        case FriendChallengeDriver::Outcome::Started:
          stage = Stage::Waiting;
          break;
        case FriendChallengeDriver::Outcome::Done:
          out("result: none: the friend challenge ended without a game");
          return 0;
        case FriendChallengeDriver::Outcome::Failed:
          return fail(friends->failure());
      }
    }
    if (stage == Stage::Waiting && started) {
      out(fmt::format("joined a room of {} players", server.Room().turnIndices.size()));
      stage = Stage::Playing;
    }
    if (stage == Stage::Playing && carrom.CurrentScreenName() == "RESULTS_SCREEN") {
      if (arcadeSeat != nullptr) {
        arcadeSeat->over = true;
        finalScores = CurrentArcadeScores(server);
      } else {
        turnSeat->over = true;
      }
      computer->Stop();
      ForgetRoom();
      stage = Stage::Results;
      resultsShownAt = engine::Time::time();
    }
    // The results screen credits a win after its short pause; the counters are printed once
    // it has, so they are the ones the player sees.
    if (stage == Stage::Results &&
        engine::Time::time() - resultsShownAt > screens::ResultsScreenScript::kCreditDelay + 0.5f) {
      if (!options.election.empty()) out(ElectionStrikersLine(carrom));
      const char* side = MatchWon(*app) ? "won" : "lost";
      std::string line =
          arcadeSeat != nullptr
              ? fmt::format("result: this seat's side {}; own score {} opponent score {}", side,
                            finalScores.own, finalScores.opponent)
              : fmt::format("result: this seat's side {} after {} turns", side, turns);
      // The device's counters after the match, to set beside the account backend's.
      if (profile::PlayerStats::HasInstance()) {
        const profile::PlayerStats& stats = profile::PlayerStats::Instance();
        line += fmt::format("; account {} gold {} won {} lost {} played {}", stats.UId(),
                            stats.Gold(), stats.Won(), stats.Lost(), stats.TotalMatchesPlayed());
      }
      out(line);
      return 0;
    }
    // The screens between the room's start and the board only animate, and the server's
    // turn clock already runs: they are played out at once.
    const bool animating = stage == Stage::Results ||
                           (stage == Stage::Playing && carrom.CurrentScreenName() != shot::kGameScreen);
    if (!seatBusy() && !animating) std::this_thread::sleep_for(kWaitingFrame);
  }
}

}  // namespace app
