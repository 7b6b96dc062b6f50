// The social-network stand-in and the push service over real HTTP on loopback, on both
// store engines: the Graph reads the game makes, the stand-in's own calls, the pictures,
// push registration, and the account backend's attach that the social network vouches for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "server/backend/backend_fixture.h"

namespace server::testing {
namespace {

using nlohmann::json;
using SocialNetworkTest = BackendTest;

struct Person {
  std::string id;
  std::string loginKey;
};

json Parse(const HttpReply& reply) {
  return json::parse(reply.body, nullptr, false);
}

Person Create(BackendClient& client, const std::string& first, const std::string& last) {
  HttpReply reply =
      client.Post("social/identities", FormEncode({{"first_name", first}, {"last_name", last}}));
  EXPECT_EQ(reply.status, 200) << reply.body;
  json body = Parse(reply);
  return {body.value("id", ""), body.value("login_key", "")};
}

std::string LogIn(BackendClient& client, const Person& person) {
  HttpReply reply =
      client.Post("social/login", FormEncode({{"id", person.id}, {"login_key", person.loginKey}}));
  EXPECT_EQ(reply.status, 200) << reply.body;
  return Parse(reply).value("access_token", "");
}

long Befriend(BackendClient& client, const std::string& token, const std::string& friendId) {
  return client
      .Post("social/friends", FormEncode({{"access_token", token}, {"friend_id", friendId}}))
      .status;
}

TEST_P(SocialNetworkTest, ALoginReadsItsPersonAndMutualFriendsInTheGraphShape) {
  auto client = NewClient();
  const Person ana = Create(*client, "Ana", "Lee");
  const Person bo = Create(*client, " Bo ", "Kim");  // trimmed
  const Person cy = Create(*client, "Cy", "Ōta");
  ASSERT_FALSE(ana.id.empty());
  EXPECT_NE(ana.id, bo.id);
  const std::string token = LogIn(*client, ana);
  ASSERT_EQ(token.size(), 48u);
  EXPECT_EQ(Befriend(*client, token, cy.id), 200);
  EXPECT_EQ(Befriend(*client, token, bo.id), 200);
  EXPECT_EQ(Befriend(*client, token, bo.id), 200);  // again: still one friendship

  HttpReply me = client->Get("graph/me?fields=first_name,last_name,id&access_token=" + token);
  ASSERT_EQ(me.status, 200) << me.body;
  EXPECT_EQ(Parse(me), (json{{"first_name", "Ana"}, {"last_name", "Lee"}, {"id", ana.id}}));
  EXPECT_EQ(Parse(client->Get("graph/me?access_token=" + token)),
            (json{{"id", ana.id}, {"name", "Ana Lee"}}));

  HttpReply friends =
      client->Get("graph/me/friends?fields=first_name,last_name,id&access_token=" + token);
  ASSERT_EQ(friends.status, 200) << friends.body;
  const json expected = {{"data",
                          {{{"first_name", "Cy"}, {"last_name", "Ōta"}, {"id", cy.id}},
                           {{"first_name", "Bo"}, {"last_name", "Kim"}, {"id", bo.id}}}},
                         {"summary", {{"total_count", 2}}}};
  EXPECT_EQ(Parse(friends), expected);

  // The other side sees the friendship too, and no one else is anybody's friend.
  const std::string boToken = LogIn(*client, bo);
  json boFriends = Parse(client->Get("graph/me/friends?fields=id&access_token=" + boToken));
  EXPECT_EQ(boFriends["data"], (json{{{"id", ana.id}}}));

  json permissions = Parse(client->Get("graph/me/permissions?access_token=" + token));
  ASSERT_EQ(permissions["data"].size(), 3u);
  for (const json& p : permissions["data"]) EXPECT_EQ(p["status"], "granted");
  EXPECT_EQ(permissions["data"][2]["permission"], "user_friends");

  json listed = Parse(client->Get("social/identities"));
  ASSERT_EQ(listed["data"].size(), 3u);
  EXPECT_EQ(listed["data"][1], (json{{"id", bo.id}, {"first_name", "Bo"}, {"last_name", "Kim"}}));
  EXPECT_FALSE(listed["data"][0].contains("login_key"));

  for (const std::string& secret : {token, boToken, ana.loginKey, bo.loginKey})
    EXPECT_FALSE(LogHolds(secret)) << "the log holds a token or key";
}

TEST_P(SocialNetworkTest, BadRequestsGetAGraphErrorAndChangeNothing) {
  auto client = NewClient();
  const Person ana = Create(*client, "Ana", "Lee");
  const Person bo = Create(*client, "Bo", "Kim");
  const std::string token = LogIn(*client, ana);
  const std::string longName(41, 'x');
  struct Case {
    const char* what;
    const char* method;
    std::string path;
    std::string body;
    long status;
  };
  const Case cases[] = {
      {"an unknown token", "GET", "graph/me?access_token=0123abcd", "", 401},
      {"no token", "GET", "graph/me/friends", "", 400},
      {"two different tokens", "GET", "graph/me?access_token=" + token + "&access_token=x", "",
       400},
      {"a field the network lacks", "GET", "graph/me?fields=id,email&access_token=" + token, "",
       400},
      {"an unknown Graph path", "GET", "graph/me/feed?access_token=" + token, "", 404},
      {"a write to the Graph", "POST", "graph/me?access_token=" + token, "", 405},
      {"the picture of an unknown id", "GET", "graph/100000000000999/picture?type=normal", "", 404},
      {"the picture of a non-id", "GET", "graph/..%2Fetc/picture", "", 404},
      {"a login with another's key", "POST", "social/login",
       FormEncode({{"id", bo.id}, {"login_key", ana.loginKey}}), 401},
      {"a login as nobody", "POST", "social/login",
       FormEncode({{"id", "100000000000999"}, {"login_key", ana.loginKey}}), 404},
      {"an empty first name", "POST", "social/identities",
       FormEncode({{"first_name", "  "}, {"last_name", "Lee"}}), 400},
      {"a name over the limit", "POST", "social/identities",
       FormEncode({{"first_name", longName}, {"last_name", "Lee"}}), 400},
      {"a control character", "POST", "social/identities",
       FormEncode({{"first_name", "A\nna"}, {"last_name", "Lee"}}), 400},
      {"ill-formed UTF-8", "POST", "social/identities", "first_name=%C3&last_name=Lee", 400},
      {"a malformed form", "POST", "social/identities", "first_name", 400},
      {"befriending without a token", "POST", "social/friends", FormEncode({{"friend_id", bo.id}}),
       401},
      {"befriending nobody", "POST", "social/friends",
       FormEncode({{"access_token", token}, {"friend_id", "100000000000999"}}), 404},
      {"befriending oneself", "POST", "social/friends",
       FormEncode({{"access_token", token}, {"friend_id", ana.id}}), 400},
      {"a push device id too short", "POST", "push/register", FormEncode({{"device", "abc"}}), 400},
      {"a push device id with a slash", "POST", "push/register",
       FormEncode({{"device", "abcdefgh/1"}}), 400},
  };
  for (const Case& c : cases) {
    HttpReply reply =
        std::string(c.method) == "GET" ? client->Get(c.path) : client->Post(c.path, c.body);
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
    json body = Parse(reply);
    EXPECT_TRUE(body.contains("error") && body["error"]["message"].is_string()) << c.what;
  }
  json listed = Parse(client->Get("social/identities"));
  EXPECT_EQ(listed["data"].size(), 2u);
  json friends = Parse(client->Get("graph/me/friends?access_token=" + token));
  EXPECT_TRUE(friends["data"].empty());

  // A token lives as long as a session.
  Advance(std::chrono::hours(25));
  EXPECT_EQ(client->Get("graph/me?access_token=" + token).status, 401);
}

TEST_P(SocialNetworkTest, PicturesArePngsDrawnTheSameForTheSameId) {
  auto client = NewClient();
  const Person ana = Create(*client, "Ana", "Lee");
  const Person bo = Create(*client, "bo", "kim");
  auto widthOf = [](const std::string& png) {
    if (png.size() < 24) return 0u;
    auto byte = [&png](std::size_t i) {
      return static_cast<unsigned>(static_cast<unsigned char>(png[i]));
    };
    return (byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19);
  };
  HttpReply first = client->Get("graph/" + ana.id + "/picture?type=normal");
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(widthOf(first.body), 100u);  // at least 32: the game's loader keeps it
  EXPECT_EQ(client->Get("graph/" + ana.id + "/picture?type=normal").body, first.body);
  EXPECT_NE(client->Get("graph/" + bo.id + "/picture?type=normal").body, first.body);
  EXPECT_EQ(widthOf(client->Get("graph/" + ana.id + "/picture?type=large").body), 200u);
}

TEST_P(SocialNetworkTest, PushRegistrationKeepsOneTokenPerDevice) {
  auto client = NewClient();
  auto tokenOf = [&client](const std::string& device) {
    HttpReply reply = client->Post("push/register", FormEncode({{"device", device}}));
    EXPECT_EQ(reply.status, 200) << reply.body;
    return Parse(reply).value("token", "");
  };
  const std::string first = tokenOf("device-one-1234");
  EXPECT_EQ(first.size(), 48u);
  EXPECT_EQ(tokenOf("device-one-1234"), first);
  EXPECT_NE(tokenOf("device-two-1234"), first);
}

TEST_P(SocialNetworkTest, AttachFbLinksOnlyTheSocialIdItsTokenStandsFor) {
  std::int64_t id = 0;
  auto client = SignedUp("pw", id);
  std::string mine, theirs;
  const std::string myToken = SocialToken("Ana", "Lee", mine);
  const std::string theirToken = SocialToken("Bo", "Kim", theirs);
  ASSERT_EQ(store_->AddPendingChallenge(theirs, json{{"roomId", "r1"}}.dump()), store::Status::Ok);
  auto attach = [&](const std::string& fbId, const std::string& accessToken) {
    json data = {
        {"userId", std::to_string(id)}, {"password", "pw"},    {"fbId", fbId},
        {"fbName", "Ana Lee"},          {"firebaseToken", ""}, {"fbAccessToken", accessToken}};
    return client->Call("attachFB", data);
  };
  EXPECT_EQ(attach(theirs, myToken), 403) << "a foreign social id with my token";
  EXPECT_EQ(client->last.body, "the social access token belongs to another social id\n");
  EXPECT_EQ(attach(theirs, "0123456789abcdef"), 403) << "an unknown token";
  EXPECT_EQ(attach(theirs, ""), 400) << "no token";
  json noToken = {{"userId", std::to_string(id)},
                  {"password", "pw"},
                  {"fbId", theirs},
                  {"fbName", "Bo Kim"},
                  {"firebaseToken", ""}};
  EXPECT_EQ(client->Call("attachFB", noToken), 400) << "an attach as older clients sent it";
  EXPECT_TRUE(store_->GetAccount(id).value.fbId.empty());
  // Bo's waiting challenge stayed his.
  EXPECT_EQ(store_->TakePendingChallenges(theirs).value.size(), 1u);

  EXPECT_EQ(attach(mine, myToken), 200) << client->last.body;
  EXPECT_EQ(store_->GetAccount(id).value.fbId, mine);
  (void)theirToken;
}

TEST_P(SocialNetworkTest, WithAnotherGraphHostTheAttachAsksThatHost) {
  // The game's social network is another server's; this one's own stand-in knows nobody.
  char pattern[] = "/tmp/carrom-graph-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  server::Options networkOptions;
  networkOptions.dataDir = pattern;
  networkOptions.httpPort = 0;
  networkOptions.gamePort = 0;
  std::string error;
  std::unique_ptr<RunningServer> network = RunningServer::Start(networkOptions, error);
  ASSERT_NE(network, nullptr) << error;
  BackendClient networkClient(network->BackendUrl(), network->PublicKeyXml());
  const Person ana = Create(networkClient, "Ana", "Lee");
  const Person bo = Create(networkClient, "Bo", "Kim");
  const std::string token = LogIn(networkClient, ana);

  server::Options options = ServerOptions();
  options.graphApiHost = network->BackendUrl() + "graph";
  Restart(options);
  std::int64_t id = 0;
  auto client = SignedUp("pw", id);
  auto attach = [&](const std::string& fbId, const std::string& accessToken) {
    json data = {
        {"userId", std::to_string(id)}, {"password", "pw"},    {"fbId", fbId},
        {"fbName", "Ana Lee"},          {"firebaseToken", ""}, {"fbAccessToken", accessToken}};
    return client->Call("attachFB", data);
  };
  EXPECT_EQ(attach(bo.id, token), 403);
  EXPECT_EQ(attach(ana.id, "0123456789abcdef"), 403);
  EXPECT_EQ(attach(ana.id, token), 200) << client->last.body;
  EXPECT_EQ(store_->GetAccount(id).value.fbId, ana.id);
  network.reset();
  std::filesystem::remove_all(pattern);
}

CARROM_STORE_ON_BOTH_ENGINES(SocialNetworkTest);

}  // namespace
}  // namespace server::testing
