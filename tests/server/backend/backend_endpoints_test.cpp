// The account backend's endpoints over real HTTP on loopback, as the game calls them, on
// both store engines.
#include <gtest/gtest.h>

#include <thread>

#include "server/backend/backend_fixture.h"

namespace server::testing {
namespace {

using nlohmann::json;
using EndpointsTest = BackendTest;

// The id is sent as decimal text although the answers carry it as a JSON number, so tests convert
// it here. The result is a plain object that callers extend with further fields such as "amount".
json Credentials(std::int64_t id, const std::string& password) {
  return {{"userId", std::to_string(id)}, {"password", password}};
}

TEST_P(EndpointsTest, SignUpThenSignInOnAnotherConnectionWithNoSecretInTheLog) {
  auto first = NewClient();
  ASSERT_EQ(first->HandShake(), 200) << first->last.body << first->last.error;
  // Kept as a copy because a successful Call overwrites the client's token with the one in the
  // answer.
  const std::string handshakeToken = first->token;
  json answer;
  ASSERT_EQ(first->Call("signUp", {{"password", "Pw4kQ9zTx2"}}, &answer), 200) << first->last.body;
  ASSERT_TRUE(answer["userId"].is_number_integer());
  const std::int64_t id = answer["userId"].get<std::int64_t>();
  EXPECT_GT(id, 0);
  // The address of this server's own game server, on its bound port.
  const std::string gameUrl = "ws://127.0.0.1:" + std::to_string(server_->GamePort());
  // The expected address is built from the same GamePort() call, so a port of 0 could match on
  // both sides. This check rules that out.
  EXPECT_NE(server_->GamePort(), 0);
  EXPECT_EQ(answer["socketServerURL"], gameUrl);
  EXPECT_EQ(answer["gold"], 1000);
  for (const char* counter : {"gems", "won", "lost", "teamWon", "teamLost", "totalMatchesPlayed"})
    EXPECT_EQ(answer[counter], 0) << counter;
  // Binding replaced the handshake's token.
  EXPECT_NE(first->token, handshakeToken);

  // A separate client with its own key and token, so the account is reached only through the id
  // and password from the sign-up.
  auto second = NewClient();
  ASSERT_EQ(second->HandShake(), 200);
  json signedIn;
  ASSERT_EQ(second->Call("signIn", Credentials(id, "Pw4kQ9zTx2"), &signedIn), 200)
      << second->last.body;
  EXPECT_EQ(signedIn["userId"], id);
  EXPECT_EQ(signedIn["gold"], 1000);
  EXPECT_EQ(signedIn["socketServerURL"], gameUrl);

  // Only the latest sign-in's token is valid for the account.
  EXPECT_EQ(
      first->Call("deductCoins",
                  {{"userId", std::to_string(id)}, {"password", "Pw4kQ9zTx2"}, {"amount", 100}}),
      401);

  // An empty log would pass every search below, so it must hold something first.
  EXPECT_FALSE(LogLines().empty());
  for (const std::string& secret : {std::string("Pw4kQ9zTx2"), first->key, second->key,
                                    handshakeToken, first->token, second->token})
    EXPECT_FALSE(LogHolds(secret)) << "the log holds a secret";
}

// The balance runs 1000, 600, 200. The third 400 is refused with 409 and leaves 200 untouched, and
// a final 200 brings it to exactly 0, so an amount equal to the balance is still accepted.
TEST_P(EndpointsTest, DeductCoinsTakesGoldButNeverBelowZero) {
  std::int64_t id = 0;
  auto client = SignedUp("pw", id);
  json deduct = Credentials(id, "pw");
  deduct["amount"] = 400;
  json answer;
  EXPECT_EQ(client->Call("deductCoins", deduct, &answer), 200) << client->last.body;
  EXPECT_EQ(answer["gold"], 600);
  EXPECT_EQ(client->Call("deductCoins", deduct), 200);
  EXPECT_EQ(client->Call("deductCoins", deduct), 409);
  EXPECT_EQ(client->last.body, "not enough gold\n");
  EXPECT_EQ(store_->GetAccount(id).value.counters.gold, 200);
  // The refusal left the token working.
  deduct["amount"] = 200;
  EXPECT_EQ(client->Call("deductCoins", deduct), 200);
  EXPECT_EQ(store_->GetAccount(id).value.counters.gold, 0);
}

// The challenges are stored under the social id before any account is linked to it. Attaching that
// id is what delivers them.
TEST_P(EndpointsTest, AttachFbLinksTheAccountAndHandsOverWaitingChallengesOnce) {
  std::int64_t id = 0;
  auto client = SignedUp("pw", id);
  std::string socialId;
  const std::string socialToken = SocialToken("Asha", "Rao", socialId);
  for (const char* room : {"r1", "r2", "r3"})
    ASSERT_EQ(store_->AddPendingChallenge(socialId, json{{"roomName", room}}.dump()),
              store::Status::Ok);
  json attach = Credentials(id, "pw");
  attach.update({{"fbId", socialId},
                 {"fbName", "Asha Rao"},
                 {"firebaseToken", "push-1"},
                 {"fbAccessToken", socialToken}});
  json answer;
  ASSERT_EQ(client->Call("attachFB", attach, &answer), 200) << client->last.body;
  EXPECT_EQ(answer["userId"], id);
  EXPECT_EQ(answer["gold"], 1000);
  ASSERT_EQ(answer["challengeList"].size(), 3u);
  // Each list entry is an object with its challenge under the key "0". Index 2 holds "r3", the
  // last one added, so the list keeps the order of adding.
  EXPECT_EQ(answer["challengeList"][2]["0"]["roomName"], "r3");  // the client shows the last
  store::Account account = store_->GetAccount(id).value;
  EXPECT_EQ(account.fbId, socialId);
  EXPECT_EQ(account.fbName, "Asha Rao");
  EXPECT_EQ(account.firebaseToken, "push-1");

  // The same request succeeds a second time but gets an empty list, since the first answer already
  // used up the waiting challenges.
  ASSERT_EQ(client->Call("attachFB", attach, &answer), 200);
  EXPECT_TRUE(answer["challengeList"].empty());
}

TEST_P(EndpointsTest, LogoutEndsTheTokenAndTheNextOneSignsInAgain) {
  std::int64_t id = 0;
  auto client = SignedUp("pw", id);
  const std::string signedInToken = client->token;
  // The answer to a logout carries a new token, which Call takes over. The ended token survives
  // only in signedInToken.
  ASSERT_EQ(client->Call("logout", Credentials(id, "pw")), 200) << client->last.body;
  EXPECT_NE(client->token, signedInToken);

  // The fresh token stands for no account...
  json deduct = Credentials(id, "pw");
  deduct["amount"] = 100;
  // 403 means the token is known but does not belong to this account. The 401 below means the
  // token itself is not known.
  EXPECT_EQ(client->Call("deductCoins", deduct), 403);
  // ...the ended one for nothing at all...
  BackendClient stale(server_->BackendUrl(), publicKey_);
  // It borrows the working client's key, so the ended token is all that sets this request apart.
  stale.key = client->key;
  stale.token = signedInToken;
  EXPECT_EQ(stale.Call("deductCoins", deduct), 401);
  // ...and the fresh one signs in without a new handshake.
  EXPECT_EQ(client->Call("signIn", Credentials(id, "pw")), 200);
  EXPECT_EQ(client->Call("deductCoins", deduct), 200);
  // Of the three deductions of 100, only the last one counted: 1000 - 100 = 900.
  EXPECT_EQ(store_->GetAccount(id).value.counters.gold, 900);
}

// Alice's token is valid and Bob's credentials are correct, yet each pairing of the two gives 403.
// That includes signIn: a token bound to one account cannot be moved to another.
TEST_P(EndpointsTest, ATokenOfAnotherAccountIsRefusedEvenWithThePassword) {
  std::int64_t alice = 0, bob = 0;
  auto aliceClient = SignedUp("alice-pw", alice);
  auto bobClient = SignedUp("bob-pw", bob);
  json deduct = Credentials(bob, "bob-pw");
  deduct["amount"] = 100;
  EXPECT_EQ(aliceClient->Call("deductCoins", deduct), 403);
  EXPECT_EQ(aliceClient->Call("logout", Credentials(bob, "bob-pw")), 403);
  EXPECT_EQ(aliceClient->Call("signIn", Credentials(bob, "bob-pw")), 403);
  std::string bobSocialId;
  // Bob's social token belongs to the id sent with it, so the wrong session token is what is left
  // to refuse.
  const std::string bobSocialToken = SocialToken("Bob", "Ng", bobSocialId);
  json attach = Credentials(bob, "bob-pw");
  attach.update({{"fbId", bobSocialId},
                 {"fbName", "Bob"},
                 {"firebaseToken", ""},
                 {"fbAccessToken", bobSocialToken}});
  EXPECT_EQ(aliceClient->Call("attachFB", attach), 403);
  // The store is read directly to show that the refused calls changed nothing, neither the gold
  // nor the social link.
  EXPECT_EQ(store_->GetAccount(bob).value.counters.gold, 1000);
  EXPECT_TRUE(store_->GetAccount(bob).value.fbId.empty());
  // Bob's own token still works.
  EXPECT_EQ(bobClient->Call("deductCoins", deduct), 200);
}

// The two deductions fall 5 seconds before and 5 seconds after the end of the lifetime counted
// from sign-up. The second fails although the first succeeded in between, so using a session does
// not extend it.
TEST_P(EndpointsTest, TokensExpire) {
  std::int64_t id = 0;
  auto client = SignedUp("pw", id);
  json deduct = Credentials(id, "pw");
  deduct["amount"] = 100;
  Advance(StoreTest::Options().sessionLifetime - std::chrono::seconds(5));
  EXPECT_EQ(client->Call("deductCoins", deduct), 200);
  Advance(std::chrono::seconds(10));
  EXPECT_EQ(client->Call("deductCoins", deduct), 401);
  EXPECT_EQ(client->last.body, "unknown or expired token\n");
  EXPECT_EQ(store_->GetAccount(id).value.counters.gold, 900);
}

// Every election party is listed from the start, with "0" until its first win; other
// names the store holds (an older election's) keep their place by name.
TEST_P(EndpointsTest, PartiesStatsIsPlainJsonWithWinCountsAsTexts) {
  auto client = NewClient();
  // No handshake comes first: this endpoint answers a plain GET without key or token.
  HttpReply fresh = client->Get("getPartiesStats");
  ASSERT_EQ(fresh.status, 200) << fresh.body;
  EXPECT_EQ(json::parse(fresh.body), json::parse(R"({"parties":[{"partyName":"MQM","winCount":"0"},
      {"partyName":"PML","winCount":"0"},{"partyName":"PPP","winCount":"0"},
      {"partyName":"PTI","winCount":"0"}]})"));
  // The wins are deliberately out of order. PTI reaches 3, and the unlisted "Blue" appears before
  // MQM because the list is sorted by name.
  for (const char* party : {"PTI", "PTI", "Blue", "PTI", "MQM"})
    ASSERT_EQ(store_->AddPartyWin(party), store::Status::Ok);
  HttpReply reply = client->Get("getPartiesStats");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(json::parse(reply.body), json::parse(R"({"parties":[{"partyName":"Blue","winCount":"1"},
      {"partyName":"MQM","winCount":"1"},{"partyName":"PML","winCount":"0"},
      {"partyName":"PPP","winCount":"0"},{"partyName":"PTI","winCount":"3"}]})"));
  EXPECT_EQ(client->Post("getPartiesStats", "").status, 405);
}

// Each sign-up gets its own handshake, because the previous sign-up bound the token to an account.
// The third sign-up exceeds the limit of 2, and the fifth handshake exceeds the limit of 4.
TEST_P(EndpointsTest, SignUpsAndHandshakesPerAddressAreLimited) {
  server::Options options = ServerOptions();
  options.signUpsPerMinute = 2;
  options.handshakesPerMinute = 4;
  Restart(options);
  auto client = NewClient();
  ASSERT_EQ(client->HandShake(), 200);
  EXPECT_EQ(client->Call("signUp", {{"password", "a"}}), 200);
  ASSERT_EQ(client->HandShake(), 200);
  EXPECT_EQ(client->Call("signUp", {{"password", "b"}}), 200);
  ASSERT_EQ(client->HandShake(), 200);
  EXPECT_EQ(client->Call("signUp", {{"password", "c"}}), 429);
  // The refused third sign-up left no account row behind.
  EXPECT_EQ(RawTexts("SELECT id FROM accounts").size(), 2u);
  ASSERT_EQ(client->HandShake(), 200);
  EXPECT_EQ(client->HandShake(), 429);
  // A minute later the address may go on.
  Advance(std::chrono::seconds(61));
  EXPECT_EQ(client->HandShake(), 200);
  EXPECT_EQ(client->Call("signUp", {{"password", "d"}}), 200);
}

TEST_P(EndpointsTest, ExpiredSessionsAreDeletedOnATimer) {
  server::Options options = ServerOptions();
  // The purge runs every 50 ms of real time, while expiry follows the clock that Advance moves.
  // The 200 ms sleep therefore spans several purges that must spare the live session.
  options.purgeInterval = std::chrono::milliseconds(50);
  Restart(options);
  std::int64_t id = 0;
  auto client = SignedUp("pw", id);
  ASSERT_EQ(RawTexts("SELECT token_digest FROM sessions").size(), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(RawTexts("SELECT token_digest FROM sessions").size(), 1u);  // still live

  Advance(StoreTest::Options().sessionLifetime + std::chrono::seconds(1));
  // Polls for up to 100 times 20 ms, about 2 seconds, since the deletion happens on the server's
  // timer and not within Advance.
  for (int i = 0; i < 100 && !RawTexts("SELECT token_digest FROM sessions").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(RawTexts("SELECT token_digest FROM sessions").empty());
  EXPECT_TRUE(LogHolds("deleted 1 expired sessions"));
}

// The TEST_P bodies above run only once their suite is instantiated, so a new test in this suite
// is covered on both engines without further registration.
CARROM_STORE_ON_BOTH_ENGINES(EndpointsTest);

}  // namespace
}  // namespace server::testing
