// Friend presence across two game servers of one cluster (in this process, on one store
// and a real Redis): a friend who logs in on the other process is announced, and listed
// online, as one on the same process would be; gone, he is not.
#include <gtest/gtest.h>

#include <thread>

#include "server/cluster/two_process_fixture.h"

namespace server::game {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Kind = online::wire::SocketIoClientEvent::Kind;

using ClusterPresenceTest = testing::TwoProcessSocialTest;

TEST_F(ClusterPresenceTest, AFriendOnAnotherProcessIsAnnouncedAndListedOnlineUntilHeGoes) {
  ASSERT_NO_FATAL_FAILURE(StartCluster());
  Player alice = LoggedIn("KeyAlice01", "fb-alice", "Alice Ames");
  Player bob = LoggedInOnOther("KeyBob0002", "fb-bob", "Bob Bell");
  SocialLogin(alice, {"fb-bob"});
  SocialLogin(bob, {"fb-alice"});

  // Bob's login on the other process reaches alice, sealed with her key there.
  ASSERT_TRUE(alice.client->WaitFor(Kind::kEvent, 1, "OnFBFriendLoggedIn"));
  EXPECT_EQ(Plain(alice, "OnFBFriendLoggedIn")[0],
            (json{{"socketId", bob.SocketId()}, {"fbId", "fb-bob"}, {"name", "Bob Bell"}}));
  Send(alice, "GetOnlineFriends", {{"friendsIdsList", {"fb-bob", "fb-dan"}}});
  ASSERT_TRUE(alice.client->WaitFor(Kind::kEvent, 1, "OnlineFriendsList"));
  EXPECT_EQ(Plain(alice, "OnlineFriendsList")[0]["onlineFriendsList"], json({"fb-bob"}));
  // And the other way round.
  Send(bob, "GetOnlineFriends", {{"friendsIdsList", {"fb-alice"}}});
  ASSERT_TRUE(bob.client->WaitFor(Kind::kEvent, 1, "OnlineFriendsList"));
  EXPECT_EQ(Plain(bob, "OnlineFriendsList")[0]["onlineFriendsList"], json({"fb-alice"}));

  // Bob's connection ends: he is no longer online to her.
  bob.client->client.Close();
  ASSERT_TRUE(LogReaches("ended"));
  std::this_thread::sleep_for(200ms);
  Send(alice, "GetOnlineFriends", {{"friendsIdsList", {"fb-bob"}}});
  ASSERT_TRUE(alice.client->WaitFor(Kind::kEvent, 2, "OnlineFriendsList"));
  EXPECT_EQ(Plain(alice, "OnlineFriendsList")[1]["onlineFriendsList"], json::array());
}

}  // namespace
}  // namespace server::game
