// FireBaseScript: the device's push-messaging token. At start it follows the push-messaging
// client library (PushMessaging): each token it issues becomes the profile's FireBaseToken
// (in memory; the backend's social attach sends it), and each message received is only
// logged with its sender. The token itself is not logged.
// Dependencies: engine (Component, Log), social (PushMessaging), profile (PlayerStats).
// Threads: main thread only; the library calls back on the main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"

namespace profile {
class PlayerStats;
}

namespace social {

class PushMessaging;

class FireBaseScript : public engine::Component {
 public:
  /// What the log says of a message, followed by its sender.
  static constexpr std::string_view kMessageReceived = "Received a new message from: ";

  /// `push` nullptr: no push messaging on this device (one log line at start);
  /// `stats` nullptr: the current profile, if any.
  explicit FireBaseScript(PushMessaging* push = nullptr, profile::PlayerStats* stats = nullptr)
      : push_(push), stats_(stats) {}
  ~FireBaseScript() override;

  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const std::string& from);

 protected:
  void Start() override;

 private:
  PushMessaging* push_;
  profile::PlayerStats* stats_;
  // The library may call after this component is gone; its callbacks check this first.
  std::shared_ptr<FireBaseScript*> self_ = std::make_shared<FireBaseScript*>(this);
};

}  // namespace social
