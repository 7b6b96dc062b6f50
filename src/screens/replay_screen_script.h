// ReplayScreenScript: "REPLAY_SCREEN", where the pocketing shots of the match just played
// run again (replay::ReplaySceneOrganizer). The screen opens black with the replay emblem;
// half a second later the replays start while the emblem fades at once and the black
// slowly clears to reveal the board under the moving camera. A score line follows the
// replays (the score before each shot, then after its first pocketing). Continue, or the
// back key, ends the replays and returns to the lobby with the boards reset.
// Dependencies: named_panel_script.h, replay (organizer), match (controller, root),
// screens (ad service, screen manager). Threads: main thread only.
#pragma once

#include "engine/event.h"
#include "screens/named_panel_script.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace screens {

class ReplayScreenScript : public NamedPanelScript {
 public:
  /// Seconds between showing the screen and the first replay.
  static constexpr float kStartDelay = 0.5f;
  /// Per second, how fast the backdrop and the emblem fade (lerp factors).
  static constexpr float kBackdropFadeRate = 0.5f;
  static constexpr float kLogoFadeRate = 10.0f;

  engine::ui::Image* BGImage = nullptr;  ///< over the board, fades from black
  engine::ui::Image* Logo = nullptr;     ///< the emblem, fades from white
  engine::ui::Text* LogoText = nullptr;  ///< the emblem's word, fades with it
  engine::ui::Text* ScoreText = nullptr;

  /// Builds the content; call once, after Create.
  void BuildContent();

  void SetVisible(bool value) override;
  void OnBackButtonPressed() override { OnContinueButtonPressed(); }
  /// Ends the replays and leaves for the lobby.
  void OnContinueButtonPressed();
  /// Shows the screen again: the replays start over.
  void Restart() { SetVisible(true); }
  /// Makes the backdrop opaque black.
  void BlackOut();

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void Subscribe();

  engine::Subscription scoreChanged_;
  engine::Subscription continue_;
  engine::TimerId playTimer_ = 0;
};

}  // namespace screens
