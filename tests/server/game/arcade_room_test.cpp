// An arcade room: both players strike and aim whenever they like, each strike going to
// the other player only; the value checks still hold, and only a room with a bot takes
// strikes for one.
#include <gtest/gtest.h>

#include "online/crypto/crypto_utility.h"
#include "server/game/room.h"
#include "server/game/value_checks.h"

namespace server::game {
namespace {

using nlohmann::json;
using online::CoreUtils::Utilities::CryptoUtility;

// Drives a Room directly, without a network: the tests pass requests to Room::Request and read the
// returned Handled, which carries either a refusal or the messages to send and their receivers.
// The helpers build seats, valid strike and aim data and a room of game mode 1, and the refusal
// cases then spoil one thing at a time. Lengths are table units times kRawUnit.
constexpr double kUnit = kRawUnit;

Seat Human(socketio::ConnectionId connection, const std::string& id) {
  Seat seat;
  seat.connection = connection;
  seat.id = id;
  // Key and token are derived from the id, so "p1" gets "key-p1" and "token-p1" and no two seats
  // share one.
  seat.handshakeKey = "key-" + id;
  seat.token = "token-" + id;
  return seat;
}

json Vector(double x, double y, double z) {
  return {{"x", x}, {"y", y}, {"z", z}};
}

// Twenty discs lie in a row 0.1 unit apart, from x = 0 to x = 1.9. The default force of 5 units is
// one the value checks accept.
json StrikeData(bool isBD = false, double force = 5.0) {
  json discs = json::array();
  for (int i = 0; i < 20; ++i)
    discs.push_back({{"position", Vector(0.1 * kUnit * i, 0, 0)}, {"isPotted", false}});
  return {{"strikerPosition", Vector(-2.5 * kUnit, 0, 0.5 * kUnit)},
          {"collisionPoint", Vector(-2.4 * kUnit, 0, 0.5 * kUnit)},
          {"force", Vector(force * kUnit, 0, 0)},
          {"isBD", isBD},
          {"data", discs}};
}

json AimData(bool isBD = false) {
  return {
      {"position", Vector(-2.5 * kUnit, 0, 0)}, {"direction", Vector(kUnit, 0, 0)}, {"isBD", isBD}};
}

std::unique_ptr<Room> ArcadeRoom(std::vector<Seat> seats) {
  MatchKey match;
  match.players = static_cast<int>(seats.size());
  match.gameMode = 1;
  return std::make_unique<Room>("room1", "RoomKey123", match, std::move(seats));
}

TEST(ArcadeRoom, BothPlayersStrikeAndAimAtAnyTimeEachToTheOtherOnly) {
  auto room = ArcadeRoom({Human(1, "p1"), Human(2, "p2")});
  for (int round = 0; round < 2; ++round) {
    // Connection 2 acts twice in a row, and so does 1 across the two rounds, so a room that kept
    // turns would refuse part of this.
    for (socketio::ConnectionId from : {1u, 2u, 2u, 1u}) {
      SCOPED_TRACE(::testing::Message() << "from " << from);
      Handled strike = room->Request(from, "Strike", StrikeData());
      ASSERT_FALSE(strike.Refused()) << strike.refusal;
      ASSERT_EQ(strike.out.size(), 1u);
      EXPECT_EQ(strike.out[0].to, from == 1 ? 2u : 1u);
      // The strike leaves the room sealed with the room key, which both players hold.
      auto plain =
          CryptoUtility::Decrypt(strike.out[0].data["data"].get<std::string>(), room->Key());
      ASSERT_TRUE(plain.ok());
      EXPECT_EQ(json::parse(plain.value)["command"], "OnStrike");
      Handled aim = room->Request(from, "UpdateAimPosition", AimData());
      ASSERT_FALSE(aim.Refused()) << aim.refusal;
      EXPECT_EQ(aim.out.size(), 1u);
    }
  }
}

TEST(ArcadeRoom, ValuesAreStillCheckedAndBotStrikesNeedABot) {
  auto room = ArcadeRoom({Human(1, "p1"), Human(2, "p2")});
  EXPECT_TRUE(room->Request(1, "Strike", StrikeData(false, 1e9)).Refused());
  json noBool = StrikeData();
  // A strike that lacks isBD is refused; the field has no default.
  noBool.erase("isBD");
  EXPECT_TRUE(room->Request(1, "Strike", noBool).Refused());
  EXPECT_TRUE(room->Request(1, "Strike", StrikeData(true)).Refused());
  EXPECT_TRUE(room->Request(1, "UpdateAimPosition", AimData(true)).Refused());
  EXPECT_TRUE(room->Request(9, "Strike", StrikeData()).Refused()) << "not a player of the room";

  // With a bot seat, its client's strikes for it go to every device, one after another.
  auto withBot = ArcadeRoom({Human(1, "p1"), BotSeat(0)});
  // There is one human here, so each strike yields one message. Three in a row show that no turn
  // has to pass in between.
  for (int i = 0; i < 3; ++i) {
    Handled strike = withBot->Request(1, "Strike", StrikeData(true));
    ASSERT_FALSE(strike.Refused()) << strike.refusal;
    EXPECT_EQ(strike.out.size(), 1u);
  }
}

}  // namespace
}  // namespace server::game
