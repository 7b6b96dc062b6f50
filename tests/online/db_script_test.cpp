/*
 * Drives a DBScript against a scripted backend and checks the requests it sends, the events it
 * raises and what it leaves in the profile and the log. A test fills the profile, adds the client,
 * answers the handshake, then takes turns reading the newest request and answering it. Encrypted
 * answers use the key the client chose for its handshake and carry the token for its next request,
 * so the profile must be ready before the handshake and the handshake answered before the sign-in.
 * A table runs one test body over several bad sign-in answers, and the last test measures the
 * random text generator alone.
 */
#include "online/db_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "online/backend_fixture.h"
#include "online/crypto/random_key.h"

namespace online {
namespace {

using engine::json::Json;
using testing::BackendFixture;
using testing::ScriptedHttpClient;

// The length check matters beside the alphabet check, because all_of is true for an empty string.
bool IsKeyText(const std::string& text) {
  return text.size() == DBScript::kKeyLength && std::all_of(text.begin(), text.end(), [](char c) {
           return DBUtils::kKeyAlphabet.find(c) != std::string_view::npos;
         });
}

class DBScriptTest : public BackendFixture {
 protected:
  // A profile that signed up before.
  void StoreAccount() {
    // A stored id is what makes the client send "signIn" after the handshake. With an empty id it
    // sends "signUp", so this must run before the handshake is answered.
    stats->SetUId("777");
    stats->SetPassword("Pw3xQ9mZ2a");
  }
  // Handshake and sign-in of the stored account, answered with tokens t1 and t2.
  void SignIn() {
    // Afterwards sent[0] is the handshake, sent[1] the sign-in, and the token is t2; tests that
    // call this count on that state.
    StoreAccount();
    AddDB();
    ShakeHands("t1");
    ASSERT_EQ(Endpoint(Last()), "signIn");
    Opened(Last());
    AnswerEncrypted(AccountAnswer("t2", 777));
    // A failed ASSERT returns from this helper, not from the test that called it, so the test's
    // later failures may only follow from this one.
    ASSERT_TRUE(db->IsLoggedIn());
  }
};

TEST_F(DBScriptTest, FirstStartSignsUpWithOnlyAPasswordStoresTheAccountAndConnects) {
  std::vector<std::string> notices;
  // Subscribed before the client exists, so the counts at the end cover the whole sign-up.
  engine::Subscription counters =
      stats->OnUpdateEvent.Subscribe([&](const std::string& name) { notices.push_back(name); });
  AddDB();
  EXPECT_TRUE(http->sent.empty()) << "nothing is sent before the scene starts";
  Frame();

  ASSERT_EQ(http->sent.size(), 1u);
  // Kept in a variable because the answer below makes the client send its next request, and Last()
  // then means that one.
  const HttpRequest shake = Last();
  EXPECT_EQ(shake.method, HttpMethod::Post);
  EXPECT_EQ(Endpoint(shake), "handShake");
  ASSERT_EQ(shake.form.size(), 1u) << "the handshake carries \"data\" only";
  const Json key = Opened(shake);
  EXPECT_EQ(key.size(), 1u);
  EXPECT_EQ(backendKey, db->Key());
  EXPECT_TRUE(IsKeyText(db->Key())) << db->Key();
  // The key is made up during the run, so the test has to add it by hand to the texts that must
  // not appear in the log.
  secrets.push_back(db->Key());
  AnswerEncrypted(Json{{"token", "t1"}});

  ASSERT_EQ(http->sent.size(), 2u);
  const HttpRequest signUp = Last();
  EXPECT_EQ(Endpoint(signUp), "signUp");
  EXPECT_EQ(ScriptedHttpClient::Field(signUp, "token"), "t1");
  const Json payload = Opened(signUp);
  ASSERT_TRUE(payload.is_object());
  EXPECT_EQ(payload.size(), 1u) << "only the password: " << payload.size() << " fields";
  const std::string password = engine::json::ReadString(payload, "password", "");
  EXPECT_TRUE(IsKeyText(password));
  EXPECT_EQ(stats->Password(), password);
  // Read while the sign-up is still unanswered. A client that saved the password on success would
  // fail here, and could lose the password of an account the backend had already made.
  EXPECT_EQ(credentials->Get(profile::PlayerStats::kPasswordSecret), password)
      << "stored before the answer";
  EXPECT_FALSE(db->IsLoggedIn());

  AnswerEncrypted(AccountAnswer("t2", 12345));
  EXPECT_TRUE(db->IsLoggedIn());
  // The id goes into the answer as the number 12345 and is kept as text, in the profile and under
  // "uid" in the prefs.
  EXPECT_EQ(stats->UId(), "12345");
  EXPECT_EQ(prefs->GetString("uid"), "12345");
  EXPECT_EQ(connects, std::vector<std::string>{"ws://127.0.0.1:3000"});
  EXPECT_EQ(established, std::vector<std::string>{"t2"});
  EXPECT_EQ(db->Token(), "t2");
  // The seven figures all differ, so two swapped fields would show. The extra parentheses keep the
  // commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::vector<int>{stats->Gold(), stats->Gems(), stats->Won(), stats->Lost(),
                              stats->TeamWon(), stats->TeamLost(), stats->TotalMatchesPlayed()}),
            (std::vector<int>{1000, 7, 3, 2, 1, 4, 9}));
  EXPECT_EQ(std::count(notices.begin(), notices.end(), "GOLD_UPDATED"), 1);
  EXPECT_EQ(std::count(notices.begin(), notices.end(), "TOTAL_MATCHES_PLAYED"), 1);
  EXPECT_EQ(db->RequestsInFlight(), 0u);

  const std::string all = log.All();
  EXPECT_NE(all.find("Signed up as user 12345"), std::string::npos) << all;
  EXPECT_EQ(all.find("Signed in"), std::string::npos);
  ExpectNoSecretsLogged();
}

TEST_F(DBScriptTest, LaterStartSignsInWithTheStoredIdAndPassword) {
  SignIn();
  const HttpRequest signIn = http->sent[1];
  // Compares the whole object, so an extra field fails too, and the user id must be the text
  // "777", not a number.
  EXPECT_EQ(Opened(signIn), (Json{{"userId", "777"}, {"password", "Pw3xQ9mZ2a"}}));
  EXPECT_EQ(ScriptedHttpClient::Field(signIn, "token"), "t1");
  EXPECT_EQ(stats->Password(), "Pw3xQ9mZ2a") << "the account keeps its password";
  EXPECT_EQ(established, std::vector<std::string>{"t2"});
  EXPECT_NE(log.All().find("Signed in as user 777"), std::string::npos) << log.All();
  ExpectNoSecretsLogged();
}

TEST_F(DBScriptTest, EveryEncryptedAnswerReplacesTheTokenAndRequestsCarryTheLatest) {
  SignIn();
  EXPECT_EQ(db->Token(), "t2");

  db->Deduct();
  EXPECT_EQ(Endpoint(Last()), "deductCoins");
  EXPECT_EQ(ScriptedHttpClient::Field(Last(), "token"), "t2");
  EXPECT_EQ(Opened(Last()), (Json{{"userId", "777"}, {"password", "Pw3xQ9mZ2a"}, {"amount", 100}}));
  AnswerEncrypted(Json{{"token", "t3"}});
  EXPECT_EQ(db->Token(), "t3");

  db->Logout();
  EXPECT_EQ(Endpoint(Last()), "logout");
  // The token moves on with each answer: t1 from the handshake, t2 from the sign-in, t3 from the
  // deduction. The logout therefore carries t3, and its own answer brings t4.
  EXPECT_EQ(ScriptedHttpClient::Field(Last(), "token"), "t3");
  EXPECT_EQ(Opened(Last()), (Json{{"userId", "777"}, {"password", "Pw3xQ9mZ2a"}}));
  AnswerEncrypted(Json{{"token", "t4"}});
  EXPECT_EQ(db->Token(), "t4");

  // A new handshake (the root's reconnect) renews the key, and its answer the token.
  const std::string oldKey = db->Key();
  db->HandShake();
  // The new handshake is read before it is answered, since the answer must be encrypted under the
  // new key; the client drops an answer made with another one.
  Opened(Last());
  EXPECT_NE(db->Key(), oldKey);
  AnswerEncrypted(Json{{"token", "t5"}});
  EXPECT_EQ(db->Token(), "t5");
  // It signs in rather than up, which shows that the logout left the stored id in place.
  EXPECT_EQ(Endpoint(Last()), "signIn");
  EXPECT_EQ(ScriptedHttpClient::Field(Last(), "token"), "t5");
  secrets.push_back(oldKey);
  ExpectNoSecretsLogged();
}

// The striker in use goes to the account; one whose purchase is still on its way waits
// for the purchase's answer, since the backend refuses a striker it does not know as bought.
TEST_F(DBScriptTest, TheStrikerInUseIsSentAfterThePurchaseThatNamesIt) {
  SignIn();
  const Json account = {{"userId", "777"}, {"password", "Pw3xQ9mZ2a"}};
  db->PurchaseStriker("s004");
  ASSERT_EQ(Endpoint(Last()), "purchaseStriker");
  // Counted after the purchase went out, so an unchanged count means that naming the striker sent
  // nothing.
  const std::size_t sent = http->sent.size();
  db->SetStrikerInUse("s004");
  EXPECT_EQ(http->sent.size(), sent) << "held back until the purchase is answered";

  AnswerEncrypted(
      Json{{"token", "t2"},
           {"data", {{"gold", 600}, {"strikerId", "s004"}, {"ownedStrikers", {"s004"}}}}});
  // Exactly one more request: the purchase's answer releases the held striker once.
  ASSERT_EQ(http->sent.size(), sent + 1);
  EXPECT_EQ(Endpoint(Last()), "setStrikerInUse");
  Json named = account;
  named["strikerId"] = "s004";
  EXPECT_EQ(Opened(Last()), named);
  AnswerEncrypted(Json{{"token", "t2"}, {"data", {{"strikerInUse", "s004"}}}});

  // With no purchase on its way it goes at once.
  db->SetStrikerInUse("s001");
  EXPECT_EQ(Endpoint(Last()), "setStrikerInUse");
  named["strikerId"] = "s001";
  EXPECT_EQ(Opened(Last()), named);
  ExpectNoSecretsLogged();
}

TEST_F(DBScriptTest, TheSignInsStrikerInUseIsRaisedAfterTheOwnedList) {
  StoreAccount();
  AddDB();
  // Both handlers write to one list, because two separate lists could not show which event came
  // first.
  std::vector<std::string> order;
  engine::Subscription owned = db->OnOwnedStrikersReceived.Subscribe(
      [&](const std::vector<std::string>& ids) { order.push_back("owned " + ids.at(0)); });
  engine::Subscription inUse = db->OnStrikerInUseReceived.Subscribe(
      [&](const std::string& id) { order.push_back("in use " + id); });
  ShakeHands("t1");
  Opened(Last());
  Json answer = AccountAnswer("t2", 777);
  // A braced list with one string becomes a JSON array of one element, while strikerInUse below is
  // a plain string.
  answer["data"]["ownedStrikers"] = {"s004"};
  answer["data"]["strikerInUse"] = "s004";
  AnswerEncrypted(answer);
  EXPECT_EQ(order, (std::vector<std::string>{"owned s004", "in use s004"}));
}

TEST_F(DBScriptTest, SocialAttachSendsTheIdentityAndShowsOnlyTheLastChallenge) {
  SignIn();
  stats->SetFBId("fb-42");
  stats->SetFBName("Asha");
  stats->SetFireBaseToken("push-1");
  // Supplies the access token when FB() is called without one. The second call below passes its
  // own, and that one is sent although this provider is still set.
  db->SetFBAccessTokenProvider([] { return std::string("social-token-1"); });
  const Json friends = Json::array({Json{{"id", "fb-7"}, {"name", "Ravi"}}});
  db->FB(friends);
  EXPECT_EQ(Endpoint(Last()), "attachFB");
  // The social access token rides along, so the backend can ask the network whose it is.
  EXPECT_EQ(Opened(Last()), (Json{{"userId", "777"},
                                  {"password", "Pw3xQ9mZ2a"},
                                  {"fbId", "fb-42"},
                                  {"fbName", "Asha"},
                                  {"firebaseToken", "push-1"},
                                  {"fbAccessToken", "social-token-1"}}));
  Json answer = AccountAnswer("t3", 777);
  answer["data"]["gold"] = 1500;
  answer["data"]["challengeList"] =
      Json::array({Json{{"0", {{"room", "r1"}}}}, Json{{"0", {{"room", "r2"}}}},
                   Json{{"0", {{"room", "r3"}}}}});
  AnswerEncrypted(answer);

  // Of r1, r2 and r3 only the last is raised, and without the "0" that wraps it in the list.
  EXPECT_EQ(challenges, std::vector<Json>{Json({{"room", "r3"}})});
  EXPECT_EQ(stats->Gold(), 1500);
  ASSERT_EQ(fbLogins.size(), 1u);
  EXPECT_EQ(fbLogins[0].userId, 777);
  EXPECT_EQ(fbLogins[0].fbId, "fb-42");
  EXPECT_EQ(fbLogins[0].fbName, "Asha");
  EXPECT_EQ(fbLogins[0].fireBaseToken, "push-1");
  // The friends are not in the request checked above; they reach the listeners from the argument
  // of FB().
  EXPECT_EQ(fbLogins[0].friends, friends);
  EXPECT_EQ(db->FBFriendsList(), friends);
  EXPECT_EQ(db->Token(), "t3");

  // No pending challenge: nothing is shown. The social network's access token goes along
  // (encrypted, never logged) for the backend to ask the network whose id it is.
  db->FB(friends, "EAAB-social-access");
  EXPECT_EQ(Opened(Last()).value("fbAccessToken", ""), "EAAB-social-access");
  AnswerEncrypted(AccountAnswer("t4", 777));
  // Still the one challenge from the first answer.
  EXPECT_EQ(challenges.size(), 1u);
  ExpectNoSecretsLogged();
  EXPECT_EQ(log.All().find("EAAB-social-access"), std::string::npos);
}

TEST_F(DBScriptTest, ElectionStatisticsArePlainJsonAndLeaveTheTokenAlone) {
  SignIn();
  std::vector<Json> loaded;
  engine::Subscription s =
      db->OnElectionDataLoaded.Subscribe([&](const Json& r) { loaded.push_back(r); });
  db->LoadElectionData();
  EXPECT_EQ(Last().method, HttpMethod::Get);
  EXPECT_EQ(Endpoint(Last()), "getPartiesStats");
  EXPECT_TRUE(Last().form.empty());
  const Json parties = {
      {"parties", Json::array({Json{{"partyName", "Blue"}, {"winCount", "12"}}})}};
  // Sent without encryption, and the listener gets the same JSON back, with winCount still the
  // text "12".
  http->AnswerOk(engine::json::Dump(parties));
  EXPECT_EQ(loaded, std::vector<Json>{parties});
  EXPECT_EQ(db->Token(), "t2");
}

// The ways a sign-in can end without an account: each is one warning line, no connection,
// no event, and the profile as it was.
struct FailedSignIn {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Takes the key as an argument because the table is built before a test has one. As a plain
  // function pointer it accepts only lambdas that capture nothing.
  HttpResponse (*answer)(const std::string& backendKey);
  const char* logged;
};

// The HTTP side reports success with status 200, so a case built on this fails because of its
// content.
HttpResponse Encrypted(const std::string& text, const std::string& key) {
  return HttpResponse{true, 200, AESTest::Encrypt(text, key).value, {}};
}

const FailedSignIn kFailedSignIns[] = {
    {"HttpError",
     [](const std::string&) {
       // The body and the error text differ on purpose: the log line is expected to quote the
       // error, "HTTP 500: down".
       return HttpResponse{false, 500, "down\n", "HTTP 500: down"};
     },
     "WWW Error HTTP 500: down"},
    {"NoAnswer",
     [](const std::string&) {
       return HttpResponse{false, 0, "", "Connection refused"};
     },
     "WWW Error Connection refused"},
    {"OtherKey", [](const std::string&) { return Encrypted(R"({"token":"x1"})", "WrongKey00"); },
     "signIn answer dropped: it does not decrypt"},
    {"NotBase64",
     [](const std::string&) {
       return HttpResponse{true, 200, "<html>oops</html>", {}};
     },
     "signIn answer dropped: it does not decrypt"},
    {"NotJson", [](const std::string& key) { return Encrypted("{\"token\":", key); },
     "signIn answer dropped: it is not a JSON object"},
    {"NoUserId",
     [](const std::string& key) { return Encrypted(R"({"token":"x2","data":{}})", key); },
     "sign-in answer dropped: it names no user id"},
};

// WithParamInterface adds just GetParam(). TestWithParam would bring in a second ::testing::Test
// base beside the fixture's own.
class FailedSignInTest : public DBScriptTest, public ::testing::WithParamInterface<FailedSignIn> {};

TEST_P(FailedSignInTest, RaisesNoConnectionAndLeavesTheProfileAsItWas) {
  StoreAccount();
  AddDB();
  ShakeHands("t1");
  ASSERT_EQ(Endpoint(Last()), "signIn");
  http->Answer(GetParam().answer(backendKey));

  EXPECT_FALSE(db->IsLoggedIn());
  EXPECT_TRUE(established.empty());
  EXPECT_TRUE(connects.empty());
  EXPECT_EQ(stats->UId(), "777");
  EXPECT_EQ(stats->Gold(), 0);
  // The two are the handshake and the sign-in.
  EXPECT_EQ(http->sent.size(), 2u) << "no retry";
  EXPECT_EQ(db->RequestsInFlight(), 0u);
  // The NoUserId answer decrypts to a JSON object holding the token x2, so t1 is not expected to
  // survive it. In the other cases no token can be read from the answer.
  if (std::string(GetParam().name) != "NoUserId") {
    EXPECT_EQ(db->Token(), "t1");
  }
  EXPECT_NE(log.All().find(GetParam().logged), std::string::npos) << log.All();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << log.All();
  ExpectNoSecretsLogged();
}

INSTANTIATE_TEST_SUITE_P(DBScript, FailedSignInTest, ::testing::ValuesIn(kFailedSignIns),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DBScriptTest, AFailedHandshakeGoesNoFurtherAndASignUpWithoutAnswerSignsUpAgain) {
  AddDB();
  Frame();
  http->Answer(HttpResponse{false, 403, "", "HTTP 403"});
  // Just the handshake: without its answer there is no token to sign up with.
  EXPECT_EQ(http->sent.size(), 1u);
  EXPECT_NE(log.All().find("WWW Error HTTP 403"), std::string::npos);

  // The sign-up is sent but never answered: the password stays, the id stays empty, and
  // the next handshake signs up again with a new password.
  db->HandShake();
  Opened(Last());
  AnswerEncrypted(Json{{"token", "t1"}});
  const std::string first = engine::json::ReadString(Opened(Last()), "password", "");
  EXPECT_EQ(stats->Password(), first);
  // Forgets the pending sign-up, so the next answer goes to the new handshake.
  http->open.clear();  // its answer never arrives
  db->HandShake();
  Opened(Last());
  AnswerEncrypted(Json{{"token", "t2"}});
  EXPECT_EQ(Endpoint(Last()), "signUp");
  const std::string second = engine::json::ReadString(Opened(Last()), "password", "");
  EXPECT_NE(second, first);
  EXPECT_EQ(stats->Password(), second);
  EXPECT_EQ(stats->UId(), "");
  // The profile no longer holds the abandoned password, but it must stay out of the log as well.
  secrets.push_back(first);
  ExpectNoSecretsLogged();
}

TEST_F(DBScriptTest, ASignUpWhosePasswordCannotBeStoredIsNotSent) {
  // The credential store's folder cannot be made: a file stands in its place.
  engine::testing::WriteText(dir / "blocker", "");
  // The profile was built on the old credential store, so it is destroyed before that store is
  // replaced.
  stats.reset();
  credentials = std::make_unique<engine::CredentialStore>(
      "test", dir / "blocker" / "credentials.json", nullptr);
  stats = std::make_unique<profile::PlayerStats>(*prefs, *credentials);
  AddDB();
  ShakeHands("t1");
  // The one request is the handshake; the sign-up stops before it is sent.
  EXPECT_EQ(http->sent.size(), 1u) << "an account whose password is lost could never sign in";
  EXPECT_NE(log.All().find("sign-up not started: the password cannot be stored"), std::string::npos)
      << log.All();
  ExpectNoSecretsLogged();
}

TEST_F(DBScriptTest, WithoutABackendKeyNothingIsSentAndOneLineSaysOnlinePlayIsOff) {
  UseSettings(kBaseUrl, "");
  AddDB();
  Frame();
  Frame();
  EXPECT_TRUE(http->sent.empty());
  const std::string all = log.All();
  EXPECT_NE(all.find("online play is off"), std::string::npos) << all;
  // Having online play switched off counts as a normal setup, so the line must be logged below
  // warning level.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0) << all;
}

TEST(DBUtils, RandomStringsUseEveryCharacterEquallyOften) {
  // Length zero is a success holding an empty string, not an empty optional.
  EXPECT_EQ(DBUtils::GetUniqueKeyLinq(0), "");
  // 10,000 draws of each of the 62 characters expected; a plain "byte % 62" would give the
  // first eight about 12,100 each and the rest about 9,700.
  constexpr std::size_t kPerCharacter = 10'000;
  std::optional<std::string> text =
      DBUtils::GetUniqueKeyLinq(kPerCharacter * DBUtils::kKeyAlphabet.size());
  ASSERT_TRUE(text.has_value());
  std::array<std::size_t, 256> counts{};
  // char may be signed, and a negative value would index outside the array.
  for (char c : *text) ++counts[static_cast<unsigned char>(c)];
  for (char c : DBUtils::kKeyAlphabet) {
    const std::size_t n = counts[static_cast<unsigned char>(c)];
    // With 620,000 draws the standard deviation is about 100, so 600 leaves some six deviations on
    // either side. The biased "byte % 62" is caught by the upper bound: 12,100 exceeds 10,600,
    // while 9,700 still passes the lower one.
    EXPECT_GT(n, kPerCharacter - 600) << c;
    EXPECT_LT(n, kPerCharacter + 600) << c;
    // Cleared once checked, so whatever is left in the array belongs to characters outside the
    // alphabet.
    counts[static_cast<unsigned char>(c)] = 0;
  }
  EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), 0u)
      << "a character outside the alphabet";
  // Two honest draws of ten characters agree about once in 62^10, roughly 8 * 10^17, so a match
  // means the generator repeats itself.
  EXPECT_NE(DBUtils::GetUniqueKeyLinq(10), DBUtils::GetUniqueKeyLinq(10));
}

}  // namespace
}  // namespace online
