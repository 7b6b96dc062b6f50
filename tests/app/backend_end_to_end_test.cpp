// The game against the real account backend: a carrom-server process on a free loopback
// port with a data folder of its own, reached over real HTTP. The game program itself
// signs up on its first run and in on the next; the backend client in this process shows
// what the programs cannot (the key, the tokens, a refused sign-in, a dropped answer).
// Neither log ever holds the password, a handshake key or a token.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account_backend.h"
#include "app/child_process.h"
#include "engine/backend.h"
#include "engine/credential_store.h"
#include "engine/engine.h"
#include "engine/file_test_support.h"
#include "engine/game_object.h"
#include "engine/json_util.h"
#include "engine/prefs.h"
#include "engine/profile_paths.h"
#include "engine/settings.h"
#include "online/db_script.h"
#include "profile/player_stats.h"

namespace app {
namespace {

using engine::testing::TempDir;
using testing::ChildProcess;

constexpr double kProgramSeconds = 60.0;

// The number after `prefix` in `text`, or "" when there is none.
std::string IdAfter(const std::string& text, const std::string& prefix) {
  std::size_t at = text.find(prefix);
  if (at == std::string::npos) return "";
  at += prefix.size();
  std::size_t end = at;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  return text.substr(at, end - at);
}

class BackendEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string data = (dir / "server").string();
    ChildProcess print({CARROM_SERVER_PROGRAM, "--data", data, "--print-public-key"}, {},
                       dir / "key.txt");
    ASSERT_EQ(print.Wait(kProgramSeconds), 0) << print.Output();
    publicKey = print.Output();
    while (!publicKey.empty() && std::isspace(static_cast<unsigned char>(publicKey.back())))
      publicKey.pop_back();
    server = std::make_unique<ChildProcess>(
        std::vector<std::string>{CARROM_SERVER_PROGRAM, "--data", data, "--http-port", "0", "--game-port", "0",
                                 "--scrypt-log2n", "10"},
        std::vector<std::string>{}, dir / "server.log");
    const std::string ready = "account backend at ";
    ASSERT_TRUE(server->WaitForOutput(ready, kProgramSeconds)) << server->Output();
    const std::string log = server->Output();
    const std::size_t at = log.find(ready) + ready.size();
    baseUrl = log.substr(at, log.find(' ', at) - at);
    ASSERT_EQ(baseUrl.rfind("http://127.0.0.1:", 0), 0u) << baseUrl;
  }

  // One run of the game: headless, 300 frames, the profile "p" under dir/home.
  std::string RunGame(const std::string& name) {
    ChildProcess game({CARROM_PROGRAM, "--headless", "--frames", "300", "--profile", "p", "--set",
                       "backendBaseUrl=" + baseUrl, "--set", "backendRsaPublicKey=" + publicKey},
                      {"XDG_DATA_HOME=" + (dir / "home").string(), "DBUS_SESSION_BUS_ADDRESS",
                       "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "CARROM_LOG=debug"},
                      dir / (name + ".log"));
    EXPECT_EQ(game.Wait(kProgramSeconds), 0) << game.Output();
    return game.Output();
  }

  // Fails when any of `secrets` is in `log`.
  static void ExpectNone(const std::vector<std::string>& secrets, const std::string& log,
                         const std::string& whose) {
    for (const std::string& secret : secrets) {
      if (secret.empty()) continue;
      EXPECT_EQ(log.find(secret), std::string::npos) << whose << " log holds a secret";
    }
  }

  TempDir dir;
  std::string publicKey;
  std::string baseUrl;
  std::unique_ptr<ChildProcess> server;
};

TEST_F(BackendEndToEnd, TheGameSignsUpOnItsFirstRunAndInOnTheNext) {
  const std::string first = RunGame("first");
  const std::string id = IdAfter(first, "Signed up as user ");
  ASSERT_FALSE(id.empty()) << first;
  EXPECT_EQ(first.find("Signed in"), std::string::npos) << first;

  const std::filesystem::path profile = dir / "home" / "carrom" / "profiles" / "p";
  std::optional<std::string> password;
  {
    engine::Prefs prefs(profile / "prefs.json");
    EXPECT_EQ(prefs.GetString("uid"), id);
    engine::CredentialStore credentials("p", profile / "credentials.json", nullptr);
    password = credentials.Get(profile::PlayerStats::kPasswordSecret);
  }
  ASSERT_TRUE(password.has_value());
  EXPECT_EQ(password->size(), online::DBScript::kKeyLength);

  const std::string second = RunGame("second");
  EXPECT_EQ(IdAfter(second, "Signed in as user "), id) << second;
  EXPECT_EQ(second.find("Signed up"), std::string::npos) << second;
  const std::vector<std::string> secrets = {*password};
  ExpectNone(secrets, first, "the game's first");
  ExpectNone(secrets, second, "the game's second");
  ExpectNone(secrets, server->Output(), "the server's");
}

// The backend client of this process, on the real HTTP client, with a profile of its own.
class InProcessClient {
 public:
  InProcessClient(const std::filesystem::path& folder, const std::string& baseUrl,
                  const std::string& publicKey)
      : prefs_(folder / "prefs.json"),
        credentials_("test", folder / "credentials.json", nullptr),
        stats(prefs_, credentials_),
        settings_(engine::AssetsDir() / "settings.json", folder / "none.json",
                  {{"backendBaseUrl", baseUrl}, {"backendRsaPublicKey", publicKey}}),
        db(engine::GameObject::Create("DBScript").AddComponent<online::DBScript>()) {
    subscription_ = db.OnConnectionEstablishedEvent.Subscribe(
        [this](const std::string& token) { established.push_back(token); });
  }

  /// The first frame (the scene starts: the handshake), then frames until every answer
  /// has been handled.
  void Start(const std::function<void()>& afterFirstFrame = {}) {
    engine.Frame(1.0 / 60.0);
    if (afterFirstFrame) afterFirstFrame();
    keys.push_back(db.Key());
    Finish();
  }
  void Finish() {
    engine::HeadlessBackend backend;
    FinishBackendRequests(engine, backend, db, 30.0);
    EXPECT_EQ(db.RequestsInFlight(), 0u);
    tokens.push_back(db.Token());
  }

 private:
  engine::Prefs prefs_;
  engine::CredentialStore credentials_;

 public:
  profile::PlayerStats stats;

 private:
  engine::Settings settings_;
  engine::Engine engine{3};

 public:
  online::DBScript& db;
  std::vector<std::string> established;
  std::vector<std::string> keys;
  std::vector<std::string> tokens;

 private:
  engine::Subscription subscription_;
};

TEST_F(BackendEndToEnd, TheClientSignsUpAndInOverRealHttpAndARefusedSignInRaisesNothing) {
  engine::testing::LogCapture log;
  std::vector<std::string> secrets;
  std::string id;
  std::string password;
  {
    InProcessClient client(dir / "a", baseUrl, publicKey);
    client.Start();
    ASSERT_TRUE(client.db.IsLoggedIn()) << log.All();
    id = client.stats.UId();
    password = client.stats.Password();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(client.established, client.tokens);
    secrets.insert(secrets.end(), client.keys.begin(), client.keys.end());
    secrets.insert(secrets.end(), client.tokens.begin(), client.tokens.end());
  }
  {
    // A second start of the same profile; two handshakes overlap, as two quick
    // reconnects would: the first answer, sealed with the replaced key, is dropped.
    InProcessClient client(dir / "a", baseUrl, publicKey);
    client.Start([&] {
      secrets.push_back(client.db.Key());
      client.db.HandShake();
    });
    EXPECT_TRUE(client.db.IsLoggedIn()) << log.All();
    EXPECT_EQ(client.stats.UId(), id);
    EXPECT_EQ(client.established.size(), 1u);
    EXPECT_NE(log.All().find("handShake answer dropped: it does not decrypt"), std::string::npos)
        << log.All();
    secrets.insert(secrets.end(), client.keys.begin(), client.keys.end());
    secrets.insert(secrets.end(), client.tokens.begin(), client.tokens.end());
  }
  {
    // The same account with a wrong password: the backend refuses the sign-in.
    InProcessClient client(dir / "b", baseUrl, publicKey);
    client.stats.SetUId(id);
    client.stats.SetPassword("WrongPass0");
    client.Start();
    EXPECT_FALSE(client.db.IsLoggedIn());
    EXPECT_TRUE(client.established.empty());
    EXPECT_NE(log.All().find("WWW Error HTTP 4"), std::string::npos) << log.All();
    secrets.insert(secrets.end(), client.keys.begin(), client.keys.end());
    secrets.insert(secrets.end(), client.tokens.begin(), client.tokens.end());
  }
  secrets.push_back(password);
  ExpectNone(secrets, log.All(), "this process's");
  ExpectNone(secrets, server->Output(), "the server's");
}

}  // namespace
}  // namespace app
