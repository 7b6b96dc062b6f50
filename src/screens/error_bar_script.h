// ErrorBarScript: the red bar that tells the player why a pocketed queen does not count
// yet. Setting an error key fades the bar in from transparent, holds it for three seconds
// once it is (nearly) opaque, then fades it out and deactivates it. A new key while the
// bar shows starts the fade again from transparent, so a repeated mistake is noticed.
// Fixed-step driven, so the timing is the same at every frame rate.
// Dependencies: engine (Component, Time), engine/ui (Image, Text). Threads: main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace screens {

class ErrorBarScript : public engine::Component {
 public:
  static constexpr std::string_view QueenNotAllowed = "QueenNotAllowed";
  static constexpr std::string_view QueenOnScreen = "QueenOnScreen";
  static constexpr std::string_view QueenNotAllowedString =
      "Pot atleast 1 disc before potting the 'Queen'";
  static constexpr std::string_view QueenOnScreenString = "Pot the 'Queen' before your last disc";

  /// Colour lerp factor per second of the fades.
  static constexpr float kFadeRate = 5.0f;
  /// Seconds the bar holds once opaque.
  static constexpr float kHoldSeconds = 3.0f;

  engine::ui::Image* BG = nullptr;
  engine::ui::Text* ErrorText = nullptr;

  /// Shows the text of `key` ("QueenNotAllowed", "QueenOnScreen"; any other key shows an
  /// empty bar), fading in from transparent.
  void SetError(std::string_view key);
  /// Shows `text` itself (a line that explains a foul), fading in the same way.
  void SetMessage(std::string_view text);
  /// True from SetError until the hold ends.
  bool IsShowing() const { return bShow; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  bool bShow = false;
  float waitCount = 0.0f;
};

}  // namespace screens
