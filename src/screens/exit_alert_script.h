// ExitAlertScript: the yes/no confirmation popup ("Do you want to leave the game", "Exit
// the game?", ...). It is shown with one of two kinds of callback: one taking an id, or
// one taking a friend's connection id, social id and name (for challenges). Showing it
// stores the arguments and forgets the other kind of callback; yes runs the stored
// callback with the stored arguments, no only closes it.
// Dependencies: base_screen.h, screen_widgets.h. Threads: main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "screens/base_screen.h"

namespace engine {
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace screens {

class ExitAlertScript : public BaseScreen {
 public:
  using OnExit = std::function<void(const std::string& id)>;
  using OnExitFB =
      std::function<void(const std::string& socketId, const std::string& fbId, const std::string& fbName)>;

  static constexpr std::string_view defaultText = "Do you want to leave the game";

  /// Builds the popup (hidden) under `parent`.
  static ExitAlertScript& Create(engine::Transform& parent);

  engine::ui::Text* TitleText = nullptr;
  engine::ui::Button* YesButton = nullptr;
  engine::ui::Button* NoButton = nullptr;
  OnExit YesButtonCallback;
  OnExitFB YesButtonCallbackFB;

  void Show(OnExit yesButtonCallback);
  void Show(OnExitFB yesButtonCallbackFB);
  void Show(OnExit yesButtonCallback, std::string titleText, std::string id);
  void Show(OnExitFB yesButtonCallbackFB, std::string titleText, std::string socketId,
            std::string fbId, std::string fbName);

  void OnYesButton();
  void OnNoButton();
  /// The back key answers no.
  void OnBackButtonPressed() override { OnNoButton(); }

 private:
  void Open(std::string titleText);

  std::string id;
  std::string socketId;
  std::string fbId;
  std::string fbName;
  engine::Subscription yes_;
  engine::Subscription no_;
};

}  // namespace screens
