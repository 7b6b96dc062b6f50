// LoginScreenScript: the first screen. While the game loads and connects it shows a loading
// bar; then the social-network and guest buttons. Without a connection it offers the
// offline button: at once when loading completes unconnected, or once 20 seconds of real
// time have passed since the screen was shown. A profile that already has a social id logs
// in by itself once connected and loaded. A small field at the bottom connects to a game
// server by its host name (for local servers).
// Dependencies: named_panel_script.h, entry_requests.h, match (GameManager), profile
// (PlayerStats), engine (UI, Time). Threads: main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/event.h"
#include "screens/entry_requests.h"
#include "screens/named_panel_script.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace screens {

class LoginScreenScript : public NamedPanelScript {
 public:
  /// What the loading bar says when there is no game server to connect to.
  static constexpr const char* kOnlineOffText = "Online play is off: no game server is set up.";
  /// Seconds of real time after which an unconnected screen offers offline play.
  static constexpr float kOfflineButtonDelay = 20.0f;

  /// Builds the screen's controls; the builder calls it once, after Create.
  void BuildContent();
  const EntryLinks& links() const { return links_; }
  /// The services; the screen follows the events of the new ones from now on.
  void SetLinks(EntryLinks links);

  engine::ui::Image* FacebookButton = nullptr;
  engine::ui::Image* GuestLoginButton = nullptr;
  engine::GameObject* LoadingBar = nullptr;
  engine::GameObject* OfflineButton = nullptr;
  engine::ui::Text* IPText = nullptr;  ///< the host of the manual connect

  void SetVisible(bool value) override;
  /// true: the loading bar instead of the login buttons; false: the buttons. Ignored while
  /// the client is in a rejoined game.
  void ShowLoadingBar(bool value);

  /// The socket client's commands; "OnConnected" marks the connection as established.
  void OnCommand(const std::string& command);
  void OnPrimaryLoadingCompleted();
  void OnFBLoginResult(bool success);

  void OnFacebookButton();
  void OnGuestButton();
  void OnOfflineButton();
  /// Points the socket at the host typed in IPText and connects.
  void Connect();

  bool isConnectionEstablished() const { return isConnectionEstablished_; }
  bool isFbLoggingIn() const { return isFbLoggingIn_; }

 protected:
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  bool IsPrimaryLoadingCompleted() const;
  /// The settings name an account backend and its key (the game's own, or another).
  static bool IsOnlineConfigured();
  void SubscribeToServices();

  EntryLinks links_;
  bool started_ = false;
  std::vector<engine::Subscription> serviceEvents_;

  bool isFbLoggingIn_ = false;
  bool isConnectionEstablished_ = false;
  float startupTime = 0.0f;
  float barPhase_ = 0.0f;
  engine::ui::RectTransform* barRunner_ = nullptr;
  engine::GameObject* barTrack_ = nullptr;  ///< hidden once there is nothing to wait for
  engine::ui::Text* loadingText_ = nullptr;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace screens
