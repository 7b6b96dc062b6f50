#include "server/game/social_server_fixture.h"

#include <filesystem>

namespace server::game::testing {

using online::wire::SocketIoClientEvent;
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
  OpenScratchStore("/tmp/carrom-social-test-XXXXXX", dir_, store_);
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

SocialServerTest::Player SocialServerTest::LoggedIn(const std::string& key, const std::string& fbId,
                                                    const std::string& fbName) {
  Player player;
  OpenAccount(*store_, key, player);
  player.fbId = fbId;
  player.fbName = fbName;
  Reconnect(player);
  return player;
}

void SocialServerTest::Reconnect(Player& player) {
  player.client = ConnectTo(server_->Port());
  LogIn(*player.client, player);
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
    const std::string plain = Decrypt(event.Data()["data"], player.key);
    if (plain.empty()) continue;
    json inner = json::parse(plain, nullptr, false);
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
