// LevelWarningScreenScript: the message popup with one close button. It tells the player
// that a table needs a higher level, or shows any other one-line message.
// Dependencies: base_screen.h, screen_widgets.h. Threads: main thread only.
#pragma once

#include <string>

#include "engine/event.h"
#include "screens/base_screen.h"

namespace engine {
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace screens {

class LevelWarningScreenScript : public BaseScreen {
 public:
  /// Builds the popup (hidden) under `parent`.
  static LevelWarningScreenScript& Create(engine::Transform& parent);

  engine::ui::Text* MessageText = nullptr;

  /// "Only available for 'level <level>' and above.", shown.
  void ShowLevelWarning(int level);
  /// `value` as the message, shown.
  void ShowWithCustomText(const std::string& value);
  void OnCloseButton() { SetVisible(false); }
  void OnBackButtonPressed() override { OnCloseButton(); }

 private:
  engine::Subscription close_;
};

}  // namespace screens
