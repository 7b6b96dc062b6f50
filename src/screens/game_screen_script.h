// GameScreenScript: the game screen's own back button. It asks with the exit confirmation
// popup, as the back key does on this screen; on yes the player leaves the server room,
// the replay screen opens and both boards are reset (the screen manager's services).
// Dependencies: screens (ScreenManagerScript). Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace engine::ui {
class Button;
}

namespace screens {

class ScreenManagerScript;

class GameScreenScript : public engine::Component {
 public:
  /// The manager whose popup asks; nothing happens until it is set.
  ScreenManagerScript* screenManager = nullptr;

  void OnBackButtonClicked();
  /// Wires the on-screen back button to OnBackButtonClicked.
  void BindBackButton(engine::ui::Button& button);

 private:
  engine::Subscription back_;
};

}  // namespace screens
