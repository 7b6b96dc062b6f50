// The account backend's client as the game assembles it: the root's reconnect reaches it
// through the online session and starts a new handshake only once the player is signed in.
#include "app/account_backend.h"

#include <gtest/gtest.h>

#include <string>

#include "match/game_manager.h"
#include "online/backend_fixture.h"

namespace app {
namespace {

using engine::json::Json;

class AccountBackendTest : public online::testing::BackendFixture {};

TEST_F(AccountBackendTest, TheRootsReconnectSignsInAgainOnlyOnceSignedIn) {
  AddDB();
  AccountSession session(*db);
  match::GameManager::Services services;
  services.session = &session;
  match::GameManager& root =
      engine::GameObject::Create("GameManager").AddComponent<match::GameManager>(services);

  ShakeHands("t1");  // the scene's start
  root.Reconnect();
  EXPECT_EQ(http->sent.size(), 2u)
      << "the sign-up is under way; not signed in yet, so no new handshake";
  Opened(Last());
  AnswerEncrypted(AccountAnswer("t2", 12345));
  ASSERT_TRUE(session.IsLoggedIn());

  const std::string firstKey = db->Key();
  root.Reconnect();
  ASSERT_EQ(http->sent.size(), 3u);
  EXPECT_EQ(Endpoint(Last()), "handShake");
  Opened(Last());
  EXPECT_NE(backendKey, firstKey);
  secrets.push_back(firstKey);
  secrets.push_back(backendKey);
  AnswerEncrypted(Json{{"token", "t3"}});
  EXPECT_EQ(Endpoint(Last()), "signIn");
  EXPECT_EQ(Opened(Last())["userId"], "12345");
  AnswerEncrypted(AccountAnswer("t4", 12345));
  EXPECT_EQ(established, (std::vector<std::string>{"t2", "t4"}));
  ExpectNoSecretsLogged();
}

}  // namespace
}  // namespace app
