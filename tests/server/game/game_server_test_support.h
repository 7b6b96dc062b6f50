// What the game server's loopback tests share: a store in a scratch folder, accounts with a
// live session as the backend leaves them after a sign-in, the request envelope and the
// login, a connection that has had its greeting, and the opening of sealed data.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "online/crypto/crypto_utility.h"
#include "server/socketio/socket_io_test_support.h"
#include "server/store/store.h"

namespace server::game::testing {

// An account with a session bound to it.
struct Account {
  store::AccountId id = 0;
  std::string password;
  std::string key;  // the handshake key
  std::string token;
};

// A new folder made from `pattern` (ending in XXXXXX) with an SQLite store in it, at a cheap
// password cost.
inline void OpenScratchStore(std::string pattern, std::string& dir,
                             std::unique_ptr<store::Store>& store) {
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir = pattern;
  store::StoreOptions options;
  options.passwordCost.log2N = 10;
  std::string error;
  store = store::OpenStore(dir + "/accounts.sqlite3", options, error);
  ASSERT_NE(store, nullptr) << error;
}

// Fills `account` with a new account of the store's whose session has the handshake `key`.
inline void OpenAccount(store::Store& store, const std::string& key, Account& account) {
  account.password = "pw-" + key;
  account.key = key;
  const auto now = store::Clock::now();
  account.id = store.CreateAccount(account.password).value;
  account.token = store.RenewSession(store.BeginSession(key, now).value, account.id, now).value;
  EXPECT_GT(account.id, 0);
  EXPECT_FALSE(account.token.empty());
}

// The request envelope: the token and the command with its data sealed with `key`.
inline nlohmann::json Envelope(const std::string& token, const std::string& key,
                               const std::string& command, const nlohmann::json& actionData) {
  const nlohmann::json inner = {{"command", command}, {"actionData", actionData}};
  return {{"token", token},
          {"data", online::CoreUtils::Utilities::CryptoUtility::Encrypt(inner.dump(), key).value}};
}

inline nlohmann::json LoginData(const Account& account,
                                double version = static_cast<double>(1.05f)) {
  return {{"userId", std::to_string(account.id)},
          {"password", account.password},
          {"version", version}};
}

// Sealed socket data opened with `key`; empty when it is not sealed with it.
inline std::string Decrypt(const nlohmann::json& sealed, const std::string& key) {
  if (!sealed.is_string()) return {};
  auto plain = online::CoreUtils::Utilities::CryptoUtility::Decrypt(sealed.get<std::string>(), key);
  return plain.ok() ? plain.value : std::string();
}

// A client connected to the game server on `port` that has had its greeting (which holds
// its id).
inline std::unique_ptr<socketio::testing::RecordingClient> ConnectTo(std::uint16_t port) {
  auto client =
      std::make_unique<socketio::testing::RecordingClient>(socketio::testing::FastClientOptions());
  EXPECT_TRUE(client->client.Connect("ws://127.0.0.1:" + std::to_string(port)));
  EXPECT_TRUE(client->WaitFor(online::wire::SocketIoClientEvent::Kind::kEvent, 1, "OnConnected"));
  return client;
}

// Logs `client` in as `account`, and waits for the server to take him.
inline void LogIn(socketio::testing::RecordingClient& client, const Account& account) {
  client.client.Emit("onLogin", Envelope(account.token, account.key, "", LoginData(account)));
  EXPECT_TRUE(client.WaitFor(online::wire::SocketIoClientEvent::Kind::kEvent, 1, "OnValidated"));
}

}  // namespace server::game::testing
