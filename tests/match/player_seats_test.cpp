/*
 * Seats the players of an offline room and checks which player record each seat holds. A test
 * makes the room on the server first and then calls Assign, which binds the records; lookups by
 * turn position and by player id are compared with the server's own current, partner and opponent
 * records. The mode name counts as well as the room size, since arcade seats two players whatever
 * the room holds.
 */
#include <gtest/gtest.h>

#include <array>

#include "match/player_info_script.h"
#include "match/seat_test_support.h"
#include "online/room_test_support.h"

namespace match {
namespace {

// The seats bound to the offline rooms, which carry every shape of players list: two
// players, and four with this client's id empty.
class PlayerSeatsTest : public online::testing::RoomSceneTest {
 protected:
  // The host needs the offline flag too: without it the seats would not take their angle from the
  // records.
  PlayerSeatsTest() : seats(&host) {
    mode.offlineGame = true;
    mode.offlineScreen = true;
    host.offline = true;
  }

  testing::FakeHost host;
  PlayerSeats seats;

  void Assign(const std::string& gameMode, const PlayerSeats::WaitingPictures& pictures = {}) {
    // Copied before seating because a seat's score depends on the player count the host reports.
    host.players = server->Room().userCount();
    seats.AssignSeats(*server, gameMode, pictures);
  }
};

TEST_F(PlayerSeatsTest, TwoPlayersSeatThisPlayerAndTheOpponent) {
  server->OfflineRoom2Players();
  Assign("STANDARD_MODE");

  EXPECT_EQ(seats.PlayerInfo1.PlayerDataObject(), server->CurrentPlayer());
  EXPECT_EQ(seats.PlayerInfo1.PlayerID, "Player");
  EXPECT_EQ(seats.OpponentInfo1.PlayerDataObject(), server->OpponentPlayer());
  EXPECT_EQ(seats.OpponentInfo1.PlayerID, "_player1");
  // Taken from the opponent's record, as the host is offline; an online seat would keep 0.
  EXPECT_EQ(seats.OpponentInfo1.Angle(), 180);
  EXPECT_EQ(seats.PlayerInfo2.PlayerDataObject(), nullptr);
  EXPECT_EQ(seats.PlayerInfoDictionary().size(), 2u);

  const auto& turns = server->Room().turnIndices;
  EXPECT_EQ(seats.TurnPlayerInfo(turns, 0), &seats.PlayerInfo1);
  EXPECT_EQ(seats.TurnPlayerInfo(turns, 1), &seats.OpponentInfo1);
  // The order has two entries, so position 2 is one past its end. Positions out of range and ids
  // without a seat give null.
  EXPECT_EQ(seats.TurnPlayerInfo(turns, 2), nullptr);
  EXPECT_EQ(seats.TurnPlayerInfo(turns, -1), nullptr);
  EXPECT_EQ(seats.TurnPlayerInfo({"nobody"}, 0), nullptr);
  EXPECT_EQ(seats.SeatRecord("_player1"), server->OpponentPlayer());
  EXPECT_EQ(seats.SeatRecord("nobody"), nullptr);
}

TEST_F(PlayerSeatsTest, FourPlayersSeatPartnersAndLoadTheWaitingPictures) {
  world.engine.Frame(0.0);  // offline, this client's record is made at start
  server->OfflineRoom4Players();
  // Filled with a marker so that the final comparison fails if the callback is never run.
  std::array<std::string, 4> pictures{"x", "x", "x", "x"};
  Assign("STANDARD_MODE", [&](const auto& ids) { pictures = ids; });

  const auto& opponents = server->OpponentPlayersList();
  EXPECT_EQ(seats.PlayerInfo1.PlayerDataObject(), server->CurrentPlayer());
  EXPECT_EQ(seats.PlayerInfo2.PlayerDataObject(), server->PartnerPlayer());
  EXPECT_EQ(seats.OpponentInfo1.PlayerDataObject(), opponents[0]);
  EXPECT_EQ(seats.OpponentInfo2.PlayerDataObject(), opponents[1]);
  EXPECT_EQ(seats.PlayerInfo1.PlayerID, "");  // ids are set in two-player matches only
  EXPECT_EQ(pictures, (std::array<std::string, 4>{"", "", "", ""}));

  // Every turn of the order, this client's empty id included, finds its seat.
  const auto& turns = server->Room().turnIndices;
  // The sides alternate round the table: this player, first opponent, partner, second opponent.
  const std::array<PlayerInfoScript*, 4> expected{&seats.PlayerInfo1, &seats.OpponentInfo1,
                                                  &seats.PlayerInfo2, &seats.OpponentInfo2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(seats.TurnPlayerInfo(turns, i), expected[i]) << i;
  EXPECT_EQ(seats.PlayersInfoList()[1], &seats.OpponentInfo1);
}

TEST_F(PlayerSeatsTest, ArcadeSeatsTwoEvenInAFourPlayerRoomAndEachUpdateStartsAfresh) {
  world.engine.Frame(0.0);
  server->OfflineRoom4Players();
  Assign("STANDARD_MODE");
  ASSERT_EQ(seats.PlayerInfoDictionary().size(), 4u);

  // The same seats are assigned again, so the dictionary must shrink from four entries to two, and
  // an id seated only by the first call must no longer be found.
  Assign("ARCADE_MODE");
  EXPECT_EQ(seats.PlayerInfoDictionary().size(), 2u);
  EXPECT_EQ(seats.OpponentInfo1.PlayerID, "_player1");
  EXPECT_EQ(seats.SeatRecord("_player2"), nullptr);
}

}  // namespace
}  // namespace match
