// An election room counts one win for the winner's party, decided by the room itself (the
// turn report that clears a colour, the opponent's departure), once per room; a bot's win,
// and any win outside an election room, count for no party.
#include <gtest/gtest.h>

#include "server/game/room.h"

namespace server::game {
namespace {

using nlohmann::json;

Seat Voter(socketio::ConnectionId connection, const std::string& id, const std::string& party) {
  Seat seat;
  seat.connection = connection;
  seat.id = id;
  seat.handshakeKey = "key-" + id;
  seat.token = "token-" + id;
  seat.account = static_cast<store::AccountId>(connection) + 10;
  seat.party = party;
  return seat;
}

json Discs() {
  json discs = json::array();
  for (int i = 0; i < 20; ++i)
    discs.push_back({{"position", {{"x", 0.0}, {"y", 0.0}, {"z", 0.0}}}, {"isPotted", false}});
  return discs;
}

// The turn holder's report `count` that gives `scorer` `score` discs of his colour.
Handled Report(Room& room, const std::string& scorer, int score, int count) {
  const Seat& holder = room.Seats()[static_cast<std::size_t>(room.TurnIndex())];
  json players = json::array();
  for (const Seat& seat : room.Seats())
    players.push_back({{"id", seat.id},
                       {"score", seat.id == scorer ? score : 0},
                       {"extraScore", 0},
                       {"isQueenPotted", false}});
  return room.Request(holder.connection, "UpdateTurnIndex",
                      {{"id", room.Id()},
                       {"turnIndex", room.TurnIndex()},
                       {"turnCount", count},
                       {"data", Discs()},
                       {"players", players}});
}

Room ElectionRoom(std::vector<Seat> seats, bool election = true) {
  MatchKey match;
  match.election = election;
  return Room("room1", "RoomKey123", match, std::move(seats));
}

TEST(ElectionRoomTest, TheWinnersPartyIsTakenOnceWhicheverWayTheMatchIsWon) {
  struct Case {
    const char* how;
    std::function<void(Room&)> end;
    const char* party;  // the winner's
  };
  const Case cases[] = {
      {"p1 clears his colour", [](Room& r) { ASSERT_FALSE(Report(r, "p1", 9, 2).Refused()); },
       "PTI"},
      {"p2 clears his colour", [](Room& r) { ASSERT_FALSE(Report(r, "p2", 9, 2).Refused()); },
       "PML"},
      {"p1 leaves", [](Room& r) { ASSERT_FALSE(r.Leave(1).Refused()); }, "PML"},
      {"p2 leaves", [](Room& r) { ASSERT_FALSE(r.Leave(2).Refused()); }, "PTI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Room room = ElectionRoom({Voter(1, "p1", "PTI"), Voter(2, "p2", "PML")});
    EXPECT_FALSE(room.TakePartyWin()) << "nobody has won yet";
    ASSERT_FALSE(Report(room, "p1", 3, 1).Refused());
    EXPECT_FALSE(room.TakePartyWin()) << "a shot that decides nothing";
    c.end(room);
    EXPECT_EQ(room.TakePartyWin(), std::optional<std::string>(c.party));
    // The loser leaving a decided match books nothing more for any party.
    room.Leave(1);
    room.Leave(2);
    EXPECT_FALSE(room.TakePartyWin());
  }
}

TEST(ElectionRoomTest, ABotsWinAndAWinOutsideTheElectionCountForNoParty) {
  Room withBot = ElectionRoom({Voter(1, "p1", "PPP"), BotSeat(0)});
  ASSERT_FALSE(withBot.Leave(1).Refused());  // the bot keeps the room and wins
  EXPECT_FALSE(withBot.TakePartyWin());

  Room ordinary = ElectionRoom({Voter(1, "p1", "PPP"), Voter(2, "p2", "MQM")}, false);
  ASSERT_FALSE(ordinary.Leave(2).Refused());
  EXPECT_FALSE(ordinary.TakePartyWin());
}

}  // namespace
}  // namespace server::game
