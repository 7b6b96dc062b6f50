// The push token: what the push-messaging library issues becomes the profile's token, each
// renewal replacing it; a message is only logged with its sender.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/credential_store.h"
#include "engine/engine.h"
#include "engine/file_test_support.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "profile/player_stats.h"
#include "social/fire_base_script.h"
#include "social/social_sdk.h"

namespace social {
namespace {

struct ScriptedPush : PushMessaging {
  void Subscribe(std::function<void(const std::string&)> onToken,
                 std::function<void(const std::string&)> onMessage) override {
    ++subscriptions;
    token = std::move(onToken);
    message = std::move(onMessage);
  }
  int subscriptions = 0;
  std::function<void(const std::string&)> token;
  std::function<void(const std::string&)> message;
};

class FireBaseScriptTest : public ::testing::Test {
 protected:
  FireBaseScriptTest() {
    prefs = std::make_unique<engine::Prefs>(dir / "prefs.json");
    credentials = std::make_unique<engine::CredentialStore>("test", dir / "credentials.json", nullptr);
    stats = std::make_unique<profile::PlayerStats>(*prefs, *credentials);
  }

  // Members are destroyed in reverse order: the engine goes before the push and stats the script
  // holds pointers to, and the directory outlives the objects using its paths.
  engine::testing::TempDir dir;
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::CredentialStore> credentials;
  std::unique_ptr<profile::PlayerStats> stats;
  ScriptedPush push;
  engine::Engine engine;
};

TEST_F(FireBaseScriptTest, TheIssuedTokenIsTheProfilesAndMessagesAreOnlyLogged) {
  auto& script = engine::GameObject::Create("FireBase").AddComponent<FireBaseScript>(&push, stats.get());
  EXPECT_EQ(push.subscriptions, 0) << "it follows the library from its start";
  engine.Frame(1.0 / 60);
  ASSERT_EQ(push.subscriptions, 1);

  engine::testing::LogCapture log;
  push.token("fcm-token-1");
  EXPECT_EQ(stats->FireBaseToken(), "fcm-token-1");
  push.token("fcm-token-2");
  EXPECT_EQ(stats->FireBaseToken(), "fcm-token-2");
  EXPECT_EQ(prefs->GetString("FIRE_BASE_TOKEN"), "") << "held in memory only";

  push.message("carrom-server");
  EXPECT_NE(log.All().find("Received a new message from: carrom-server"), std::string::npos);
  // The capture began before both tokens were issued, so this covers their arrival as well as the
  // message.
  EXPECT_EQ(log.All().find("fcm-token"), std::string::npos);
  EXPECT_EQ(stats->FireBaseToken(), "fcm-token-2");

  // A token that arrives after the component is gone is dropped.
  engine::Destroy(script.gameObject());
  engine.Frame(1.0 / 60);
  push.token("late");
  EXPECT_EQ(stats->FireBaseToken(), "fcm-token-2");
}

}  // namespace
}  // namespace social
