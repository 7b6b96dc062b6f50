// Friends' challenges across two game servers of one cluster (in this process, on one store
// and a real Redis): the private room lives on the challenger's process, and a friend on
// the other process accepts it (and plays in it), declines it, or finds it gone, as a
// friend on the same process would.
#include <gtest/gtest.h>

#include "online/crypto/crypto_utility.h"
#include "server/cluster/two_process_fixture.h"

namespace server::game {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Kind = online::wire::SocketIoClientEvent::Kind;

// Opens what the room seals with its key.
std::string Open(const json& sealed, const std::string& key) {
  if (!sealed.is_string()) return {};
  auto plain = online::CoreUtils::Utilities::CryptoUtility::Decrypt(sealed.get<std::string>(), key);
  return plain.ok() ? plain.value : std::string();
}

class ClusterChallengeTest : public testing::TwoProcessSocialTest {
 protected:
  // Alice on the first process challenges bob, on the other, to a two-player game; the
  // room id of the invitation he gets.
  std::string Challenge(Player& alice, Player& bob) {
    SocialLogin(alice, {"fb-bob"});
    SocialLogin(bob, {"fb-alice"});
    Send(alice, "CreatePrivateRoom",
         {{"fbId", "ignored"},
          {"fbName", "ignored"},
          {"gameMode", 0},
          {"roomCategory", 1},
          {"defaultUserCount", 2},
          {"opponent", {{"fbId", "fb-bob"}, {"fbName", "Pal"}}}});
    const json invitation = WaitForSealed(bob, "OnFBChallengeInvitation");
    if (!invitation.is_object()) return {};
    return invitation["roomId"];
  }
};

TEST_F(ClusterChallengeTest, AFriendOnAnotherProcessAcceptsAndTheGameStartsAndRelaysStrikes) {
  ASSERT_NO_FATAL_FAILURE(StartCluster());
  Player alice = LoggedIn("KeyAlice01", "fb-alice", "Alice Ames");
  Player bob = LoggedInOnOther("KeyBob0002", "fb-bob", "Bob Bell");
  const std::string roomId = Challenge(alice, bob);
  ASSERT_FALSE(roomId.empty());
  const json joined = WaitForSealed(alice, "OnPrivateRoomJoined");
  ASSERT_TRUE(joined.is_object());

  Send(bob, "JoinPrivateRoom", {{"roomId", roomId}, {"strikerId", "s003"}});
  ASSERT_TRUE(WaitForSealed(bob, "OnPrivateRoomJoined").is_object());
  const json startA = WaitForSealed(alice, "OnGameStartedAndPrivateRoomJoined");
  const json startB = WaitForSealed(bob, "OnGameStartedAndPrivateRoomJoined");
  ASSERT_TRUE(startA.is_object());
  ASSERT_TRUE(startB.is_object());
  EXPECT_EQ(startA["key"], joined["roomKey"]);
  EXPECT_EQ(startB["key"], joined["roomKey"]);
  EXPECT_EQ(startA["room"], startB["room"]);
  EXPECT_EQ(startA["room"]["id"], roomId);
  EXPECT_EQ(server_->Rooms(), 1u) << "the room is the challenger's process's";
  EXPECT_EQ(other_->Rooms(), 0u);
  EXPECT_EQ(server_->PrivateRoomsWaiting(), 0u);

  // Whoever's turn it is strikes; the other player, on either process, sees the strike.
  const json& turns = startA["room"]["turnIndices"];
  ASSERT_FALSE(turns.empty());
  const bool aliceFirst = turns[0] == alice.SocketId();
  Player& striker = aliceFirst ? alice : bob;
  Player& watcher = aliceFirst ? bob : alice;
  const double unit = 4294967296.0;
  auto vector = [](double x, double z) { return json{{"x", x}, {"y", 0.0}, {"z", z}}; };
  const json strike = {{"strikerPosition", vector(-2.5 * unit, 0)},
                       {"collisionPoint", vector(-2.4 * unit, 0)},
                       {"force", vector(5 * unit, 0)},
                       {"turnIndex", 0},
                       {"players", json::array()},
                       {"isBD", false},
                       {"data", json::array({{{"position", vector(0, 0)}, {"isPotted", false}}})}};
  Send(striker, "Strike", strike);
  ASSERT_TRUE(watcher.client->WaitFor(Kind::kEvent, 1, "OnBroadCastedData"));
  const json seen = json::parse(
      Open(Plain(watcher, "OnBroadCastedData")[0]["data"], joined["roomKey"].get<std::string>()),
      nullptr, false);
  EXPECT_EQ(seen["command"], "OnStrike");
  EXPECT_EQ(seen["force"], strike["force"]);
}

TEST_F(ClusterChallengeTest, ADeclineOnAnotherProcessReachesTheChallengerAndLaterJoinsFindNoRoom) {
  ASSERT_NO_FATAL_FAILURE(StartCluster());
  Player alice = LoggedIn("KeyAlice01", "fb-alice", "Alice Ames");
  Player bob = LoggedInOnOther("KeyBob0002", "fb-bob", "Bob Bell");
  const std::string roomId = Challenge(alice, bob);
  ASSERT_FALSE(roomId.empty());

  Send(bob, "DeclinePrivateRoomInvitation", {{"roomId", roomId}, {"name", "Someone Else"}});
  const json declined = WaitForSealed(alice, "OnInvitationDeclined");
  ASSERT_TRUE(declined.is_object());
  EXPECT_EQ(declined["name"], "Bob Bell") << "the name bob goes by, not the one he sent";
  EXPECT_EQ(server_->PrivateRoomsWaiting(), 0u);

  // The room is gone: his accept now is answered as on one process.
  Send(bob, "JoinPrivateRoom", {{"roomId", roomId}});
  EXPECT_TRUE(WaitForSealed(bob, "OnPrivateRoomJoinError").is_object());
  // And so is one for a room no process ever held.
  Send(bob, "JoinPrivateRoom", {{"roomId", "NoSuchRoom000000"}});
  EXPECT_TRUE(WaitForSealed(bob, "OnPrivateRoomJoinError", 2).is_object());
  EXPECT_EQ(server_->Rooms() + other_->Rooms(), 0u);
}

TEST_F(ClusterChallengeTest, AFriendWhoJoinedOnAnotherProcessAndLeavesEndsTheWaitingRoom) {
  ASSERT_NO_FATAL_FAILURE(StartCluster());
  Player alice = LoggedIn("KeyAlice01", "fb-alice", "Alice Ames");
  Player carol = LoggedIn("KeyCarol03", "fb-carol", "Carol Cole");
  Player dan = LoggedIn("KeyDanDan4", "fb-dan", "Dan Dale");
  Player bob = LoggedInOnOther("KeyBob0002", "fb-bob", "Bob Bell");
  SocialLogin(alice, {"fb-bob", "fb-carol", "fb-dan"});
  for (Player* p : {&bob, &carol, &dan}) SocialLogin(*p, {"fb-alice"});
  Send(alice, "CreatePrivateRoom",
       {{"gameMode", 0},
        {"roomCategory", 0},
        {"defaultUserCount", 4},
        {"partnerId", "fb-bob"},
        {"opponentId", "fb-carol"},
        {"opponentId2", "fb-dan"}});
  const json invitation = WaitForSealed(bob, "OnFBChallengeInvitation");
  ASSERT_TRUE(invitation.is_object());
  const std::string roomId = invitation["roomId"];
  Send(bob, "JoinPrivateRoom", {{"roomId", roomId}});
  Send(carol, "JoinPrivateRoom", {{"roomId", roomId}});
  ASSERT_TRUE(WaitForSealed(bob, "OnPrivateRoomJoined").is_object());
  ASSERT_TRUE(WaitForSealed(carol, "OnPrivateRoomJoined").is_object());

  // Bob's connection ends before dan answers: the room ends on its process.
  bob.client->client.Close();
  const json declined = WaitForSealed(alice, "OnInvitationDeclined");
  ASSERT_TRUE(declined.is_object());
  EXPECT_EQ(declined["name"], "Bob Bell");
  EXPECT_TRUE(WaitForSealed(carol, "OnPrivateRoomJoinError").is_object());
  EXPECT_EQ(server_->PrivateRoomsWaiting(), 0u);
  Send(dan, "JoinPrivateRoom", {{"roomId", roomId}});
  EXPECT_TRUE(WaitForSealed(dan, "OnPrivateRoomJoinError").is_object());
  EXPECT_EQ(server_->Rooms(), 0u);
}

}  // namespace
}  // namespace server::game
