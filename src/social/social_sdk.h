// SocialSdk: what the game asks of the social network's client library: initialisation with a
// callback for when the network's own screens hide or show the game, a login that asks for read
// permissions, Graph API reads (HTTP GET of a path below the Graph API host), the friend
// invitation dialog and the current access token. The machine has no such library: the game's
// stand-in (StandInSocialSdk) talks to the social-network service of carrom-server and asks the
// player to choose an identity in a dialog of the game itself; tests use a scripted one.
// Every callback runs on the main thread.
// Dependencies: engine (json). Threads: main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/json_util.h"

namespace social {

struct SocialLoginResult {
  bool loggedIn = false;  ///< a user is logged in with the permissions asked for
  bool cancelled = false; ///< the player closed the dialog
  std::string error;      ///< why not, safe to log ("" on success or cancellation)
};

struct GraphResult {
  bool ok = false;
  std::string error;          ///< safe to log; never holds the access token
  engine::json::Json body;    ///< the answer's JSON when ok
};

class SocialSdk {
 public:
  using InitDone = std::function<void(bool success)>;
  /// Raised when the network's screens cover the game (false) or give it back (true).
  using HideCallback = std::function<void(bool isGameShown)>;

  virtual ~SocialSdk() = default;

  virtual bool IsInitialized() const = 0;
  virtual void Init(InitDone onDone, HideCallback onHideUnity) = 0;
  /// Tells the network that the app is in use (its statistics only).
  virtual void ActivateApp() = 0;
  /// True when a user is logged in (a current access token exists).
  virtual bool IsLoggedIn() const = 0;
  /// The current access token's text ("" when none). Never logged.
  virtual std::string AccessToken() const = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const SocialLoginResult&)> onResult) = 0;
  /// GET of `query` ("/me?fields=first_name,last_name,id") below the Graph API host.
  virtual void GraphGet(const std::string& query,
                        std::function<void(const GraphResult&)> onResult) = 0;
  /// The app-request (friend invitation) dialog; `onResult` gets a text that is only logged.
  virtual void AppRequest(const std::string& message, const std::string& title,
                          std::function<void(const std::string& result)> onResult) = 0;
  /// The Graph API host ("http://127.0.0.1:PORT/graph"), for profile pictures.
  virtual std::string GraphHost() const = 0;
};

/// The push-messaging client library: it hands the device's token over when it has one and
/// reports messages received. The stand-in asks carrom-server's push service for a token.
class PushMessaging {
 public:
  virtual ~PushMessaging() = default;
  /// `onToken` runs (on the main thread) whenever a token is issued or renewed; `onMessage`
  /// with the sender of each message received.
  virtual void Subscribe(std::function<void(const std::string& token)> onToken,
                         std::function<void(const std::string& from)> onMessage) = 0;
};

}  // namespace social
