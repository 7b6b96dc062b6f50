#include "server/game/social_server_fixture.h"

#include <filesystem>

#include "online/crypto/crypto_utility.h"

namespace server::game::testing {

using online::CoreUtils::Utilities::CryptoUtility;
using online::wire::SocketIoClientEvent;
using socketio::testing::FastClientOptions;
using socketio::testing::WaitUntil;
using Kind = SocketIoClientEvent::Kind;
using nlohmann::json;

std::string SocialServerTest::Player::SocketId() const {
  for (const SocketIoClientEvent& event : client->seen)
    if (event.kind == Kind::kEvent && event.name == "OnConnected")
      return event.Data().value("id", "");
  return {};
}

void SocialServerTest::SetUp() {
  char pattern[] = "/tmp/carrom-social-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dir_ = pattern;
  store::StoreOptions options;
  options.passwordCost.log2N = 10;
  std::string error;
  store_ = store::OpenStore(dir_ + "/accounts.sqlite3", options, error);
  ASSERT_NE(store_, nullptr) << error;
  log_ = std::make_unique<socketio::testing::LogCapture>();
}

void SocialServerTest::TearDown() {
  server_.reset();
  store_.reset();
  log_.reset();
  std::filesystem::remove_all(dir_);
}

void SocialServerTest::StartServer(std::chrono::milliseconds privateRoomWait) {
  GameSettings settings;
  settings.port = 0;
  settings.privateRoomWait = privateRoomWait;
  std::string error;
  server_ = GameServer::Start(*store_, settings, error);
  ASSERT_NE(server_, nullptr) << error;
}

json SocialServerTest::Envelope(const std::string& token, const std::string& key,
                                const std::string& command, const json& actionData) {
  const json inner = {{"command", command}, {"actionData", actionData}};
  return {{"token", token}, {"data", CryptoUtility::Encrypt(inner.dump(), key).value}};
}

SocialServerTest::Player SocialServerTest::LoggedIn(const std::string& key, const std::string& fbId,
                                                    const std::string& fbName) {
  Player player;
  player.password = "pw-" + key;
  player.key = key;
  player.fbId = fbId;
  player.fbName = fbName;
  const auto now = store::Clock::now();
  player.id = store_->CreateAccount(player.password).value;
  player.token = store_->RenewSession(store_->BeginSession(key, now).value, player.id, now).value;
  Reconnect(player);
  return player;
}

void SocialServerTest::Reconnect(Player& player) {
  player.client = std::make_unique<RecordingClient>(FastClientOptions());
  EXPECT_TRUE(player.client->client.Connect("ws://127.0.0.1:" + std::to_string(server_->Port())));
  EXPECT_TRUE(player.client->WaitFor(Kind::kEvent, 1, "OnConnected"));
  const json login = {{"userId", std::to_string(player.id)},
                      {"password", player.password},
                      {"version", static_cast<double>(1.05f)}};
  player.client->client.Emit("onLogin", Envelope(player.token, player.key, "", login));
  EXPECT_TRUE(player.client->WaitFor(Kind::kEvent, 1, "OnValidated"));
}

void SocialServerTest::SocialLogin(Player& player, const std::vector<std::string>& friends,
                                   bool attach) {
  const std::size_t before = log_->CountContaining("online as " + player.fbId);
  const std::size_t notedBefore = log_->CountContaining("has no social id " + player.fbId);
  player.client->client.Emit("setFBId", json{{"id", player.fbId}, {"name", player.fbName}});
  player.client->client.Emit("NotifyFBFriendsAboutLogin", json::array({json(friends)}));
  if (store_->GetAccount(player.id).value.fbId == player.fbId) {
    EXPECT_TRUE(LogReaches("online as " + player.fbId, before + 2)) << player.fbId;
    return;
  }
  // The two claims, each noted as not (yet) confirmed: the account has no social id.
  EXPECT_TRUE(LogReaches("has no social id " + player.fbId, notedBefore + 2)) << player.fbId;
  if (!attach) return;
  ASSERT_TRUE(store_->AttachSocial(player.id, player.fbId, player.fbName, "push").ok());
  Send(player, "OnFBLogin",
       {{"fbId", player.fbId},
        {"fbName", player.fbName},
        {"userId", player.id},
        {"firebaseToken", "push"},
        {"friendsIds", friends}});
  EXPECT_TRUE(LogReaches("online as " + player.fbId, before + 1)) << player.fbId;
}

void SocialServerTest::Send(Player& player, const std::string& command, const json& data) {
  player.client->client.Emit("action", Envelope(player.token, player.key, command, data));
}

std::vector<json> SocialServerTest::Sealed(Player& player, const std::string& command) {
  player.client->Drain();
  std::vector<json> out;
  for (const SocketIoClientEvent& event : player.client->seen) {
    if (event.kind != Kind::kEvent ||
        (event.name != "OnSocketData" && event.name != "OnSocketDataDirect"))
      continue;
    const json& data = event.Data()["data"];
    if (!data.is_string()) continue;
    auto plain = CryptoUtility::Decrypt(data.get<std::string>(), player.key);
    if (!plain.ok()) continue;
    json inner = json::parse(plain.value, nullptr, false);
    if (inner.is_object() && inner.value("command", "") == command) out.push_back(inner);
  }
  return out;
}

json SocialServerTest::WaitForSealed(Player& player, const std::string& command, std::size_t count,
                                     std::chrono::milliseconds timeout) {
  json found;
  WaitUntil(
      [&] {
        std::vector<json> all = Sealed(player, command);
        if (all.size() < count) return false;
        found = all[count - 1];
        return true;
      },
      timeout);
  return found;
}

std::vector<json> SocialServerTest::Plain(Player& player, const std::string& name) {
  player.client->Drain();
  std::vector<json> out;
  for (const SocketIoClientEvent& event : player.client->seen)
    if (event.kind == Kind::kEvent && event.name == name) out.push_back(event.Data());
  return out;
}

bool SocialServerTest::LogReaches(const std::string& text, std::size_t count,
                                  std::chrono::milliseconds timeout) const {
  return WaitUntil([&] { return log_->CountContaining(text) >= count; }, timeout);
}

}  // namespace server::game::testing
