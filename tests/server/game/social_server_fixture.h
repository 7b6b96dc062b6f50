// A game server on loopback for the tests of friends and private rooms: accounts in a
// SQLite store, clients that log in and then log in socially as the game does
// ("setFBId", "NotifyFBFriendsAboutLogin", the backend's attach, "OnFBLogin"), and helpers
// that open what the server seals for each player. The log is captured for the whole test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/game/game_server_test_support.h"
#include "server/game/game_server.h"
#include "server/socketio/socket_io_test_support.h"

namespace server::game::testing {

class SocialServerTest : public ::testing::Test {
 protected:
  using json = nlohmann::json;
  using RecordingClient = socketio::testing::RecordingClient;

  // A player: his account with a live session, his social identity and his connection.
  struct Player : Account {
    std::string fbId;
    std::string fbName;
    std::unique_ptr<RecordingClient> client;
    std::string SocketId() const;
  };

  void SetUp() override;
  void TearDown() override;

  void StartServer(std::chrono::milliseconds privateRoomWait = std::chrono::minutes(2));

  /// A player logged in to the game server (not yet socially).
  Player LoggedIn(const std::string& key, const std::string& fbId, const std::string& fbName);
  /// A new connection of the player's, logged in with his account and session.
  void Reconnect(Player& player);
  /// The game's social login: the claims, the backend's attach (with `attach`; the store
  /// is changed directly) and "OnFBLogin". Waits until the server has the player online
  /// (with `attach`) or has noted that the store does not confirm him yet. A player whose
  /// account has the social id already (a returning one) is online from his first claim.
  void SocialLogin(Player& player, const std::vector<std::string>& friends, bool attach = true);

  /// Sends the request `command` in the player's envelope.
  static void Send(Player& player, const std::string& command, const json& data);

  /// Waits for the `count`-th socket data (of OnSocketData or OnSocketDataDirect, opened
  /// with the player's key) whose "command" is `command`; null when it does not come.
  static json WaitForSealed(Player& player, const std::string& command, std::size_t count = 1,
                            std::chrono::milliseconds timeout = std::chrono::seconds(5));
  /// The socket data with `command` that the player has received so far.
  static std::vector<json> Sealed(Player& player, const std::string& command);
  /// Plain events named `name` received so far (their data objects).
  static std::vector<json> Plain(Player& player, const std::string& name);
  /// Waits until the log holds `text` at least `count` times.
  bool LogReaches(const std::string& text, std::size_t count = 1,
                  std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

  std::string dir_;
  std::unique_ptr<store::Store> store_;
  std::unique_ptr<GameServer> server_;
  std::unique_ptr<socketio::testing::LogCapture> log_;
};

}  // namespace server::game::testing
