// The arcade rules: the run and its multiplier, scores, popups and status messages on
// this device's board and on the opponent's, and the refill of a cleared board.
#include "match/arcade_carrom_format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "match/player_info_script.h"
#include "match/rule_factory.h"
#include "online/player_object.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"

namespace match::testing {
namespace {

using physics::DiscType;
using Body = physics::DiscPhysicsObjectScript;

// One recorded call to AddPointsTextPopup. The board is not stored because the context keeps a
// list per board, and the trailing float is dropped, so no test depends on it. The defaulted
// comparison lets a whole list be checked with one EXPECT_EQ, order included.
struct Popup {
  std::string text;
  int bg;
  bool multiplier, reset;
  bool operator==(const Popup&) const = default;
};

// Answers the rules' questions from plain fields and records each ring, popup and message they ask
// for. Both board pointers start null, and both seats and records need their ids set before a
// lookup can match.
class FakeArcadeContext : public ArcadeRulesContext {
 public:
  physics::CollisionScript* CollisionsController() const override { return main; }
  physics::CollisionScript* OpponentCollisionController() const override { return opponent; }
  PlayerInfoScript& ArcadeSeat(bool mainBoard) override { return mainBoard ? self : other; }
  // The id links a seat to its record: the seat's PlayerID is compared here, while the record's
  // own id is not looked at. An id of neither seat yields null.
  std::shared_ptr<online::PlayerObject> RoomRecord(const std::string& id) const override {
    if (id == self.PlayerID) return selfRecord;
    if (id == other.PlayerID) return otherRecord;
    return nullptr;
  }
  void AddArcadeWave(Body&, physics::CollisionScript& board) override { waves.push_back(&board); }
  // The board is recognised by its address. Anything other than `main` lands in opponentPopups, so
  // an empty mainPopups shows that nothing was drawn over this device's board.
  void AddPointsTextPopup(Body&, const std::string& text, physics::CollisionScript& board, int bg,
                          bool multiplier, bool reset, float) override {
    (&board == main ? mainPopups : opponentPopups).push_back({text, bg, multiplier, reset});
  }
  void SetArcadeStatusMessage(const std::string& message, int, bool) override {
    messages.push_back(message);
  }

  physics::CollisionScript* main = nullptr;
  physics::CollisionScript* opponent = nullptr;
  PlayerInfoScript self, other;
  std::shared_ptr<online::PlayerObject> selfRecord = std::make_shared<online::PlayerObject>();
  std::shared_ptr<online::PlayerObject> otherRecord = std::make_shared<online::PlayerObject>();
  std::vector<physics::CollisionScript*> waves;
  std::vector<Popup> mainPopups, opponentPopups;
  std::vector<std::string> messages;
};

// Two real boards with synchronous physics and a format working on the recording context. The
// tests run no physics step of their own: they set the potted flags by hand and call the format as
// a shot would, so the order of pockets is exact.
class ArcadeRules : public ::testing::Test {
 protected:
  void SetUp() override {
    const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
    ASSERT_TRUE(read.board) << read.error;
    mainBoard = physics::BuildBoardScene(*read.board, {}, physics::ThreadMode::Synchronous);
    opponentBoard = physics::BuildBoardScene(*read.board, {}, physics::ThreadMode::Synchronous,
                                             "OpponentBoard");
    // The format gets only the context, so boards, seats and records are all wired up before it is
    // created. The ids must agree in pairs, "me" with "me" and "them" with "them", for seat and
    // record scores to be compared later.
    context.main = mainBoard.world;
    context.opponent = opponentBoard.world;
    context.self.PlayerID = "me";
    context.selfRecord->id = "me";
    context.other.PlayerID = "them";
    context.otherRecord->id = "them";
    engine.Frame(0.0);
    format = std::make_unique<ArcadeCarromFormat>(context);
  }

  /// The first body of `kind` on `board` that is not pocketed (the striker for Striker).
  Body& Free(const physics::BoardScene& board, DiscType kind) const {
    // The striker is returned even if it is potted, whereas a disc must still be standing. When
    // none of the kind is left the test fails, and the striker is returned only because a
    // reference has to refer to something.
    if (kind == DiscType::Striker) return *board.striker;
    for (Body* d : board.world->Discs)
      if (d->Type == kind && !d->IsPotted()) return *d;
    ADD_FAILURE() << "no free body of kind " << static_cast<int>(kind);
    return *board.striker;
  }
  /// One shot on `board` pocketing `kinds` in order, then decided.
  void Shot(const physics::BoardScene& board, const std::vector<DiscType>& kinds) {
    std::vector<Body*> potted;
    for (DiscType kind : kinds) {
      Body& body = Free(board, kind);
      // The flag goes up before OnPotted, as the body is already down when the rules hear of it.
      // It also makes the next Free() pass over this body, so {White, Black, White} takes two
      // different white discs.
      body.SetIsPotted(true);
      format->OnPotted(body, true, *board.world);
      potted.push_back(&body);
    }
    // An empty `kinds` reaches this point with nothing potted, which is how a test plays a miss.
    // The flag is passed by reference, so the check after the call sees whatever the rules wrote
    // to it.
    bool isMyTurn = true;
    format->CheckForTurn(potted, isMyTurn, *board.world);
    EXPECT_TRUE(isMyTurn) << "the arcade rules never take the controls away";
    // The striker is stood up again here, so a following shot starts with it on the board.
    board.striker->SetIsPotted(false);
  }
  /// A new match on untouched boards.
  void Fresh() {
    // The format is built anew because the run and multiplier live in it, and clearing the scores
    // alone would let one case's run leak into the next. Rings, the opponent's popups and the
    // opponent's record are left as they are, so cases that call this compare only this device's
    // side.
    mainBoard.world->Reset();
    opponentBoard.world->Reset();
    for (PlayerInfoScript* seat : {&context.self, &context.other}) seat->SetScore(0);
    context.selfRecord->SetScore(0);
    context.selfRecord->SetMultiplier(0);
    context.mainPopups.clear();
    context.messages.clear();
    format = std::make_unique<ArcadeCarromFormat>(context);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Popup& p : context.mainPopups) texts.push_back(p.text);
    return texts;
  }

  // Members are destroyed in reverse order: the format goes before the context it was built on,
  // then the boards, and the engine last. Keep that order when adding members.
  engine::Engine engine;
  physics::BoardScene mainBoard, opponentBoard;
  FakeArcadeContext context;
  std::unique_ptr<ArcadeCarromFormat> format;
};

TEST_F(ArcadeRules, TheFactoryMakesTheArcadeFormatUnderBothNames) {
  for (std::string_view name : {RuleFactory::ARCADE_CARROM, RuleFactory::QUICK_CARROM}) {
    // InitiateFormat is handed a single object, so this one implements both context interfaces.
    // The one CollisionsController override serves both bases. No shot is played here, so `main`
    // stays null and the remaining members can do nothing.
    struct Both : FakeArcadeContext, RulesContext {
      online::ServerManager* Server() const override { return nullptr; }
      physics::CollisionScript* CollisionsController() const override { return main; }
      Body* QueenDisc() const override { return nullptr; }
      void PutTheDiscBack(Body&) override {}
      void AddWave(Body&, physics::CollisionScript&, bool, float) override {}
      std::optional<TurnSeat> TurnPlayerInfo() const override { return std::nullopt; }
      void ShowError(std::string_view) override {}
      void ShowNotice(const std::string&) override {}
      void SetQueenBlinking(const std::string&, bool) override {}
      void AnimateQueen(const std::string&) override {}
      void ShowResults(bool) override {}
    } both;
    const std::unique_ptr<CarromFormat> made = RuleFactory::InitiateFormat(name, both);
    // A null result and a format of another class both make the cast null, so one assertion covers
    // both.
    ASSERT_NE(dynamic_cast<ArcadeCarromFormat*>(made.get()), nullptr) << name;
    EXPECT_FALSE(made->IsOffline());
    EXPECT_TRUE(made->IsSplitScreen());
    // The computer may aim at every disc that scores: an unattended device plays arcade.
    ASSERT_NE(made->AIRule(), nullptr);
    EXPECT_EQ(made->AIRule()->GetEligibleDiscsType(),
              (std::vector<physics::DiscType>{physics::DiscType::White, physics::DiscType::Black,
                                              physics::DiscType::Queen}));
  }
}

TEST_F(ArcadeRules, ARunOfPocketsRaisesTheMultiplierAndScoresWithIt) {
  struct Case {
    const char* name;
    // Outer list: shots in order; inner list: what each shot pockets, in order. An empty inner
    // list is a miss.
    std::vector<std::vector<DiscType>> shots;
    std::vector<std::string> popups;
    int score, multiplier;
    std::vector<std::string> messages;
  };
  const DiscType W = DiscType::White, B = DiscType::Black, Q = DiscType::Queen,
                 S = DiscType::Striker;
  // The popup shows the place in the run, not the points. White, black, white gives "+1" and "+2"
  // for one point each; the third pocket raises the multiplier to 2 first and then scores 1 x 2,
  // so the total is 4. The count then starts over while the multiplier stays, so three more
  // pockets score 2 + 2 + 3 and reach x3. A queen is worth 2 times the multiplier, hence 6 at x3.
  // The striker or a miss puts the multiplier back to 1 but takes no points away.
  const std::vector<Case> cases = {
      {"three pockets in one shot",
       {{W, B, W}},
       {"+1", "+2", "X 2"},
       4,
       2,
       {"Consecutive Shots", "3 Consecutive Shots", "Multiplier +1", "Multipler X 2"}},
      {"a run over shots that each pocket something",
       {{W}, {B}, {W}},
       {"+1", "+2", "X 2"},
       4,
       2,
       {"Consecutive Shots", "3 Consecutive Shots", "Multiplier +1", "Multipler X 2"}},
      {"six in a row reach x3 and the queen then scores six",
       {{W, B, W, B, W, B}, {Q}},
       {"+1", "+2", "X 2", "+1", "+2", "X 3", "+1"},
       1 + 1 + 2 + 2 + 2 + 3 + 6,
       3,
       {"Consecutive Shots", "3 Consecutive Shots", "Multiplier +1", "Multipler X 2",
        "3 Consecutive Shots", "Multiplier +1", "Multipler X 3"}},
      {"the striker in a run resets it and the run restarts",
       {{W, B, W, S, B}},
       {"+1", "+2", "X 2", "X 1", "+1"},
       1 + 1 + 2 + 1,
       1,
       {"Consecutive Shots", "3 Consecutive Shots", "Multiplier +1", "Multipler X 2",
        "Striker Potted", "Multiplier Reset"}},
      {"a miss after a run resets with messages",
       {{W, B, W}, {}, {B}},
       {"+1", "+2", "X 2", "+1"},
       4 + 1,
       1,
       {"Consecutive Shots", "3 Consecutive Shots", "Multiplier +1", "Multipler X 2",
        "No Disk Potted", "Multiplier Reset"}},
      {"a miss with nothing running says nothing", {{}, {}}, {}, 0, 1, {}},
      {"a single pocket and a miss",
       {{W}, {}},
       {"+1"},
       1,
       1,
       {"No Disk Potted", "Multiplier Reset"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (const auto& shot : c.shots) Shot(mainBoard, shot);
    EXPECT_EQ(Texts(), c.popups);
    EXPECT_EQ(context.self.Score(), c.score);
    // The seat and the room record must hold the same score, since the rules write to both.
    EXPECT_EQ(context.selfRecord->Score(), c.score);
    EXPECT_EQ(format->currentPlayer.GetMultiplier(), c.multiplier);
    EXPECT_EQ(context.messages, c.messages);
  }
}

TEST_F(ArcadeRules, PopupsCarryTheirBackgroundsAndBadges) {
  Shot(mainBoard, {DiscType::White, DiscType::Black, DiscType::White, DiscType::Striker});
  // One shot that passes through each kind of popup: first pocket, second pocket, raised
  // multiplier and reset. The badge flags are exclusive, and the reset shares background 1 with
  // "+2", so only its flag tells them apart.
  const std::vector<Popup> expected = {{"+1", 0, false, false},
                                       {"+2", 1, false, false},
                                       {"X 2", 2, true, false},
                                       {"X 1", 1, false, true}};
  EXPECT_EQ(context.mainPopups, expected);
  EXPECT_EQ(context.waves.size(), 4u);  // every pocketed body gets the arcade ring
  EXPECT_EQ(format->currentPlayer.previousDiscType, DiscType::Striker);
}

TEST_F(ArcadeRules, OpponentShotsScoreTheOpponentAndShowNoMessagesHere) {
  // Set to a known value first, so that the opponent's run, which reaches x2 below, would show if
  // it were written to the wrong record.
  context.selfRecord->SetMultiplier(1);
  Shot(opponentBoard, {DiscType::White, DiscType::Black, DiscType::Queen});
  // A miss after a run: on this device's board it would send "No Disk Potted" and "Multiplier
  // Reset", here it must stay silent.
  Shot(opponentBoard, {});
  // White and black score 1 each; the queen is the third pocket in a row, so the multiplier is 2
  // before her 2 points count, which makes 6.
  EXPECT_EQ(context.other.Score(), 1 + 1 + 2 * 2);
  EXPECT_EQ(context.otherRecord->Score(), 6);
  EXPECT_EQ(context.self.Score(), 0);
  EXPECT_EQ(context.selfRecord->Multiplier(), 1);
  EXPECT_TRUE(context.messages.empty());
  EXPECT_TRUE(context.mainPopups.empty());
  EXPECT_EQ(context.opponentPopups.size(), 3u);  // drawn over the opponent's board
  EXPECT_EQ(format->currentPlayer.consecutiveCount, 0);

  // A board that belongs to neither player changes nothing.
  bool isMyTurn = true;
  const physics::BoardScene& stray = mainBoard;
  // With `main` null, the stray board's address matches neither board the context knows. A new
  // format is used so that no earlier run plays a part.
  context.main = nullptr;
  ArcadeCarromFormat alone(context);
  alone.OnPotted(Free(stray, DiscType::White), true, *stray.world);
  alone.CheckForTurn({}, isMyTurn, *stray.world);
  EXPECT_EQ(context.self.Score(), 0);
}

TEST_F(ArcadeRules, AClearedBoardRefillsWhateverTheStrikerAndJammersDo) {
  // Lists the kind of each body that has to go down for a refill. Shot() picks bodies by kind, so
  // pocketing all entries but the last leaves exactly one body standing, and it is of kind `last`.
  std::vector<DiscType> all;
  for (Body* d : mainBoard.world->Discs)
    if (d->Type != DiscType::Striker && d->Type != DiscType::Jammer) all.push_back(d->Type);
  ASSERT_FALSE(all.empty());
  const DiscType last = all.back();
  all.pop_back();
  Shot(mainBoard, all);
  int standing = 0;
  for (Body* d : mainBoard.world->Discs) {
    if (d->Type != DiscType::Striker && d->Type != DiscType::Jammer && !d->IsPotted()) ++standing;
  }
  EXPECT_EQ(standing, 1) << "one body left: no refill yet";

  // The last body goes down with the striker; the jammers stand unpotted all along.
  Shot(mainBoard, {last, DiscType::Striker});
  for (Body* d : mainBoard.world->Discs) EXPECT_FALSE(d->IsPotted());
  // On a full board there is nothing to refill, so the call reports false.
  EXPECT_FALSE(ArcadeFormatPlayer::ResetIfAllPotted(*mainBoard.world));
}

}  // namespace
}  // namespace match::testing
