// MatchDisplay: what the match controller shows on the screen and reads back from it, in
// one small interface so the match module depends on nothing above it. The match display
// of the screens module (the game screen, its power slider, error bar, queen animation,
// disc popup and the screen navigation) implements it; BasicMatchDisplay below keeps a
// match fully playable until then (headless runs, tests, tools).
//
// Screen names are the navigation's identifiers ("GAME_SCREEN", "WAIT_SCREEN",
// "RESULTS_SCREEN", "LOBBY_SCREEN", "TUTORIAL_SCREEN").
// Dependencies: engine (Event, math), root_seams.h (ScreenNavigation), seat_seams.h
// (PlayerView). Threads: main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "match/root_seams.h"
#include "match/seat_seams.h"

namespace match {

class MatchDisplay {
 public:
  virtual ~MatchDisplay() = default;

  // Screen navigation.
  /// The screen shown now.
  virtual std::string CurrentScreenName() const = 0;
  virtual void ShowScreen(std::string_view name) = 0;

  // The game screen's power slider.
  /// The slider accepts a shot (only on this device's player's turn).
  virtual bool SliderEnabled() const = 0;
  virtual void SetSliderEnabled(bool value) = 0;
  /// The striker sits on a disc: the slider refuses to start a shot while this is set.
  virtual bool StrikerPositionError() const = 0;
  virtual void SetStrikerPositionError(bool value) = 0;
  /// Raised when the game screen's entry animation ends; nullptr when it has none.
  virtual engine::Event<>* OnGameScreenAnimationCompleteEvent() { return nullptr; }

  /// The rotation the game screen turns the board view to (this device's seat).
  virtual void SetGameScreenTargetRotation(engine::Quaternion rotation) = 0;
  /// A seat's angle changed: the game screen shows its layout for this device's seat. It
  /// does not leave the waiting screen; its versus view switches to the game.
  virtual void ShowGameScreen() = 0;
  /// The error bar shows the message of `messageKey` ("QueenNotAllowed", "QueenOnScreen").
  virtual void ShowError(std::string_view messageKey) = 0;
  /// The error bar shows `text`, a line that explains a foul or a returned piece.
  virtual void ShowNotice(const std::string& text) = 0;
  /// The queen flies to `panel` (the seat panel of the player who won it; may be null).
  virtual void AnimateQueen(PlayerView* panel) = 0;
  /// The disc popup: `text` ("Your Disc Is White") with the picture `discPicture`
  /// ("WHITE_DISC" or "BLACK_DISC"), shown until HideDiscPopup.
  virtual void ShowDiscPopup(const std::string& text, std::string_view discPicture) = 0;
  virtual void HideDiscPopup() = 0;
  /// Shows "RESULTS_SCREEN" for a match won (true) or lost (false) by this device's player.
  virtual void ShowResults(bool isWinner) = 0;
};

/// A display with no pictures: it keeps every value it is given, so the match runs and
/// can be observed without the screens module. It starts on "GAME_SCREEN". It also serves
/// the application root as its screen navigation, with a back key that does nothing.
class BasicMatchDisplay : public MatchDisplay, public ScreenNavigation {
 public:
  std::string CurrentScreenName() const override { return currentScreen; }
  void ShowScreen(std::string_view name) override;
  void OnBackButtonPressed() override {}

  bool SliderEnabled() const override { return sliderEnabled; }
  void SetSliderEnabled(bool value) override { sliderEnabled = value; }
  bool StrikerPositionError() const override { return strikerPositionError; }
  void SetStrikerPositionError(bool value) override { strikerPositionError = value; }
  engine::Event<>* OnGameScreenAnimationCompleteEvent() override { return &animationComplete; }

  void SetGameScreenTargetRotation(engine::Quaternion rotation) override {
    targetRotation = rotation;
  }
  /// With no waiting screen to switch to the game, the game screen is shown here.
  void ShowGameScreen() override;
  void ShowError(std::string_view messageKey) override { errors.emplace_back(messageKey); }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  void AnimateQueen(PlayerView* panel) override { queenFlights.push_back(panel); }
  void ShowDiscPopup(const std::string& text, std::string_view discPicture) override;
  void HideDiscPopup() override { discPopupVisible = false; }
  void ShowResults(bool isWinner) override;

  std::string currentScreen = "GAME_SCREEN";
  std::vector<std::string> screensShown;  ///< every ShowScreen, in order
  bool sliderEnabled = false;
  bool strikerPositionError = false;
  engine::Event<> animationComplete;
  engine::Quaternion targetRotation = engine::quaternion::Identity();
  std::vector<std::string> errors;        ///< error bar keys, in order
  std::vector<std::string> notices;       ///< error bar lines that explain a shot, in order
  std::vector<PlayerView*> queenFlights;  ///< panels the queen flew to
  std::string discPopupText;
  std::string discPopupPicture;
  bool discPopupVisible = false;
  std::vector<bool> results;  ///< every results request: won (true) or lost
};

}  // namespace match
