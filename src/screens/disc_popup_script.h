// DiscPopupScript: the popup that tells a player which colour is his ("You are WHITE")
// at the start of a match. It fades in while shown and, after Hide(delay), fades out and
// hides itself. Its opacity is a CanvasGroup over the whole popup.
// The match may announce the colour while another screen (the waiting screen's versus
// view) still covers the game: the popup then waits, transparent, until it is in view, and
// a hide asked meanwhile lets it stay at least MinShownSeconds once it is.
// Dependencies: engine (Component, timers, Time), engine/ui (Image, Text, CanvasGroup).
// Threads: main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ui/sprite.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

namespace screens {

class DiscPopupScript : public engine::Component {
 public:
  static constexpr std::string_view WHITE_DISC = "WHITE_DISC";
  static constexpr std::string_view BLACK_DISC = "BLACK_DISC";
  static constexpr std::string_view HIDE = "HIDE";
  /// Opacity change per second of the fades.
  static constexpr float kFadePerSecond = 2.0f;

  engine::ui::Image* DiscImage = nullptr;
  engine::ui::Text* displayText = nullptr;
  engine::ui::SpritePtr WhiteDisc;
  engine::ui::SpritePtr BlackDisc;
  engine::ui::CanvasGroup* canvasGroup = nullptr;
  /// Whether the popup can be seen now (its screen is shown); unset: always.
  std::function<bool()> InView;
  /// Seconds in view before a hide takes effect, however early it was asked.
  float MinShownSeconds = 0.0f;

  /// Shows the popup: with the white disc for "WHITE_DISC", the black one for
  /// "BLACK_DISC", no disc for "HIDE", the disc as it is for any other name.
  void ShowDisc(std::string_view name);
  /// Starts fading out after `delay` seconds in view; nothing when the popup is hidden.
  void Hide(float delay);
  /// While false the popup does not fade in.
  bool Visible() const { return visible; }
  void SetVisible(bool value) { visible = value; }
  void SetDisplayText(const std::string& text);
  /// True while fading out.
  bool IsHiding() const { return bHide; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool IsInView() const { return !InView || InView(); }

  bool bHide = false;
  bool visible = true;
  bool hidePending_ = false;  // a Hide is counting down
  float hideIn_ = 0.0f;       // seconds in view left before it fades
  float shownFor_ = 0.0f;     // seconds in view since ShowDisc
};

}  // namespace screens
