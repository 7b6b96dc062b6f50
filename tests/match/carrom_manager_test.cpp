// The match controller on the whole headless match: when a shot is decided, what a
// decision resets, the turn timer, the turn controls, the server's events (start, rejoin,
// sync, shots and aims of other devices, leavers), the rules for each mode, the sound
// pool and the table fees.
#include "match/carrom_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/credential_store.h"
#include "engine/file_test_support.h"
#include "engine/prefs.h"
#include "match/arcade_carrom_format.h"
#include "match/standard_carrom_format.h"
#include "match/ui_sound_script.h"
#include "match_test_support.h"
#include "profile/player_stats.h"
#include "shot/arrow_script.h"

namespace match::testing {
namespace {

using physics::FixVector3;

// Adds to the shared match fixture the means to end a shot without playing one, and to build the
// raw vectors and body lists that the server events carry.
class Controller : public MatchTest {
 protected:
  /// A shot "runs" with every body at rest, so only the rest wait stands before its
  /// decision. Returns the number of fixed steps until it is decided.
  int StepsToDecision(float waitAtStart, int limit = 200) {
    // The wait is set by hand and the shot only flagged as running, so the result depends on the
    // rest wait alone and not on how long a real shot rolls.
    board().waitAfterTurn = waitAtStart;
    carrom().bForceApplied = true;
    for (int steps = 1; steps <= limit; ++steps) {
      Step();
      if (!carrom().bForceApplied) return steps;
    }
    // A shot still undecided at the limit gives -1, which fails both the exact counts and the
    // lower bound that the callers expect.
    return -1;
  }
  // One entry per body in the order of Discs. The rejoin and sync handlers match entries to bodies
  // by index, so the order must not change.
  Positions BoardPositions() const {
    Positions p;
    for (const Body* d : board().Discs) p.emplace_back(d->Position().ToVector3Raw(), d->IsPotted());
    return p;
  }
  // Goes through fixed point first, so a body placed from the raw value compares equal to
  // FixVector3 of the same input with no tolerance.
  static engine::Vec3 Raw(engine::Vec3 v) { return FixVector3(v).ToVector3Raw(); }
};

TEST_F(Controller, AShotIsDecidedOnTheFirstStepThatFindsTheRestWaitAtOneSecond) {
  StartOffline(2);
  int rests = 0;
  std::vector<std::string> turnEnded;
  engine::Subscription a = carrom().OnDiscsCameToRestEvent.Subscribe([&] { ++rests; });
  engine::Subscription b = carrom().OnTurnEndedEvent.Subscribe(
      [&](const online::PlayerObject& next) { turnEnded.push_back(next.id); });

  EXPECT_EQ(StepsToDecision(1.0f), 1);
  EXPECT_EQ(StepsToDecision(0.99f), 2);  // grows past 1.0 on the first, decided on the next
  const int fromRest = StepsToDecision(0.0f);
  // The wait is tested before it grows: fifty steps of 0.02 bring it to 1.0 and the fifty-first
  // decides. The bound of 52 leaves room for a float sum that ends just under 1.0 after fifty
  // additions.
  EXPECT_GE(fromRest, 51);  // fifty steps of 0.02 s must pass first
  EXPECT_LE(fromRest, 52);
  EXPECT_EQ(board().waitAfterTurn, 0.0f);
  EXPECT_EQ(rests, 3);
  // An empty shot passes the turn each time: computer, me, computer.
  EXPECT_EQ(turnEnded, (std::vector<std::string>{Player(1).id, Player(0).id, Player(1).id}));
  // Three decisions hand over three turns, but only the first and the third go to the computer.
  EXPECT_EQ(opponent.turns.size(), 2u);
}

TEST_F(Controller, NoDecisionWhileABodyMovesAndTheWaitDoesNotGrow) {
  StartOffline(2);
  board().Pause(true);  // keeps the velocity from decaying
  Free(DiscType::Black).SetVelocity(FixVector3(physics::Fixed(0.01f), {}, {}));
  carrom().bForceApplied = true;
  // Eighty steps are 1.6 s, well past the one second of rest that would decide the shot, so even a
  // speed of 0.01 must hold the wait at zero.
  Step(80);
  EXPECT_TRUE(carrom().bForceApplied);
  EXPECT_EQ(board().waitAfterTurn, 0.0f);
  board().Pause(false);
  EXPECT_TRUE(PlayToDecision(300));
}

TEST_F(Controller, AShotThatEndsOnAMenuScreenIsDecidedWhenTheGameScreenReturns) {
  StartOffline(2);
  display().currentScreen = "LOBBY_SCREEN";
  carrom().bForceApplied = true;
  // A hundred steps are 2 s, twice the rest wait: only the menu screen can be holding the decision
  // back.
  Step(100);
  EXPECT_TRUE(carrom().bForceApplied);
  display().currentScreen = "GAME_SCREEN";
  EXPECT_TRUE(PlayToDecision(60));
}

TEST_F(Controller, ADecisionResetsStrikerAimAndCountsAndHandsTheComputerItsTurn) {
  StartOffline(2);
  FoulShot(SeatLane(0));
  ASSERT_TRUE(PlayToDecision());
  const Body& striker = *scene.board.striker;
  EXPECT_FALSE(striker.IsPotted());
  EXPECT_TRUE(striker.Visible());
  EXPECT_EQ(striker.Velocity(), FixVector3());
  EXPECT_TRUE(scene.striker->IsLineDrawingEnabled());
  EXPECT_TRUE(board().PottedDiscs().empty());
  EXPECT_EQ(carrom().PottedDiscsCount, 0);
  // The previous index keeps the seat that has just shot, 0, while the computer is given seat 1 as
  // the current one below.
  EXPECT_EQ(carrom().PrevTurnIndex(), 0);
  EXPECT_FALSE(carrom().isMyTurn);
  EXPECT_FALSE(display().sliderEnabled);
  EXPECT_FALSE(scene.arrow->Enabled());
  EXPECT_TRUE(carrom().isCountDownEnabled);
  ASSERT_EQ(opponent.turns.size(), 1u);
  EXPECT_EQ(opponent.turns[0].currentTurnIndex, 1);
}

// The same foul shot as in the test above with only the tutorial flag added. The turn still leaves
// this player, but nobody is asked to play it.
TEST_F(Controller, TheComputerIsNotStartedInTheTutorial) {
  StartOffline(2);
  carrom().IsTutorialMode = true;
  FoulShot(SeatLane(0));
  ASSERT_TRUE(PlayToDecision());
  EXPECT_FALSE(carrom().isMyTurn);
  EXPECT_TRUE(opponent.turns.empty());
}

TEST_F(Controller, ARemoteAimIsIgnoredWhileAShotRunsAndOnThisPlayersTurn) {
  StartOffline(2);
  Body& striker = *scene.board.striker;
  const FixVector3 home = striker.Position();
  // The height is taken from the striker's own position, so the aim moves it only across the
  // surface.
  const engine::Vec3 spot(3.41f, home.ToVector3().y, 1.0f);
  auto aim = [&] {
    scene.serverEvents->OnAimPositionUpdate.Raise(Raw(spot), Raw(engine::Vec3(0.0f, 0.0f, 0.75f)));
  };
  aim();  // this device's player's own turn
  EXPECT_EQ(striker.Position(), home);

  carrom().HandleOnTurnUpdate(Player(1).id);
  ASSERT_FALSE(carrom().isMyTurn);
  // The turn now belongs to the other player, so the running shot is the only thing left that can
  // block the aim.
  carrom().bForceApplied = true;
  aim();
  EXPECT_EQ(striker.Position(), home);

  carrom().bForceApplied = false;
  aim();
  EXPECT_EQ(striker.Position(), FixVector3(spot));
  // The second vector of the aim points along +z, which the arrow shows as 90 degrees. The angle
  // is computed from fixed-point input, hence the tolerance.
  EXPECT_NEAR(scene.arrow->Rotation(), 90.0f, 1e-3f);
}

struct LeaverCase {
  const char* name;
  int turnIndex;  // whose turn it is
  int leaver;     // turn position of the player who leaves
  int turnAfter;
  bool myTurnAfter;
  // Requests that this device must have sent by the end: one when the leaver held the turn, none
  // when he did not.
  int reports;
};

class FourPlayerLeaver : public Controller, public ::testing::WithParamInterface<LeaverCase> {};

TEST_P(FourPlayerLeaver, OnlyTheLeaversOwnTurnPasses) {
  const LeaverCase& c = GetParam();
  SCOPED_TRACE(c.name);
  StartOffline(4);
  // The room and the controller are both put on the same turn before the player leaves, because
  // the handler's result is checked in both.
  room().turnIndex = c.turnIndex;
  carrom().HandleOnTurnUpdate(Player(c.turnIndex).id);
  scene.serverEvents->On4PlayersOtherPlayerLeft.Raise(Player(c.leaver).id);
  EXPECT_EQ(room().turnIndex, c.turnAfter);
  EXPECT_EQ(carrom().isMyTurn, c.myTurnAfter);
  EXPECT_EQ(display().sliderEnabled, c.myTurnAfter);
  EXPECT_EQ(requests.sent, c.reports);
}

// This device's player sits at position 0. When 1 leaves in turn the next is 2, so the controls
// stay off; when 3 leaves the turn wraps to 0 and they come on. When 2 leaves during turn 0
// nothing changes.
INSTANTIATE_TEST_SUITE_P(Cases, FourPlayerLeaver,
                         ::testing::Values(LeaverCase{"out of turn", 0, 2, 0, true, 0},
                                           LeaverCase{"in turn", 1, 1, 2, false, 1},
                                           LeaverCase{"the last seat wraps", 3, 3, 0, true, 1}));

TEST_F(Controller, TheTurnTimerRunsOutOnlyOnline) {
  StartOffline(2);
  FakeView& view = views[0];
  // The view is attached only so that the timer can be read: fillAmount runs from 1 for a full
  // turn down to 0.
  carrom().Seats().PlayerInfo1.SetPlayerInfoView(&view);

  carrom().HandleOnTurnUpdate(Player(0).id);
  // Longer than a whole online turn, which the second half of the test shows to be 20 s, so a
  // limit applied offline would show here.
  Seconds(25.0f);  // offline: no limit
  EXPECT_TRUE(carrom().Seats().PlayerInfo1.IsEnabled());
  EXPECT_EQ(view.fillAmount, 1.0f);
  EXPECT_TRUE(display().sliderEnabled);

  root().SetIsOfflineGameMode(false);
  root().SetIsOfflineScreen(false);
  // The turn is given again after the switch to online so that the countdown starts from full. Ten
  // seconds then leave half of it, and 10.2 more go just past the end.
  carrom().HandleOnTurnUpdate(Player(0).id);
  Seconds(10.0f);
  EXPECT_NEAR(view.fillAmount, 0.5f, 0.01f);
  EXPECT_TRUE(display().sliderEnabled);
  Seconds(10.2f);
  EXPECT_LE(view.fillAmount, 0.0f);
  EXPECT_FALSE(display().sliderEnabled);
  EXPECT_FALSE(scene.arrow->Enabled());
  EXPECT_TRUE(carrom().isMyTurn);  // the turn passes only when the server says so

  // A strike stops the timer.
  carrom().HandleOnTurnUpdate(Player(0).id);
  PotShot(Free(DiscType::White), SeatLane(0));
  EXPECT_FALSE(carrom().isCountDownEnabled);
}

class RecordingCatalogue : public StrikerCatalogue {
 public:
  void ApplyStrikerID(std::optional<std::string> id) override {
    // A missing id is kept as an empty string, so each call leaves one entry and the order of
    // calls stays readable.
    applied.push_back(id.value_or(""));
  }
  // The completion callback is not called, so a caller that waits for it would not continue with
  // this catalogue.
  void Init(const std::string&, const std::string&, std::function<void()>) override {}
  std::vector<std::string> applied;
};

TEST_F(Controller, ATimerResetAppliesTheShootersStrikerAndTheNextStepStartsABotsTurn) {
  RecordingCatalogue catalogue;
  std::vector<PlayerInfoScript*> botTurns;
  carrom().refs.strikerCatalogue = &catalogue;
  carrom().refs.AIManagerSharp = [&](PlayerInfoScript& seat) { botTurns.push_back(&seat); };
  StartOffline(2);
  Player(1).SetBd(true);
  Player(1).SetStrikerId("s004");  // the seat mirrors the record on its update
  room().turnIndex = 1;
  carrom().HandleOnTurnUpdate(Player(1).id);
  // Only the last entry is checked, since starting the match may already have applied other
  // strikers.
  EXPECT_EQ(catalogue.applied.back(), "s004");
  // The turn update by itself must not start the bot; the step after it does, and five more steps
  // must not start it again.
  EXPECT_TRUE(botTurns.empty());
  Step();
  ASSERT_EQ(botTurns.size(), 1u);
  EXPECT_EQ(botTurns[0], &carrom().Seats().OpponentInfo1);
  Step(5);
  EXPECT_EQ(botTurns.size(), 1u);  // once per turn
  // The catalogue is a local of this test while the match belongs to the fixture and outlives it,
  // so the pointer is cleared before the catalogue is destroyed.
  carrom().refs.strikerCatalogue = nullptr;
}

TEST_F(Controller, TheGameStartShowsTheColourAndStartsTheTimerAfterFiveSeconds) {
  root().Offline2PlayersGame(false);
  EXPECT_EQ(display().currentScreen, "WAIT_SCREEN");
  Seconds(0.8f);
  EXPECT_EQ(display().currentScreen, "GAME_SCREEN");
  EXPECT_EQ(display().discPopupText, "Your Disc Is White");
  EXPECT_EQ(display().discPopupPicture, "WHITE_DISC");
  EXPECT_TRUE(display().discPopupVisible);
  EXPECT_TRUE(carrom().isMyTurn);
  EXPECT_TRUE(display().sliderEnabled);
  EXPECT_FALSE(carrom().isCountDownEnabled);
  // The match starts somewhere within the first 0.8 s, so five seconds after that falls between
  // 5.0 and 5.8 s. The checks stand on either side: at 4.9 s the timer is still off, at 5.9 s it
  // is on.
  Seconds(4.1f);
  EXPECT_FALSE(display().discPopupVisible);
  EXPECT_FALSE(carrom().isCountDownEnabled);
  Seconds(1.0f);
  EXPECT_TRUE(carrom().isCountDownEnabled);
}

TEST_F(Controller, AMatchThatOpensOnTheOpponentsTurnClearsTheTurnFlag) {
  StartOffline(2);
  // The flag has to be true beforehand, or the check after the event would pass without anything
  // being cleared.
  ASSERT_TRUE(carrom().isMyTurn);
  room().turnIndex = 1;
  server().OnGameStartEvent.Raise(room());
  EXPECT_FALSE(carrom().isMyTurn);
  EXPECT_FALSE(display().sliderEnabled);
  EXPECT_FALSE(scene.arrow->Enabled());
}

TEST_F(Controller, ARejoinPlacesTheListedBodiesAndTakesTheRoomsTurn) {
  StartOffline(2);
  Body& first = *board().Discs[0];
  Body& second = *board().Discs[1];
  Body& unlisted = *board().Discs[2];
  const FixVector3 unlistedStart = unlisted.OriginalPosition();
  const engine::Vec3 p0(1.0f, first.Position().ToVector3().y, -1.0f);
  // Only two of the bodies are listed. A rejoin accepts such a short list and leaves the others at
  // their starting places, whereas a sync places nothing unless the count matches.
  Positions positions{{Raw(p0), false}, {Raw(second.Position().ToVector3()), true}};
  room().turnIndex = 1;
  scene.serverEvents->OnGameRejoinedEvent.Raise(room(), positions);
  EXPECT_EQ(first.Position(), FixVector3(p0));
  EXPECT_TRUE(second.IsPotted());
  EXPECT_TRUE(second.Visible());  // visibility is left as it was
  EXPECT_EQ(unlisted.Position(), unlistedStart);
  EXPECT_FALSE(board().IsPaused());
  EXPECT_FALSE(carrom().isMyTurn);

  scene.serverEvents->OnGameRejoinedErrorEvent.Raise();
  EXPECT_EQ(display().currentScreen, "LOBBY_SCREEN");
}

// A device back in a new process has fresh rules: a cover that the other devices wait for
// is read from the rejoined board, or its next shot would be decided without it.
TEST_F(Controller, ARejoinTakesUpACoverThatThePocketedQueenWaitsFor) {
  const struct {
    const char* what;
    bool queenPotted;
    bool someoneHoldsIt;
    bool cover;
  } cases[] = {{"a pocketed queen that nobody holds", true, false, true},
               {"a covered queen", true, true, false},
               {"the queen on the board", false, false, false}};
  for (const auto& c : cases) {
    // Each case starts a new match. The first leaves bCoverTurn set and the next two expect it
    // clear, so a value carried over from one case to the next would fail.
    StartOffline(2);
    auto* rules =
        dynamic_cast<StandardCarromFormat*>(carrom().carromFormatManager().CurrentFormat());
    ASSERT_NE(rules, nullptr) << c.what;
    Positions positions = BoardPositions();
    // The case is written into entry 0, so this must be the queen's entry; with another order the
    // test would pocket an ordinary disc.
    ASSERT_EQ(board().Discs[0], board().QueenDisc) << "the queen is the first body";
    positions[0].isPotted = c.queenPotted;
    Player(1).SetIsQueenPotted(c.someoneHoldsIt);
    room().turnIndex = 1;
    scene.serverEvents->OnGameRejoinedEvent.Raise(room(), positions);
    EXPECT_EQ(rules->bCoverTurn, c.cover) << c.what;
  }
}

TEST_F(Controller, ASyncPlacesEveryBodyAndHidesThePocketedOnes) {
  StartOffline(2);
  Positions positions = BoardPositions();
  // The flag alone changes for body 1 and the position alone for body 0, so each effect of the
  // sync is seen on its own body.
  positions[1].isPotted = true;
  const engine::Vec3 moved(-1.5f, board().Discs[0]->Position().ToVector3().y, 0.5f);
  positions[0].Position = Raw(moved);

  scene.serverEvents->SyncDataEvent.Raise(positions, Player(1).id);
  EXPECT_EQ(board().Discs[0]->Position(), FixVector3(moved));
  EXPECT_TRUE(board().Discs[1]->IsPotted());
  EXPECT_FALSE(board().Discs[1]->Visible());
  EXPECT_FALSE(carrom().isMyTurn);
  EXPECT_TRUE(carrom().isCountDownEnabled);
}

// A list that does not match the board body for body cannot be placed in part, but the
// turn it carries still holds: dropping it would leave this device waiting on a turn
// that has passed.
TEST_F(Controller, ASyncWithTheWrongNumberOfBodiesStillGivesTheTurn) {
  StartOffline(2);
  Positions positions = BoardPositions();
  const engine::Vec3 moved(-1.5f, board().Discs[0]->Position().ToVector3().y, 0.5f);
  // The first entry is moved before the lists are copied, so placing even one body from a list of
  // the wrong length would be noticed.
  positions[0].Position = Raw(moved);
  Positions longList = positions;
  longList.push_back(positions.back());
  const Positions shortList(positions.begin(), positions.end() - 1);
  bool mine = true;
  for (const Positions& list : {shortList, longList, Positions{}}) {
    SCOPED_TRACE(list.size());
    // Cleared on each pass, so that finding it true again proves that this very sync restarted the
    // timer.
    carrom().isCountDownEnabled = false;
    // The turn goes to player 1, then 0, then 1. The match opens on player 0, so each list has to
    // change the flag and none can pass by leaving it alone.
    mine = !mine;
    scene.serverEvents->SyncDataEvent.Raise(list, mine ? Player(0).id : Player(1).id);
    EXPECT_NE(board().Discs[0]->Position(), FixVector3(moved));
    EXPECT_EQ(carrom().isMyTurn, mine);
    EXPECT_TRUE(carrom().isCountDownEnabled);
  }
}

TEST_F(Controller, AnotherDevicesShotIsPlayedOnTheMainBoard) {
  StartOffline(2);
  carrom().HandleOnTurnUpdate(Player(1).id);
  const engine::Vec3 start = SeatLane(180).start;
  scene.serverEvents->OnStrikeEvent.Raise(Raw(start), Raw(engine::Vec3(0.0f)),
                                          Raw(engine::Vec3(-0.6f, 0.0f, 0.0f)), BoardPositions());
  EXPECT_TRUE(carrom().bForceApplied);
  // The strike takes effect while the event is being raised: the striker already moves before any
  // step has run.
  EXPECT_NE(scene.board.striker->Velocity(), FixVector3());
  EXPECT_TRUE(PlayToDecision());
}

TEST_F(Controller, EachModeInstallsItsRulesAndOtherModesKeepThem) {
  CarromFormat* standard = carrom().carromFormatManager().CurrentFormat();
  ASSERT_NE(dynamic_cast<StandardCarromFormat*>(standard), nullptr);
  carrom().InstallRules("");
  EXPECT_EQ(carrom().carromFormatManager().CurrentFormat(), standard);
  carrom().InstallRules("SOMETHING_ELSE");
  EXPECT_EQ(carrom().carromFormatManager().CurrentFormat(), standard);
  carrom().InstallRules("ARCADE_MODE");
  EXPECT_NE(dynamic_cast<ArcadeCarromFormat*>(carrom().carromFormatManager().CurrentFormat()),
            nullptr);
  const CarromFormatManager* held = &carrom().carromFormatManager();
  // The mode is set on the root this time, with no direct call to InstallRules, to show that the
  // controller follows the change by itself.
  root().SetCurrentGameMode("STANDARD_MODE");
  EXPECT_NE(dynamic_cast<StandardCarromFormat*>(carrom().carromFormatManager().CurrentFormat()),
            nullptr);
  EXPECT_EQ(&carrom().carromFormatManager(), held);  // holders of the manager follow
}

TEST(TableFees, ByTableIndexAndNothingOutsideTheTable) {
  // The table index is static and shared by all tests in the process, so it is put back at the
  // end.
  const int saved = CarromManager::ROOM_CATEGORY;
  const std::pair<int, int> cases[] = {{0, 250},   {1, 500}, {2, 2500}, {3, 5000},
                                       {4, 25000}, {7, 0},   {-1, 0}};
  for (const auto& [table, coins] : cases) {
    CarromManager::ROOM_CATEGORY = table;
    EXPECT_EQ(CarromManager::GetCoinsByTableID(), coins) << "table " << table;
  }
  CarromManager::ROOM_CATEGORY = saved;
}

class SoundPool : public Controller {
 protected:
  SoundPool()
      : prefs(dir / "prefs.json"),
        credentials("test", dir / "credentials.json", nullptr),
        stats(prefs, credentials) {}
  // Members are built in this order and destroyed in reverse: the directory must exist before the
  // two stores that keep their files in it, and the stats need both stores.
  engine::testing::TempDir dir;
  engine::Prefs prefs;
  engine::CredentialStore credentials;
  profile::PlayerStats stats;
};

TEST_F(SoundPool, SourcesTakeTurnsAndSoundOffPlaysNothingAndKeepsTheIndex) {
  carrom().refs.stats = &stats;
  const engine::audio::AudioClipPtr clip = scene.sounds->TurnSound;
  ASSERT_NE(clip, nullptr);
  stats.SetIsSoundOn(true);
  std::vector<engine::audio::AudioSource*> used;
  // One play more than there are sources, so the last reuses the first. Only the first play asks
  // for a loop, which lets the loop check below tell the reuse from the first use.
  for (int i = 0; i <= MatchScene::kAudioSources; ++i)
    used.push_back(carrom().PlayAudio(clip, 0.5f, i == 0));
  ASSERT_NE(used[0], nullptr);
  EXPECT_EQ(used.front(), used.back());  // wrapped round the pool
  EXPECT_NE(used[0], used[1]);
  EXPECT_EQ(used[1]->volume(), 0.5f);
  EXPECT_TRUE(used[0]->isPlaying());
  EXPECT_FALSE(used.back()->loop());  // the last use set it
  // The index names the source for the next play: after a full round and one more it stands at 1,
  // and plays refused while the sound is off must not move it.
  EXPECT_EQ(carrom().currentAudioIndex, 1);

  stats.SetIsSoundOn(false);
  EXPECT_EQ(carrom().PlayAudio(clip, 1.0f, false), nullptr);
  EXPECT_EQ(scene.sounds->PlayWaitSound(), nullptr);
  EXPECT_EQ(carrom().currentAudioIndex, 1);
}

}  // namespace
}  // namespace match::testing
