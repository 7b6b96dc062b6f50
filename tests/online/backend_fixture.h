// The account backend's client in a fresh scene, against a scripted backend that speaks
// with the real ciphers: it opens the handshake with a test RSA key pair (the public half
// is the setting), learns the client's key from it, opens every later request with that
// key and encrypts its answers with it. The profile lives in a temporary folder, with a
// file-only credential store; every log line is captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/credential_store.h"
#include "engine/engine.h"
#include "engine/file_test_support.h"
#include "engine/game_object.h"
#include "engine/json_util.h"
#include "engine/prefs.h"
#include "engine/profile_paths.h"
#include "engine/settings.h"
#include "online/crypto/aes_cipher.h"
#include "online/db_script.h"
#include "online/scripted_http_client.h"
#include "online/test_rsa_key.h"
#include "profile/player_stats.h"

namespace online::testing {

using engine::json::Json;

class BackendFixture : public ::testing::Test {
 protected:
  static constexpr const char* kBaseUrl = "http://backend.test/carrom/";

  BackendFixture() {
    prefs = std::make_unique<engine::Prefs>(dir / "prefs.json");
    credentials =
        std::make_unique<engine::CredentialStore>("test", dir / "credentials.json", nullptr);
    stats = std::make_unique<profile::PlayerStats>(*prefs, *credentials);
    UseSettings(kBaseUrl, rsa.PublicXml());
  }

  void UseSettings(const std::string& baseUrl, const std::string& publicKeyXml) {
    settings.reset();
    settings = std::make_unique<engine::Settings>(
        engine::AssetsDir() / "settings.json", dir / "no-such-settings.json",
        engine::Settings::Overrides{{"backendBaseUrl", baseUrl},
                                    {"backendRsaPublicKey", publicKeyXml}});
  }

  /// The scene's DBScript on the scripted client; the game-server steps are recorded.
  DBScript& AddDB() {
    DBScript::Services services;
    auto client = std::make_unique<ScriptedHttpClient>();
    http = client.get();
    services.http = std::move(client);
    services.server.Connect = [this](const std::string& url) { connects.push_back(url); };
    services.server.OnFBChallengeInvitation = [this](const Json& c) { challenges.push_back(c); };
    services.server.OnFBLogin = [this](const FBLoginRequest& login) { fbLogins.push_back(login); };
    db = &engine::GameObject::Create("DBScript").AddComponent<DBScript>(std::move(services));
    connection = db->OnConnectionEstablishedEvent.Subscribe(
        [this](const std::string& token) { established.push_back(token); });
    return *db;
  }

  void Frame() { engine.Frame(1.0 / 60.0); }

  const HttpRequest& Last() const { return http->sent.back(); }
  std::string Endpoint(const HttpRequest& request) const {
    return request.url.rfind(kBaseUrl, 0) == 0 ? request.url.substr(std::string(kBaseUrl).size())
                                               : "<elsewhere: " + request.url + ">";
  }

  /// The JSON the client sent as "data", opened as the backend does. A handshake teaches
  /// the backend the client's new key.
  Json Opened(const HttpRequest& request) {
    const std::string data = ScriptedHttpClient::Field(request, "data");
    std::optional<std::string> text;
    if (Endpoint(request) == "handShake") {
      text = rsa.Decrypt(data);
    } else {
      CryptoResult<std::string> opened = AESTest::Decrypt(data, backendKey);
      if (opened.ok()) text = opened.value;
    }
    if (!text) {
      ADD_FAILURE() << Endpoint(request) << ": the backend cannot open \"data\"";
      return Json();
    }
    std::optional<Json> parsed = engine::json::Parse(*text);
    EXPECT_TRUE(parsed.has_value()) << Endpoint(request) << ": not JSON";
    if (!parsed) return Json();
    if (Endpoint(request) == "handShake") backendKey = engine::json::ReadString(*parsed, "key", "");
    return *parsed;
  }

  /// Answers the oldest open request with `answer` encrypted under the learned key.
  void AnswerEncrypted(const Json& answer) {
    CryptoResult<std::string> sealed = AESTest::Encrypt(engine::json::Dump(answer), backendKey);
    ASSERT_TRUE(sealed.ok());
    http->AnswerOk(sealed.value);
    secrets.push_back(engine::json::ReadString(answer, "token", ""));
  }

  /// Runs the first frame and answers the handshake with `token`.
  void ShakeHands(const std::string& token) {
    Frame();
    ASSERT_EQ(http->open.size(), 1u);
    ASSERT_EQ(Endpoint(Last()), "handShake");
    Opened(Last());
    secrets.push_back(backendKey);
    AnswerEncrypted(Json{{"token", token}});
  }

  /// The answer to a sign-up or sign-in for `userId`.
  static Json AccountAnswer(const std::string& token, long long userId) {
    return Json{{"token", token},
                {"data",
                 {{"userId", userId},
                  {"socketServerURL", "ws://127.0.0.1:3000"},
                  {"gold", 1000},
                  {"gems", 7},
                  {"won", 3},
                  {"lost", 2},
                  {"teamWon", 1},
                  {"teamLost", 4},
                  {"totalMatchesPlayed", 9.8}}}};
  }

  /// Fails when a password, key or token the exchange used reached the log.
  void ExpectNoSecretsLogged() {
    std::vector<std::string> all = secrets;
    all.push_back(stats->Password());
    if (db != nullptr) all.push_back(db->Key());
    const std::string text = log.All();
    for (const std::string& secret : all) {
      if (secret.size() < 4) continue;  // too short to tell apart from other text
      EXPECT_EQ(text.find(secret), std::string::npos) << "logged: " << secret;
    }
  }

  engine::testing::LogCapture log;
  engine::testing::TempDir dir;
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::CredentialStore> credentials;
  std::unique_ptr<profile::PlayerStats> stats;
  TestRsaKey rsa;
  std::unique_ptr<engine::Settings> settings;
  engine::Engine engine{7};

  ScriptedHttpClient* http = nullptr;  // owned by the DBScript
  DBScript* db = nullptr;
  std::string backendKey;            // what the backend learned from the last handshake
  std::vector<std::string> secrets;  // every key and token exchanged
  std::vector<std::string> connects;
  std::vector<Json> challenges;
  std::vector<FBLoginRequest> fbLogins;
  std::vector<std::string> established;
  engine::Subscription connection;
};

}  // namespace online::testing
