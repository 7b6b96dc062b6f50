// ChatMessagbePopupScript: a short text popup that fades in, stays four seconds from its
// last message and fades out again. A new message while it shows restarts the four
// seconds. The text follows the background's fade one frame behind.
// Dependencies: engine (Component, timers, Time), engine/ui (Image, Text).
// Threads: main thread only.
#pragma once

#include <string>

#include "engine/component.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace screens {

class ChatMessagbePopupScript : public engine::Component {
 public:
  /// Seconds a message stays, and the lerp factor per second of the fades.
  static constexpr float kShowSeconds = 4.0f;
  static constexpr float kFadeRate = 5.0f;

  // Scene references, set when the popup is built.
  engine::ui::Text* MessageText = nullptr;
  engine::ui::Image* bgImage = nullptr;

  void SetText(const std::string& text);
  bool IsShown() const { return bShow; }

 protected:
  void Update() override;

 private:
  bool bShow = false;
  engine::TimerId showTimer = 0;
};

}  // namespace screens
