// Friends on the game server, on loopback: presence announced only to mutual friends and
// only once the store confirms the social id, the online-friends query, challenges as
// private rooms for two and four players up to the game's start, declines, rooms that have
// gone or were never filled, challenges kept for a friend who is away, and hostile
// requests refused with one log line and no change.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

#include "online/table_coins.h"
#include "server/game/social_server_fixture.h"

namespace server::game::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

class FriendsTest : public SocialServerTest {
 protected:
  // The challenge a player was sent (direct data), or null.
  static json Invitation(Player& player) {
    return WaitForSealed(player, "OnFBChallengeInvitation");
  }

  static json Challenge2(const std::string& opponent, int table = 1, int mode = 0) {
    return {{"fbId", "ignored"},     {"fbName", "ignored"},
            {"gameMode", mode},      {"roomCategory", table},
            {"defaultUserCount", 2}, {"opponent", {{"fbId", opponent}, {"fbName", "Pal"}}}};
  }
};

TEST_F(FriendsTest, ALoginIsAnnouncedToMutualFriendsOnlyAndOnlyOnceTheStoreConfirmsIt) {
  StartServer();
  Player alice = LoggedIn("KeyAlice01", "fb-alice", "Alice Ames");
  Player bob = LoggedIn("KeyBob0002", "fb-bob", "Bob Bell");
  Player carol = LoggedIn("KeyCarol03", "fb-carol", "Carol Cole");
  Player mallory = LoggedIn("KeyMallor4", "fb-mallory", "Mallory");
  SocialLogin(alice, {"fb-bob", "fb-dan"});

  // Bob's claims alone count for nothing: the store has no social id on his account yet.
  SocialLogin(bob, {"fb-alice"}, /*attach=*/false);
  // Carol lists alice, who does not list her; mallory claims to be bob without the attach.
  SocialLogin(carol, {"fb-alice"});
  mallory.fbId = "fb-bob";
  mallory.client->client.Emit("setFBId", json{{"id", "fb-bob"}, {"name", "Bob Bell"}});
  Send(mallory, "OnFBLogin",
       {{"fbId", "fb-bob"}, {"fbName", "Bob Bell"}, {"friendsIds", {"fb-alice"}}});
  EXPECT_TRUE(LogReaches("OnFBLogin refused"));
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(Plain(alice, "OnFBFriendLoggedIn").empty());

  // Once attached, bob's login reaches alice, with the fields her client reads.
  ASSERT_TRUE(store_->AttachSocial(bob.id, bob.fbId, bob.fbName, "push").ok());
  Send(bob, "OnFBLogin",
       {{"fbId", bob.fbId}, {"fbName", bob.fbName}, {"friendsIds", {"fb-alice"}}});
  ASSERT_TRUE(alice.client->WaitFor(online::wire::SocketIoClientEvent::Kind::kEvent, 1,
                                    "OnFBFriendLoggedIn"));
  std::this_thread::sleep_for(100ms);
  const std::vector<json> told = Plain(alice, "OnFBFriendLoggedIn");
  ASSERT_EQ(told.size(), 1u) << "neither carol nor mallory reached her";
  EXPECT_EQ(told[0],
            (json{{"socketId", bob.SocketId()}, {"fbId", "fb-bob"}, {"name", "Bob Bell"}}));
  EXPECT_TRUE(Plain(bob, "OnFBFriendLoggedIn").empty()) << "alice was online before him";

  // The online friends: only those online whom she lists and who list her.
  Send(alice, "GetOnlineFriends", {{"friendsIdsList", {"fb-bob", "fb-carol", "fb-dan"}}});
  ASSERT_TRUE(alice.client->WaitFor(online::wire::SocketIoClientEvent::Kind::kEvent, 1,
                                    "OnlineFriendsList"));
  EXPECT_EQ(Plain(alice, "OnlineFriendsList")[0]["onlineFriendsList"], json({"fb-bob"}));
  Send(mallory, "GetOnlineFriends", {{"friendsIdsList", {"fb-alice"}}});
  ASSERT_TRUE(mallory.client->WaitFor(online::wire::SocketIoClientEvent::Kind::kEvent, 1,
                                      "OnlineFriendsList"));
  EXPECT_EQ(Plain(mallory, "OnlineFriendsList")[0]["onlineFriendsList"], json::array())
      << "no social id confirmed: nobody is shown online to him";

  // Gone offline: no longer online to her friends.
  bob.client->client.Close();
  ASSERT_TRUE(LogReaches("ended"));
  std::this_thread::sleep_for(100ms);
  Send(alice, "GetOnlineFriends", {{"friendsIdsList", {"fb-bob"}}});
  ASSERT_TRUE(alice.client->WaitFor(online::wire::SocketIoClientEvent::Kind::kEvent, 2,
                                    "OnlineFriendsList"));
  EXPECT_EQ(Plain(alice, "OnlineFriendsList")[1]["onlineFriendsList"], json::array());
}

TEST_F(FriendsTest, APlayerWhoseConnectionCameBackIsOnlineAgainWithoutANewAnnouncement) {
  StartServer();
  Player alice = LoggedIn("KeyAlice01", "fb-alice", "Alice Ames");
  Player bob = LoggedIn("KeyBob0002", "fb-bob", "Bob Bell");
  SocialLogin(alice, {"fb-bob"});
  SocialLogin(bob, {"fb-alice"});
  ASSERT_TRUE(alice.client->WaitFor(online::wire::SocketIoClientEvent::Kind::kEvent, 1,
                                    "OnFBFriendLoggedIn"));
  // The transport drops and the game logs in again, but not socially.
  bob.client->client.Close();
  ASSERT_TRUE(LogReaches("ended"));
  Reconnect(bob);
  ASSERT_TRUE(LogReaches("online as fb-bob", 2));
  Send(alice, "GetOnlineFriends", {{"friendsIdsList", {"fb-bob"}}});
  ASSERT_TRUE(alice.client->WaitFor(online::wire::SocketIoClientEvent::Kind::kEvent, 1,
                                    "OnlineFriendsList"));
  EXPECT_EQ(Plain(alice, "OnlineFriendsList")[0]["onlineFriendsList"], json({"fb-bob"}));
  Send(alice, "CreatePrivateRoom", Challenge2("fb-bob"));
  EXPECT_TRUE(Invitation(bob).is_object()) << "reached at once, not kept for later";
  EXPECT_EQ(Plain(alice, "OnFBFriendLoggedIn").size(), 1u);

  // A new social login on that connection is announced again.
  SocialLogin(bob, {"fb-alice"});
  EXPECT_TRUE(alice.client->WaitFor(online::wire::SocketIoClientEvent::Kind::kEvent, 2,
                                    "OnFBFriendLoggedIn"));
}

TEST_F(FriendsTest, ATwoPlayerChallengeStartsTheGameWhenTheFriendAccepts) {
  StartServer();
  Player alice = LoggedIn("KeyAlice01", "fb-alice", "Alice Ames");
  Player bob = LoggedIn("KeyBob0002", "fb-bob", "Bob Bell");
  SocialLogin(alice, {"fb-bob"});
  SocialLogin(bob, {"fb-alice"});

  Send(alice, "CreatePrivateRoom", Challenge2("fb-bob", 1, 1));
  const json joined = WaitForSealed(alice, "OnPrivateRoomJoined");
  ASSERT_TRUE(joined.is_object());
  const json invitation = Invitation(bob);
  ASSERT_TRUE(invitation.is_object());
  EXPECT_EQ(invitation["gameMode"], 1);
  EXPECT_EQ(invitation["roomCategory"], 1);
  const std::string roomId = invitation["roomId"];
  EXPECT_EQ(invitation["players"], (json{{{"fbId", "fb-alice"}, {"fbName", "Alice Ames"}},
                                         {{"fbId", "fb-bob"}, {"fbName", "Bob Bell"}}}))
      << "the challenger first; the friend under the name he goes by, not the one given";
  EXPECT_EQ(server_->PrivateRoomsWaiting(), 1u);
  EXPECT_EQ(server_->Rooms(), 0u);

  Send(bob, "JoinPrivateRoom", {{"roomId", roomId}, {"strikerId", "s003"}});
  const json startA = WaitForSealed(alice, "OnGameStartedAndPrivateRoomJoined");
  const json startB = WaitForSealed(bob, "OnGameStartedAndPrivateRoomJoined");
  ASSERT_TRUE(startA.is_object());
  ASSERT_TRUE(startB.is_object());
  EXPECT_EQ(startA["key"], joined["roomKey"]) << "the key the challenger was given";
  EXPECT_EQ(startA["room"], startB["room"]);
  const json& room = startA["room"];
  EXPECT_EQ(room["id"], roomId);
  EXPECT_EQ(room["gameMode"], "1");
  ASSERT_EQ(room["players"].size(), 2u);
  std::set<std::string> ids;
  for (const json& player : room["players"]) {
    ids.insert(player["id"].get<std::string>());
    EXPECT_EQ(player["roomCategory"], 1);
    EXPECT_EQ(player["fbId"], player["id"] == alice.SocketId() ? "fb-alice" : "fb-bob");
  }
  EXPECT_EQ(ids, (std::set<std::string>{alice.SocketId(), bob.SocketId()}));
  EXPECT_EQ(server_->PrivateRoomsWaiting(), 0u);
  EXPECT_EQ(server_->Rooms(), 1u);
  // The same start as a matchmade room's: both paid the table's fee.
  ASSERT_TRUE(LogReaches("table fee booked", 2));
  for (const Player* p : {&alice, &bob})
    EXPECT_EQ(store_->GetAccount(p->id).value.counters.gold, 1000 - online::TableFee(1));
}

TEST_F(FriendsTest, AFourPlayerChallengeKeepsTheSidesTheChallengerChose) {
  StartServer();
  Player alice = LoggedIn("KeyAlice01", "fb-alice", "Alice Ames");
  Player bob = LoggedIn("KeyBob0002", "fb-bob", "Bob Bell");
  Player carol = LoggedIn("KeyCarol03", "fb-carol", "Carol Cole");
  Player dan = LoggedIn("KeyDanDan4", "fb-dan", "Dan Dale");
  SocialLogin(alice, {"fb-bob", "fb-carol", "fb-dan"});
  SocialLogin(bob, {"fb-alice"});
  SocialLogin(carol, {"fb-alice"});
  SocialLogin(dan, {"fb-alice"});
  const json challenge = {
      {"gameMode", 0},         {"roomCategory", 0},        {"defaultUserCount", 4},
      {"partnerId", "fb-bob"}, {"opponentId", "fb-carol"}, {"opponentId2", "fb-dan"}};

  // A first challenge ends when its challenger leaves: whoever had joined hears it is gone.
  Send(alice, "CreatePrivateRoom", challenge);
  const json first = Invitation(bob);
  ASSERT_TRUE(first.is_object());
  Send(bob, "JoinPrivateRoom", {{"roomId", first["roomId"]}});
  ASSERT_TRUE(WaitForSealed(bob, "OnPrivateRoomJoined").is_object());
  Send(alice, "LeaveTheRoom", {{"roomId", ""}});
  ASSERT_TRUE(WaitForSealed(bob, "OnPrivateRoomJoinError").is_object());
  EXPECT_EQ(server_->PrivateRoomsWaiting(), 0u);

  Send(alice, "CreatePrivateRoom", challenge);
  json invitations[3];
  Player* invitees[3] = {&bob, &carol, &dan};
  for (int i = 0; i < 3; ++i) {
    // The second one: the first challenge invited them all too.
    invitations[i] = WaitForSealed(*invitees[i], "OnFBChallengeInvitation", 2);
    ASSERT_TRUE(invitations[i].is_object()) << i;
  }
  EXPECT_EQ(invitations[0], invitations[1]);
  EXPECT_EQ(invitations[0], invitations[2]);
  EXPECT_EQ(invitations[0]["players"], (json{{{"fbId", "fb-alice"},
                                              {"fbName", "Alice Ames"},
                                              {"partnerId", "fb-bob"},
                                              {"partnerName", "Bob Bell"}},
                                             {{"fbId", "fb-carol"},
                                              {"fbName", "Carol Cole"},
                                              {"partnerId", "fb-dan"},
                                              {"partnerName", "Dan Dale"}}}));
  const std::string roomId = invitations[0]["roomId"];
  Send(dan, "JoinPrivateRoom", {{"roomId", roomId}});
  Send(bob, "JoinPrivateRoom", {{"roomId", roomId}});
  ASSERT_TRUE(WaitForSealed(dan, "OnPrivateRoomJoined").is_object());
  ASSERT_TRUE(WaitForSealed(bob, "OnPrivateRoomJoined", 2).is_object());
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(Sealed(alice, "OnGameStartedAndPrivateRoomJoined").empty()) << "a seat is free";
  Send(carol, "JoinPrivateRoom", {{"roomId", roomId}});

  const json start = WaitForSealed(carol, "OnGameStartedAndPrivateRoomJoined");
  ASSERT_TRUE(start.is_object());
  for (Player* p : {&alice, &bob, &dan})
    EXPECT_TRUE(WaitForSealed(*p, "OnGameStartedAndPrivateRoomJoined").is_object());
  const json& room = start["room"];
  ASSERT_EQ(room["players"].size(), 4u);
  std::map<std::string, json> bySocial;
  for (const json& player : room["players"]) bySocial[player["fbId"]] = player;
  auto partners = [&](const char* a, const char* b) {
    return bySocial[a]["partnerPlayer"] == bySocial[b]["id"] &&
           bySocial[b]["partnerPlayer"] == bySocial[a]["id"] &&
           bySocial[a]["discColor"] == bySocial[b]["discColor"];
  };
  EXPECT_TRUE(partners("fb-alice", "fb-bob"));
  EXPECT_TRUE(partners("fb-carol", "fb-dan"));
  EXPECT_NE(bySocial["fb-alice"]["discColor"], bySocial["fb-carol"]["discColor"]);
  EXPECT_EQ(room["gameMode"], "0");
  EXPECT_EQ(server_->Rooms(), 1u);
}

TEST_F(FriendsTest, ADeclineTellsTheChallengerWhoAndTheRoomIsGoneForAnyLaterJoin) {
  StartServer();
  Player alice = LoggedIn("KeyAlice01", "fb-alice", "Alice Ames");
  Player bob = LoggedIn("KeyBob0002", "fb-bob", "Bob Bell");
  Player carol = LoggedIn("KeyCarol03", "fb-carol", "Carol Cole");
  SocialLogin(alice, {"fb-bob", "fb-carol"});
  SocialLogin(bob, {"fb-alice"});
  SocialLogin(carol, {"fb-alice"});
  Send(alice, "CreatePrivateRoom", Challenge2("fb-bob"));
  const json invitation = Invitation(bob);
  ASSERT_TRUE(invitation.is_object());
  const std::string roomId = invitation["roomId"];

  // Carol was not invited: her decline is refused and the room stays.
  Send(carol, "DeclinePrivateRoomInvitation", {{"roomId", roomId}, {"name", "Bob Bell"}});
  ASSERT_TRUE(LogReaches("does not invite the decliner"));
  EXPECT_EQ(server_->PrivateRoomsWaiting(), 1u);

  // The name shown is the one bob goes by, whatever his request says.
  Send(bob, "DeclinePrivateRoomInvitation", {{"roomId", roomId}, {"name", "Someone Else"}});
  const json declined = WaitForSealed(alice, "OnInvitationDeclined");
  ASSERT_TRUE(declined.is_object());
  EXPECT_EQ(declined["name"], "Bob Bell");
  EXPECT_EQ(server_->PrivateRoomsWaiting(), 0u);

  Send(bob, "JoinPrivateRoom", {{"roomId", roomId}});
  EXPECT_TRUE(WaitForSealed(bob, "OnPrivateRoomJoinError").is_object());
  EXPECT_EQ(server_->Rooms(), 0u);
}

TEST_F(FriendsTest, AChallengeNotAcceptedInTimeEndsAndItsChallengerIsTold) {
  StartServer(400ms);
  Player alice = LoggedIn("KeyAlice01", "fb-alice", "Alice Ames");
  Player bob = LoggedIn("KeyBob0002", "fb-bob", "Bob Bell");
  SocialLogin(alice, {"fb-bob"});
  SocialLogin(bob, {"fb-alice"});
  Send(alice, "CreatePrivateRoom", Challenge2("fb-bob"));
  const json invitation = Invitation(bob);
  ASSERT_TRUE(invitation.is_object());
  EXPECT_TRUE(Sealed(alice, "OnInvitationDeclined").empty());
  const json expired = WaitForSealed(alice, "OnInvitationDeclined", 1, 3s);
  ASSERT_TRUE(expired.is_object());
  EXPECT_EQ(expired["name"], "Bob Bell");
  EXPECT_EQ(server_->PrivateRoomsWaiting(), 0u);
  Send(bob, "JoinPrivateRoom", {{"roomId", invitation["roomId"]}});
  EXPECT_TRUE(WaitForSealed(bob, "OnPrivateRoomJoinError").is_object());
}

TEST_F(FriendsTest, AChallengeToAFriendWhoIsAwayWaitsForHisNextLoginAndCanBeAccepted) {
  StartServer();
  Player alice = LoggedIn("KeyAlice01", "fb-alice", "Alice Ames");
  SocialLogin(alice, {"fb-bob", "fb-stranger"});
  // Bob played before (his account has the social id) but is not connected.
  Player bob = LoggedIn("KeyBob0002", "fb-bob", "Bob Bell");
  ASSERT_TRUE(store_->AttachSocial(bob.id, "fb-bob", "Bob Bell", "").ok());
  bob.client->client.Close();
  ASSERT_TRUE(LogReaches("ended"));

  // A friend without an account has nothing to keep it for.
  Send(alice, "CreatePrivateRoom", Challenge2("fb-stranger"));
  ASSERT_TRUE(LogReaches("0 invitations sent, 0 kept for later"));
  EXPECT_TRUE(store_->TakePendingChallenges("fb-stranger").value.empty());
  Send(alice, "CreatePrivateRoom", Challenge2("fb-bob"));
  ASSERT_TRUE(LogReaches("0 invitations sent, 1 kept for later"));
  EXPECT_EQ(server_->PrivateRoomsWaiting(), 1u) << "the second challenge replaced the first";

  // What the backend's attach hands to bob's client at his next social login.
  auto kept = store_->TakePendingChallenges("fb-bob");
  ASSERT_TRUE(kept.ok());
  ASSERT_EQ(kept.value.size(), 1u);
  const json challenge = json::parse(kept.value[0]);
  EXPECT_EQ(challenge["command"], "OnFBChallengeInvitation");
  EXPECT_EQ(challenge["players"][0], (json{{"fbId", "fb-alice"}, {"fbName", "Alice Ames"}}));
  EXPECT_EQ(challenge["players"][1], (json{{"fbId", "fb-bob"}, {"fbName", "Bob Bell"}}));

  Reconnect(bob);
  SocialLogin(bob, {"fb-alice"});
  Send(bob, "JoinPrivateRoom", {{"roomId", challenge["roomId"]}});
  EXPECT_TRUE(WaitForSealed(alice, "OnGameStartedAndPrivateRoomJoined").is_object());
  EXPECT_TRUE(WaitForSealed(bob, "OnGameStartedAndPrivateRoomJoined").is_object());
}

TEST_F(FriendsTest, HostileSocialRequestsAreRefusedWithOneLogLineAndChangeNothing) {
  StartServer();
  Player alice = LoggedIn("KeyAlice01", "fb-alice", "Alice Ames");
  Player bob = LoggedIn("KeyBob0002", "fb-bob", "Bob Bell");
  Player carol = LoggedIn("KeyCarol03", "fb-carol", "Carol Cole");
  Player mallory = LoggedIn("KeyMallor4", "fb-mallory", "Mallory");
  SocialLogin(alice, {"fb-bob"});
  SocialLogin(bob, {"fb-alice"});
  SocialLogin(carol, {"fb-alice", "fb-bob"});  // neither lists her
  Send(alice, "CreatePrivateRoom", Challenge2("fb-bob"));
  const std::string roomId = Invitation(bob).value("roomId", "");
  ASSERT_FALSE(roomId.empty());

  const std::string longId(500, 'x');
  json manyFriends = json::array();
  for (int i = 0; i < 5001; ++i) manyFriends.push_back(std::to_string(i));
  json fourWithTwice = {{"gameMode", 0},          {"roomCategory", 0},
                        {"defaultUserCount", 4},  {"partnerId", "fb-alice"},
                        {"opponentId", "fb-bob"}, {"opponentId2", "fb-alice"}};
  json forThree = Challenge2("fb-alice");
  forThree["defaultUserCount"] = 3;
  struct Case {
    const char* what;
    Player* from;
    std::string event;  // a plain event, or empty for the request `command`
    std::string command;
    json data;
    const char* logged;
    bool joinError;  // the sender is told the match is not there
  };
  const std::vector<Case> cases = {
      {"a social id far too long",
       &mallory,
       "setFBId",
       "",
       {{"id", longId}, {"name", "M"}},
       "id is not a social id",
       false},
      {"a social id that is a number",
       &mallory,
       "setFBId",
       "",
       {{"id", 7}, {"name", "M"}},
       "id is not a social id",
       false},
      {"a friend list that is no list", &mallory, "NotifyFBFriendsAboutLogin", "", "fb-alice",
       "the friend list is not an array", false},
      {"a friend id far too long", &mallory, "NotifyFBFriendsAboutLogin", "", json::array({longId}),
       "a friend id is not a social id", false},
      {"more friends than the network allows", &mallory, "NotifyFBFriendsAboutLogin", "",
       manyFriends, "more than 5000", false},
      {"another player's social id, not attached",
       &mallory,
       "",
       "OnFBLogin",
       {{"fbId", "fb-alice"}, {"fbName", "Alice Ames"}, {"friendsIds", {"fb-bob"}}},
       "has no social id fb-alice attached",
       false},
      {"online friends asked with no list",
       &carol,
       "",
       "GetOnlineFriends",
       {{"friendsIdsList", "fb-alice"}},
       "the friend list is not an array",
       false},
      {"a challenge without a confirmed social id", &mallory, "", "CreatePrivateRoom",
       Challenge2("fb-alice"), "not online under a confirmed social id", false},
      {"a challenge of a stranger", &carol, "", "CreatePrivateRoom", Challenge2("fb-zed"),
       "is not a friend the challenger listed", false},
      {"a challenge of a friend who does not list him", &carol, "", "CreatePrivateRoom",
       Challenge2("fb-alice"), "does not list the challenger", false},
      {"a challenge of himself", &carol, "", "CreatePrivateRoom", Challenge2("fb-carol"),
       "names a player twice", false},
      {"a four-player challenge naming one friend twice", &carol, "", "CreatePrivateRoom",
       fourWithTwice, "names a player twice", false},
      {"a challenge for three", &carol, "", "CreatePrivateRoom", forThree,
       "defaultUserCount is neither 2 nor 4", false},
      {"a challenge at a table that does not exist", &carol, "", "CreatePrivateRoom",
       Challenge2("fb-alice", 99), "roomCategory is not a table number", false},
      {"a challenge of an opponent id far too long", &carol, "", "CreatePrivateRoom",
       Challenge2(longId), "opponent.fbId is not a social id", false},
      {"a join of a room that does not exist",
       &bob,
       "",
       "JoinPrivateRoom",
       {{"roomId", "NoSuchRoom000000"}},
       "no private room NoSuchRoom000000",
       true},
      {"a join of a room that does not invite him",
       &carol,
       "",
       "JoinPrivateRoom",
       {{"roomId", roomId}},
       "does not invite the joiner",
       true},
      {"a join with a room id far too long",
       &bob,
       "",
       "JoinPrivateRoom",
       {{"roomId", longId}},
       "roomId is not a room id",
       false},
      {"the challenger joining his own room",
       &alice,
       "",
       "JoinPrivateRoom",
       {{"roomId", roomId}},
       "joins his own private room",
       false},
      {"a decline of a room that does not exist",
       &bob,
       "",
       "DeclinePrivateRoomInvitation",
       {{"roomId", "NoSuchRoom000000"}, {"name", "Bob"}},
       "no private room",
       false},
  };
  for (const Case& c : cases) {
    const std::size_t refused = log_->CountContaining("refused");
    const std::size_t lines = log_->CountContaining(c.logged);
    const std::size_t errors = Sealed(*c.from, "OnPrivateRoomJoinError").size();
    if (c.event.empty()) {
      Send(*c.from, c.command, c.data);
    } else {
      c.from->client->client.Emit(c.event, json::array({c.data}));
    }
    EXPECT_TRUE(LogReaches(c.logged, lines + 1, 2s)) << c.what;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(log_->CountContaining("refused"), refused + 1) << c.what;
    EXPECT_EQ(server_->PrivateRoomsWaiting(), 1u) << c.what;
    EXPECT_EQ(server_->Rooms(), 0u) << c.what;
    if (c.joinError) {
      EXPECT_TRUE(WaitForSealed(*c.from, "OnPrivateRoomJoinError", errors + 1).is_object())
          << c.what;
    }
  }
  EXPECT_EQ(Plain(alice, "OnFBFriendLoggedIn").size(), 1u) << "bob's login; mallory reached nobody";
  EXPECT_TRUE(Sealed(alice, "OnInvitationDeclined").empty());
  EXPECT_EQ(Sealed(bob, "OnFBChallengeInvitation").size(), 1u);
  // Still serving: bob takes the challenge.
  Send(bob, "JoinPrivateRoom", {{"roomId", roomId}});
  EXPECT_TRUE(WaitForSealed(alice, "OnGameStartedAndPrivateRoomJoined").is_object());
}

}  // namespace
}  // namespace server::game::testing
