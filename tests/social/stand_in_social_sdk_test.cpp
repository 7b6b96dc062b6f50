// The stand-in social SDK and push messaging against a real carrom-server on loopback: the
// login the game makes (a person chosen or created, his friends befriended), the Graph
// reads that follow, and the push token a device gets.
#include "social/stand_in_social_sdk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/file_test_support.h"
#include "engine/job_queue.h"
#include "online/http/curl_http_client.h"
#include "server/server.h"
#include "social/social_server_support.h"
#include "social/stand_in_push_messaging.h"

namespace social {
namespace {

using engine::json::Json;

class StandInSocialSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    servers = testing::StartSocialServer(dir / "server", error);
    ASSERT_NE(servers, nullptr) << error;
  }

  // One device of one player: its key ring and token store, and the SDK on them.
  struct Device {
    SocialKeyRing keys = SocialKeyRing::InMemory();
    SocialKeyRing token = SocialKeyRing::InMemory();
  };

  std::unique_ptr<StandInSocialSdk> Sdk(Device& device, IdentityChooser chooser) {
    StandInSocialSdk::Options options;
    options.graphHost = servers->BackendUrl() + "graph";
    options.chooser = std::move(chooser);
    options.http = std::make_unique<online::CurlHttpClient>(jobs);
    options.keys = device.keys;
    options.tokenStore = device.token;
    auto sdk = std::make_unique<StandInSocialSdk>(std::move(options));
    bool initialised = false;
    sdk->Init([&](bool ok) { initialised = ok; }, nullptr);
    EXPECT_TRUE(initialised);
    return sdk;
  }

  // Runs the main thread's jobs until `done` or ten seconds have passed.
  bool RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      jobs.RunAll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  SocialLoginResult LogIn(StandInSocialSdk& sdk) {
    std::optional<SocialLoginResult> result;
    sdk.LogInWithReadPermissions({"public_profile", "email", "user_friends"},
                                 [&](const SocialLoginResult& r) { result = r; });
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
    return result.value_or(SocialLoginResult{});
  }

  GraphResult Get(StandInSocialSdk& sdk, const std::string& query) {
    std::optional<GraphResult> result;
    sdk.GraphGet(query, [&](const GraphResult& r) { result = r; });
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
    return result.value_or(GraphResult{});
  }

  engine::testing::TempDir dir;
  engine::JobQueue jobs;
  std::unique_ptr<server::RunningServer> servers;
};

TEST_F(StandInSocialSdkTest, LoginThenProfileAndFriendsAsTheGameReadsThem) {
  Device bo, ana;
  auto boSdk = Sdk(bo, ScriptedIdentityChooser("Bo Kim", {}));
  ASSERT_TRUE(LogIn(*boSdk).loggedIn);
  const std::string boId = Get(*boSdk, "/me?fields=first_name,last_name,id").body.value("id", "");

  // Ana befriends Bo, who is on the network already, and Cy, who is not (yet).
  auto anaSdk = Sdk(ana, ScriptedIdentityChooser("Ana Lee", {"Bo Kim", "Cy Roe"}));
  EXPECT_FALSE(anaSdk->IsLoggedIn());
  SocialLoginResult login = LogIn(*anaSdk);
  ASSERT_TRUE(login.loggedIn) << login.error;
  EXPECT_TRUE(anaSdk->IsLoggedIn());
  EXPECT_EQ(anaSdk->AccessToken().size(), 48u);

  EXPECT_TRUE(Get(*anaSdk, "/me/permissions").ok);
  GraphResult me = Get(*anaSdk, "/me?fields=first_name,last_name,id");
  ASSERT_TRUE(me.ok) << me.error;
  EXPECT_EQ(me.body.value("first_name", ""), "Ana");
  EXPECT_EQ(me.body.value("last_name", ""), "Lee");
  const std::string anaId = me.body.value("id", "");
  GraphResult friends = Get(*anaSdk, "/me/friends?fields=first_name,last_name,id");
  ASSERT_TRUE(friends.ok) << friends.error;
  EXPECT_EQ(friends.body["data"],
            Json::array({Json{{"first_name", "Bo"}, {"last_name", "Kim"}, {"id", boId}}}));
  GraphResult boFriends = Get(*boSdk, "/me/friends?fields=id");
  EXPECT_EQ(boFriends.body["data"], Json::array({Json{{"id", anaId}}}));

  // The same profile logs in as the same person again, even after a restart (a new SDK on
  // the same key ring) and holds its login meanwhile.
  auto again = Sdk(ana, ScriptedIdentityChooser("Ana Lee", {}));
  EXPECT_TRUE(again->IsLoggedIn());
  ASSERT_TRUE(LogIn(*again).loggedIn);
  EXPECT_EQ(Get(*again, "/me?fields=id").body.value("id", ""), anaId);

  // Another profile cannot become this Ana: it gets an Ana Lee of its own.
  Device other;
  auto otherSdk = Sdk(other, ScriptedIdentityChooser("Ana Lee", {}));
  ASSERT_TRUE(LogIn(*otherSdk).loggedIn);
  EXPECT_NE(Get(*otherSdk, "/me?fields=id").body.value("id", ""), anaId);
  EXPECT_FALSE(otherSdk->Service().HoldsKeyOf(anaId));
}

TEST_F(StandInSocialSdkTest, FailuresReachTheCallerAsErrors) {
  Device device;
  device.token.store("not-a-live-token");
  auto sdk = Sdk(device, [](StandInSocialService&, std::function<void(ChosenLogin)> done) {
    ChosenLogin cancelled;
    cancelled.cancelled = true;
    done(cancelled);
  });
  EXPECT_TRUE(sdk->IsLoggedIn()) << "the kept token, until the network refuses it";
  GraphResult stale = Get(*sdk, "/me?fields=id");
  EXPECT_FALSE(stale.ok);
  EXPECT_EQ(stale.error, "Invalid OAuth access token.");
  EXPECT_FALSE(sdk->IsLoggedIn());
  EXPECT_EQ(device.token.load().value_or("?"), "");
  EXPECT_FALSE(Get(*sdk, "me").ok);

  SocialLoginResult cancelled = LogIn(*sdk);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_FALSE(cancelled.loggedIn);

  // A person this profile did not create is not its to log in as.
  std::optional<StandInSocialService::Outcome<StandInSocialService::LoggedIn>> foreign;
  sdk->Service().LogIn("100000000000001", [&](auto outcome) { foreign = outcome; });
  ASSERT_TRUE(foreign.has_value());
  EXPECT_FALSE(foreign->ok());

  // Names are checked before they travel.
  std::string problem;
  EXPECT_FALSE(StandInSocialService::CleanNamePart("   ", "first name", problem));
  EXPECT_EQ(problem, "Please enter a first name.");
  EXPECT_FALSE(StandInSocialService::CleanNamePart(std::string(41, 'a'), "last name", problem));
  EXPECT_EQ(StandInSocialService::CleanNamePart("  Ana ", "first name", problem), "Ana");
}

TEST_F(StandInSocialSdkTest, PushTokenIsIssuedOncePerDevice) {
  SocialKeyRing deviceName = SocialKeyRing::InMemory();
  auto tokenOf = [&](SocialKeyRing ring) {
    StandInPushMessaging::Options options;
    options.serviceUrl = servers->BackendUrl();
    options.http = std::make_unique<online::CurlHttpClient>(jobs);
    options.deviceName = ring;
    StandInPushMessaging push(std::move(options));
    std::string token;
    push.Subscribe([&](const std::string& t) { token = t; }, nullptr);
    EXPECT_TRUE(RunUntil([&] { return !token.empty(); }));
    return token;
  };
  const std::string first = tokenOf(deviceName);
  EXPECT_EQ(first.size(), 48u);
  EXPECT_EQ(tokenOf(deviceName), first);
  EXPECT_NE(tokenOf(SocialKeyRing::InMemory()), first);
}

}  // namespace
}  // namespace social
