// What the entry screens (login, mode, lobby, tables, offline choice, version notice) reach
// outside the menus, as small interfaces and callbacks handed over after the screens are
// built. Each may be left out:
//   EntryServer: the game-server client. Without one, a request is logged and dropped,
//     exactly as a request made while unconnected is;
//   SocialLogin: the social-network login and its result;
//   EntryLinks: the root, the profile and the scene steps (layouts, background camera,
//     the waiting screen's room request, the browser).
// Dependencies: engine (Event). Threads: main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/event.h"

namespace match {
class GameManager;
}
namespace profile {
class PlayerStats;
}

namespace screens {

class EntryServer {
 public:
  virtual ~EntryServer() = default;
  /// True while the client is back in a game it had dropped out of.
  virtual bool IsRejoined() const = 0;
  /// Closes the socket, gives it `address` and connects again.
  virtual void Reconnect(const std::string& address) = 0;
  /// Raised with each command of the socket client ("OnConnected", "OnDisconnected", ...).
  virtual engine::Event<const std::string&>& OnCommandEvent() = 0;
};

class SocialLogin {
 public:
  virtual ~SocialLogin() = default;
  virtual bool IsLogedIn() const = 0;
  /// Starts the login; OnFBLoginResultEvent reports how it ended.
  virtual void FBLogin() = 0;
  virtual engine::Event<bool>& OnFBLoginResultEvent() = 0;
};

/// The command the socket client raises when the connection to the game server is up.
inline constexpr std::string_view kOnConnectedCommand = "OnConnected";

struct EntryLinks {
  match::GameManager* root = nullptr;     ///< nullptr: the scene's GameManager, if any
  profile::PlayerStats* stats = nullptr;  ///< nullptr: the current profile, if any
  EntryServer* server = nullptr;          ///< nullptr: requests are logged and dropped
  SocialLogin* social = nullptr;          ///< nullptr: no social login (guest and offline remain)
  std::function<void()> setupClassicScreen;           ///< the game screen's one-board layout
  std::function<void()> setupArcadeScreen;            ///< the game screen's arcade layout
  std::function<void(int)> setBackgroundCameraDepth;  ///< 1: behind the game
  std::function<void()> joinRoom;                     ///< the waiting screen's room request
  std::function<void(const std::string&)> openURL;    ///< the platform's browser

  match::GameManager* Root() const;
  profile::PlayerStats* Stats() const;
};

/// The socket address of a game server typed in by hand, or "" when `host` is not a plain
/// host name or address (letters, digits, '.', '-'): anything else could point the socket
/// at another path or port than the game's.
std::string ManualServerAddress(std::string_view host);

/// Logs that a request to the game server was dropped because nothing can carry it.
void DropRequest(std::string_view request);

}  // namespace screens
