// Private rooms without sockets: who hears what when a room ends, and the seats of a full
// four-player room, whose sides must be the challenger's choice whatever the draw.
#include "server/game/private_rooms.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace server::game {
namespace {

using nlohmann::json;

// Each text field is derived from `fbId` with its own prefix, so a seat can be recognised by its
// token alone: "bob" gives "tok-bob", the form the expectations below use.
Seat Human(socketio::ConnectionId connection, const std::string& fbId) {
  Seat seat;
  seat.connection = connection;
  seat.id = "sid-" + fbId;
  seat.handshakeKey = "key-" + fbId;
  seat.token = "tok-" + fbId;
  seat.fbId = fbId;
  seat.fbName = "Name " + fbId;
  return seat;
}

std::vector<Invitee> Friends(std::initializer_list<const char*> ids) {
  std::vector<Invitee> out;
  for (const char* id : ids) out.push_back({id, std::string("Name ") + id});
  return out;
}

// The commands of the socket data in `out`, by connection, opened with each one's key.
std::multiset<std::string> Commands(const Outbox& out) {
  // An entry is the receiving connection and the message's token, such as "2:tok-bob". The
  // multiset ignores the order of sending but still shows a message sent twice.
  std::multiset<std::string> commands;
  for (const Outgoing& message : out) {
    EXPECT_EQ(message.event, "OnSocketData");
    commands.insert(std::to_string(message.to) + ":" + message.data.value("token", ""));
  }
  return commands;
}

// The tests pass the time in, counted from this fixed point, so a wait of 60 seconds is checked
// without sleeping.
const SteadyClock::time_point kStart{};

TEST(PrivateRoomsTest, WhoeverLeavesEndsTheRoomAndEveryoneElseInItIsTold) {
  struct Case {
    const char* what;
    socketio::ConnectionId leaver;
    std::multiset<std::string> told;
  };
  // Alice (1) challenges bob (2, joined), carol (3, joined) and dan (4, not yet).
  const std::vector<Case> cases = {
      {"the challenger", 1, {"2:tok-bob", "3:tok-carol"}},
      {"an invitee who had joined", 2, {"1:tok-alice", "3:tok-carol"}},
      {"somebody else", 9, {}},
  };
  for (const Case& c : cases) {
    PrivateRooms rooms(std::chrono::seconds(60));
    std::string id;
    ASSERT_FALSE(
        rooms.Create(Human(1, "alice"), {4, 0, 0}, Friends({"bob", "carol", "dan"}), kStart, id)
            .Refused());
    // Dan stays out, so the room is still waiting when somebody leaves, and he must not be told of
    // its end.
    ASSERT_FALSE(rooms.Join(id, Human(2, "bob")).Refused());
    ASSERT_FALSE(rooms.Join(id, Human(3, "carol")).Refused());
    const SocialOutcome left = rooms.Leave(c.leaver);
    EXPECT_EQ(Commands(left.out), c.told) << c.what;
    // An empty `told` also stands for a room left alone: connection 9 sits in no room, so its
    // leaving keeps the count at 1.
    EXPECT_EQ(rooms.Count(), c.told.empty() ? 1u : 0u) << c.what;
  }
}

TEST(PrivateRoomsTest, TheRoomEndsWhenItsWaitRunsOutAndNotBefore) {
  PrivateRooms rooms(std::chrono::seconds(60));
  std::string id;
  ASSERT_FALSE(rooms.Create(Human(1, "alice"), {2, 0, 0}, Friends({"bob"}), kStart, id).Refused());
  // The limit itself counts as expired: nothing happens at 59 seconds, and the room is gone at
  // exactly 60.
  EXPECT_TRUE(rooms.Expire(kStart + std::chrono::seconds(59)).out.empty());
  EXPECT_EQ(rooms.Count(), 1u);
  const SocialOutcome expired = rooms.Expire(kStart + std::chrono::seconds(60));
  ASSERT_EQ(expired.out.size(), 1u);
  EXPECT_EQ(expired.out[0].to, 1u);
  EXPECT_EQ(rooms.Count(), 0u);
  EXPECT_TRUE(rooms.Join(id, Human(2, "bob")).Refused());
}

TEST(PrivateRoomsTest, AFullFourPlayerRoomSeatsPartnersFacingEachOtherWhateverTheDraw) {
  std::set<std::string> firstShooters;
  // With an even draw, the chance that one of the four never comes first in 64 rounds is about 4 *
  // (3/4)^64, or 4 in 100 million.
  for (int round = 0; round < 64; ++round) {
    PrivateRooms rooms(std::chrono::seconds(60));
    std::string id;
    // Partner bob; opponents carol and dan.
    ASSERT_FALSE(
        rooms.Create(Human(1, "alice"), {4, 2, 0}, Friends({"bob", "carol", "dan"}), kStart, id)
            .Refused());
    // They join in another order than they were invited, so the sides cannot come from the order
    // of joining.
    ASSERT_FALSE(rooms.Join(id, Human(4, "dan")).Refused());
    ASSERT_FALSE(rooms.Join(id, Human(2, "bob")).Refused());
    SocialOutcome full = rooms.Join(id, Human(3, "carol"));
    ASSERT_TRUE(full.room.has_value());
    EXPECT_EQ(full.room->id, id);
    const std::vector<Seat>& seats = full.room->made.seats;
    ASSERT_EQ(seats.size(), 4u);
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < 4; ++i) at[seats[i].fbId] = i;
    // Partners sit two seats apart, counted round the table: with alice in seat 3, bob must be in
    // (3 + 2) % 4 = 1.
    EXPECT_EQ((at["alice"] + 2) % 4, at["bob"]);
    EXPECT_EQ((at["carol"] + 2) % 4, at["dan"]);
    firstShooters.insert(seats[0].fbId);
    EXPECT_EQ(rooms.Count(), 0u);
  }
  EXPECT_EQ(firstShooters.size(), 4u) << "anyone may shoot first";
}

}  // namespace
}  // namespace server::game
