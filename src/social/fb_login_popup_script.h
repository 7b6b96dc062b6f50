// FBLoginPopupScript: the popup that asks for the social-network login when a social
// feature (friends, team-up, a private table) is used without one. Its login button starts
// FBScript::FBLogin and swaps the buttons for a loading bar; the login's outcome brings
// the buttons back (failure) or shows the stats header with the player's name and closes
// the popup (success). Its cancel button and the back key close it.
// Dependencies: screens (BaseScreen, widgets, theme), social (FBScript), engine (UI, Time).
// Threads: main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/event.h"
#include "screens/base_screen.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace social {

class FBScript;

class FBLoginPopupScript : public screens::BaseScreen {
 public:
  /// Builds the popup (hidden) under `parent`. `fb` nullptr: the scene's FBScript at start.
  /// `showStatsHeader` makes the stats header visible after a successful login.
  static FBLoginPopupScript& Create(engine::Transform& parent, FBScript* fb,
                                    std::function<void()> showStatsHeader);

  engine::GameObject* ButtonsPanel = nullptr;  ///< the login and cancel buttons
  engine::GameObject* LoadingBar = nullptr;
  engine::ui::Button* LoginButton = nullptr;
  engine::ui::Button* CancelButton = nullptr;

  /// Shows the popup with its buttons.
  void Show();
  void OnLoginButton();
  void OnCancelButton() { SetVisible(false); }
  /// The login's outcome, while the popup is open.
  void OnFBLoginResult(bool success);
  /// The back key closes the popup as its cancel button would; while a login is under
  /// way it waits for the outcome.
  void OnBackButtonPressed() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  FBScript* Fb() const;
  void SubscribeToLogin();

  FBScript* fb_ = nullptr;
  std::function<void()> showStatsHeader_;
  engine::ui::RectTransform* barRunner_ = nullptr;
  float barPhase_ = 0.0f;
  std::vector<engine::Subscription> subscriptions_;
  engine::Subscription loginResult_;
};

}  // namespace social
