/*
 * Binds a seat to player records built by hand and checks what comes out at its getters, its
 * events, its view and its host. The fake host supplies the conditions the seat reads (player
 * count, offline flag, mode, screen, local seat) and records what the seat asks of it, such as bot
 * turns and board rotations. A test therefore sets the host's fields first and acts on the seat
 * afterwards.
 */
#include "match/player_info_script.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "match/seat_test_support.h"
#include "online/player_object.h"

namespace match {
namespace {

using testing::FakeHost;
using testing::FakeView;
using DiscKind = PlayerInfoScript::DiscKind;

// A quaternion and its negative are the same rotation, so the absolute dot product is compared.
// For unit quaternions it is 1 on a match, and 0.9999 leaves room for rounding.
bool SameRotation(engine::Quaternion a, engine::Quaternion b) {
  return std::abs(glm::dot(a, b)) > 0.9999f;
}

// The score fields are 7 and 3, so a seat total of 10 means the extra score was added and 7 means
// it was not.
std::shared_ptr<online::PlayerObject> Record(const std::string& id, const std::string& name,
                                             const std::string& fbId) {
  auto r = std::make_shared<online::PlayerObject>(id, name, fbId, 0);
  r->SetFBName("fb " + name);
  r->SetScore(7);
  r->SetExtraScore(3);
  r->SetStrikerId("s004");
  r->SetIsQueenPotted(true);
  r->SetMultiplier(2);
  r->SetBd(true);
  r->SetAngle(180);
  return r;
}

class SeatTest : public ::testing::Test {
 protected:
  SeatTest() : seat(&host) { seat.SetPlayerInfoView(&view); }

  FakeHost host;
  FakeView view;
  // Declared last so that it is destroyed first: the seat holds pointers to the host and the view,
  // and clears the view's back pointer when it ends.
  PlayerInfoScript seat;
};

TEST_F(SeatTest, MirrorPassCopiesTheRecordToTheSeatAndItsView) {
  int dataUpdates = 0;
  std::vector<int> scores;
  auto d = seat.OnDataUpdateEvent.Subscribe([&] { ++dataUpdates; });
  auto s = seat.OnScoreUpdateEvent.Subscribe([&](int v) { scores.push_back(v); });

  seat.SetPlayerDataObject(Record("p1", "Asha", "fb-1"));
  EXPECT_EQ(seat.Score(), 10);  // two players: score + extra score
  EXPECT_EQ(view.score, "10");
  // Record() sets no disc kind, so Black is what an untouched record gives the seat.
  EXPECT_EQ(seat.discType(), DiscKind::Black);
  EXPECT_EQ(view.discType, DiscKind::Black);
  EXPECT_EQ(view.pictures, (std::vector<std::string>{"fb-1"}));
  EXPECT_EQ(view.strikerId, "s004");
  EXPECT_TRUE(view.showQueen);
  EXPECT_EQ(view.multiplier, "2");
  EXPECT_TRUE(seat.BD);
  EXPECT_EQ(view.playerName, "fb Asha");  // with a social id, the social name
  EXPECT_EQ(seat.Angle(), 0);             // online, the record's angle is not taken
  // One assignment raises each event once, and the score event carries the finished total, not 7
  // first and 10 after.
  EXPECT_EQ(dataUpdates, 1);
  EXPECT_EQ(scores, (std::vector<int>{10}));
  EXPECT_EQ(view.shown, 1);
  EXPECT_EQ(view.playerInfo, &seat);
}

TEST_F(SeatTest, ScoreAddsTheExtraScoreOnlyWithTwoPlayersAndNameFallsBackForGuests) {
  struct Case {
    int players;
    std::string fbId;
    int score;
    std::string name;
  };
  for (const Case& c :
       {Case{2, "", 10, "Asha"}, Case{4, "", 7, "Asha"}, Case{4, "fb", 7, "fb Asha"}}) {
    PlayerInfoScript fresh(&host);
    // Set before the record is bound, so that the mirror pass already works with this case's
    // player count.
    host.players = c.players;
    fresh.SetPlayerDataObject(Record("p1", "Asha", c.fbId));
    EXPECT_EQ(fresh.Score(), c.score) << c.players;
    EXPECT_EQ(fresh.PlayerName(), c.name) << c.fbId;
  }
}

TEST_F(SeatTest, OfflineSeatsTakeTheirAngleFromTheRecord) {
  host.offline = true;
  seat.SetPlayerDataObject(Record("p1", "Asha", ""));
  EXPECT_EQ(seat.Angle(), 180);
}

TEST_F(SeatTest, SeatFollowsOnlyItsCurrentRecord) {
  auto first = Record("p1", "Asha", "");
  auto second = Record("p2", "Ravi", "");
  seat.SetPlayerDataObject(first);
  // A bound record stays live: the change arrives without another SetPlayerDataObject, as 20 + 3 =
  // 23.
  first->SetScore(20);
  EXPECT_EQ(seat.Score(), 23);

  seat.SetPlayerDataObject(second);
  first->SetScore(40);  // the old record no longer reaches the seat
  EXPECT_EQ(seat.Score(), 10);
  EXPECT_EQ(seat.PlayerName(), "Ravi");
  second->SetScore(1);
  EXPECT_EQ(view.score, "4");
}

TEST_F(SeatTest, BotTurnStartsOnlyWhenTheSeatBecomesEnabled) {
  seat.BD = true;
  seat.SetIsEnabled(true);
  // Enabling an enabled seat is no change, so only one bot turn is recorded; the seat must be
  // disabled in between to start a second.
  seat.SetIsEnabled(true);
  EXPECT_EQ(host.botTurns, (std::vector<PlayerInfoScript*>{&seat}));
  EXPECT_TRUE(view.showTimer);
  seat.SetIsEnabled(false);
  EXPECT_FALSE(view.showTimer);
  seat.SetIsEnabled(true);
  EXPECT_EQ(host.botTurns.size(), 2u);

  PlayerInfoScript human(&host);
  human.SetIsEnabled(true);
  EXPECT_EQ(host.botTurns.size(), 2u);
}

TEST_F(SeatTest, AngleReadsZeroInArcadeAndOutsideTheMatchScreens) {
  // Stored once. The cases change only the host's mode and screen, so it is the getter that
  // chooses between 270 and 0.
  seat.SetAngle(270);
  struct Case {
    std::string mode;
    std::string screen;
    int angle;
  };
  for (const Case& c :
       {Case{"STANDARD_MODE", "GAME_SCREEN", 270}, Case{"STANDARD_MODE", "WAIT_SCREEN", 270},
        Case{"STANDARD_MODE", "LOBBY_SCREEN", 0}, Case{"ARCADE_MODE", "GAME_SCREEN", 0}}) {
    host.gameMode = c.mode;
    host.screen = c.screen;
    EXPECT_EQ(seat.Angle(), c.angle) << c.mode << " " << c.screen;
  }
}

TEST_F(SeatTest, SettingTheAngleTurnsTheBoardViewAndStrikerToTheLocalSeat) {
  // The authored board: seat 0 plays from -x, seat 90 from -z; the view and the striker
  // turn by 90 - angle.
  seat.SetAngle(180);
  ASSERT_EQ(host.boardView.size(), 1u);
  // 90 - 180 = -90, the same turn as 270 about y. The view also keeps its 90 degree tilt about x,
  // which the striker does not have.
  EXPECT_TRUE(SameRotation(host.boardView[0], engine::quaternion::Euler(90.0f, 270.0f, 0.0f)));
  EXPECT_TRUE(SameRotation(host.striker[0], engine::quaternion::Euler(0.0f, 270.0f, 0.0f)));
  EXPECT_EQ(host.gameScreenShown, 1);

  // Once this device's player has a seat, every seat's angle turns the view to his.
  PlayerInfoScript local(&host);
  local.SetAngle(90);
  host.localSeat = &local;
  // By its own angle this seat would give 90 - 270 = -180; the expected 0 comes from the local
  // seat, 90 - 90.
  seat.SetAngle(270);
  EXPECT_EQ(seat.Angle(), 270);
  EXPECT_TRUE(SameRotation(host.boardView.back(), engine::quaternion::Euler(90.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(SameRotation(host.striker.back(), engine::quaternion::Euler(0.0f, 0.0f, 0.0f)));

  // In arcade mode the turn is 90 where the rule above would give 90 - 90 = 0.
  host.gameMode = "ARCADE_MODE";
  seat.SetAngle(90);
  EXPECT_TRUE(SameRotation(host.boardView.back(), engine::quaternion::Euler(90.0f, 90.0f, 0.0f)));
  EXPECT_TRUE(SameRotation(host.striker.back(), engine::quaternion::Euler(0.0f, 90.0f, 0.0f)));
}

TEST_F(SeatTest, PictureChangesOnlyWithTheSocialId) {
  seat.SetFBId("a");
  seat.SetFBId("a");
  seat.SetFBId("");
  EXPECT_EQ(view.pictures, (std::vector<std::string>{"a", "default"}));
}

TEST_F(SeatTest, ViewsAreLetGoWhenReplacedDroppedOrTheSeatEnds) {
  FakeView other;
  seat.SetPlayerInfoView(&other);
  EXPECT_EQ(view.playerInfo, nullptr);
  EXPECT_EQ(other.playerInfo, &seat);
  seat.SetPlayerInfoView(nullptr);
  EXPECT_EQ(other.playerInfo, nullptr);
  seat.SetScore(5);  // no view: nothing to update, nothing breaks
  seat.LeftAndWin();
  EXPECT_EQ(other.score, "");

  {
    PlayerInfoScript shortLived(&host);
    shortLived.SetPlayerInfoView(&other);
    shortLived.LeftAndWin();
    EXPECT_EQ(other.leftAndWin, 1);
  }
  EXPECT_EQ(other.playerInfo, nullptr);
}

}  // namespace
}  // namespace match
