// Reading a friend's challenge from the game server's data: which side this player is on,
// and the data that is dropped.
#include "social/challenge_invitation_player.h"

#include <gtest/gtest.h>

namespace social {
namespace {

using engine::json::Json;

// Hand-written challenge data goes through ReadChallengeInvitation as seen by player "100", and
// the tests check what comes out. Player builds one record and Challenge wraps a list of them in
// otherwise valid room data; partner fields are added only when a partner id is given, so a record
// without them is a lone player. The first test follows good data to its sides, the second changes
// one field at a time and expects a refusal with a message.
Json Player(const std::string& id, const std::string& name, const std::string& partnerId = "",
            const std::string& partnerName = "") {
  Json p = {{"fbId", id}, {"fbName", name}};
  if (!partnerId.empty()) {
    p["partnerId"] = partnerId;
    p["partnerName"] = partnerName;
  }
  return p;
}

Json Challenge(Json players) {
  return {{"gameMode", 1}, {"roomCategory", 2}, {"roomId", "r-1"}, {"players", std::move(players)}};
}

TEST(ChallengeInvitation, TheChallengersPartnerDecidesTheKindAndSide) {
  struct Case {
    const char* what;
    Json players;
    bool is2Players;
    const char* player;    // whose record is "player"
    const char* opponent;  // four players only
  };
  // The first record is the challenger's in each case, so the challenger is "7" throughout. The
  // partner ids settle the sides: with "100" as the partner of "7" the opponent is "9", while with
  // "100" in the second record, as its owner or its partner, the opponent is "7".
  const std::vector<Case> cases = {
      {"two players", Json::array({Player("7", "Chen"), Player("100", "Ana")}), true, "100", ""},
      {"this player is the challenger's partner",
       Json::array({Player("7", "Chen", "100", "Ana"), Player("9", "Emil", "8", "Dara")}), false, "100", "9"},
      {"this player is the other side's first",
       Json::array({Player("7", "Chen", "8", "Dara"), Player("100", "Ana", "9", "Emil")}), false, "100", "7"},
      {"this player is the other side's partner",
       Json::array({Player("7", "Chen", "8", "Dara"), Player("9", "Emil", "100", "Ana")}), false, "100", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<ChallengeInvitation> read = ReadChallengeInvitation(Challenge(c.players), "100");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->is2Players, c.is2Players);
    EXPECT_EQ(read->challenger->FBId, "7");
    EXPECT_EQ(read->player->FBId, c.player);
    EXPECT_EQ(read->mode, 1);
    EXPECT_EQ(read->tableIndex, 2);
    EXPECT_EQ(read->roomId, "r-1");
    // For two players the table holds an empty opponent, which is not compared.
    if (!c.is2Players) {
      EXPECT_EQ(read->opponent->FBId, c.opponent);
      // Partners are linked both ways.
      ASSERT_NE(read->player->Partner(), nullptr);
      EXPECT_EQ(read->player->Partner()->Partner(), read->player);
    }
  }
}

TEST(ChallengeInvitation, MalformedDataIsDropped) {
  // The unchanged data must read well first; otherwise a refusal below could have a cause other
  // than the field it changes.
  const Json good = Challenge(Json::array({Player("7", "Chen"), Player("100", "Ana")}));
  ASSERT_TRUE(ReadChallengeInvitation(good, "100").has_value());
  // Changes a copy, so one case's bad field does not carry over into the next.
  auto with = [&good](const char* field, Json value) {
    Json c = good;
    c[field] = std::move(value);
    return c;
  };
  const std::vector<std::pair<const char*, Json>> cases = {
      {"mode 2", with("gameMode", 2)},
      {"mode as a word", with("gameMode", "arcade")},
      {"table 5", with("roomCategory", 5)},
      {"negative table", with("roomCategory", -1)},
      {"no room", with("roomId", "")},
      {"one player", with("players", Json::array({Player("7", "Chen")}))},
      {"a player without a name", with("players", Json::array({Player("7", "Chen"), Json{{"fbId", "100"}}}))},
      {"players not an array", with("players", "7,100")},
      {"not an object", Json::array({1, 2})},
      {"a four-player challenge without this player",
       with("players", Json::array({Player("7", "Chen", "8", "Dara"), Player("9", "Emil", "", "")}))},
  };
  for (const auto& [what, data] : cases) {
    // A new string for each case, so that an earlier case's message cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(ReadChallengeInvitation(data, "100", &error).has_value()) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
  // The mode and table may also come as the text of a number.
  EXPECT_TRUE(ReadChallengeInvitation(with("gameMode", "1"), "100").has_value());
}

}  // namespace
}  // namespace social
