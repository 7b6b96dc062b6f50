// GameScreenMatchDisplay: the match controller's display, drawn by the screens: screen
// changes go to the screen manager, the slider state and the seat's view to the game
// screen controller, and the error bar, queen celebration and colour popup show the
// controller's messages. Asking for the results keeps who won (the results screen reads
// it) and shows "RESULTS_SCREEN". Any part left out skips what needs it; without a screen
// manager the screen names are kept here, so the match still runs.
// Dependencies: match (MatchDisplay), screens (ScreenManagerScript, GameUIScreenScript and
// the overlays). Threads: main thread only.
#pragma once

#include <string>
#include <string_view>

#include "match/match_display.h"

namespace screens {

class DiscPopupScript;
class ErrorBarScript;
class GameUIScreenScript;
class QueenAnimationScript;
class ScreenManagerScript;

class GameScreenMatchDisplay : public match::MatchDisplay {
 public:
  struct Parts {
    ScreenManagerScript* screens = nullptr;
    GameUIScreenScript* gameUI = nullptr;
    ErrorBarScript* errorBar = nullptr;
    QueenAnimationScript* queenAnimation = nullptr;
    DiscPopupScript* discPopup = nullptr;
  };

  explicit GameScreenMatchDisplay(Parts parts) : parts_(parts) {}

  /// The screen manager, when it is built after the game screen.
  void SetScreenManager(ScreenManagerScript* manager) { parts_.screens = manager; }

  std::string CurrentScreenName() const override;
  void ShowScreen(std::string_view name) override;
  bool SliderEnabled() const override;
  void SetSliderEnabled(bool value) override;
  bool StrikerPositionError() const override;
  void SetStrikerPositionError(bool value) override;
  engine::Event<>* OnGameScreenAnimationCompleteEvent() override;
  void SetGameScreenTargetRotation(engine::Quaternion rotation) override;
  /// Re-applies the layout and this seat's view while the game screen is shown; from the
  /// waiting screen the versus view switches to the game, which shows them then.
  void ShowGameScreen() override;
  void ShowError(std::string_view messageKey) override;
  void ShowNotice(const std::string& text) override;
  void AnimateQueen(match::PlayerView* panel) override;
  void ShowDiscPopup(const std::string& text, std::string_view discPicture) override;
  void HideDiscPopup() override;
  void ShowResults(bool isWinner) override;

  /// Whether this device's player won the match last shown on the results screen.
  bool IsWinner() const { return isWinner; }

 private:
  Parts parts_;
  std::string screenName_;  // used only without a screen manager
  bool isWinner = false;
};

}  // namespace screens
