/*
 * Passes the match's display calls on to the screen parts it was given, checking each pointer at
 * the time of the call. Queries without their part answer false, null or the screen name kept
 * here. ShowResults does more than forward: it stores the outcome, changes the screen through
 * ShowScreen and then hands the outcome to the results screen.
 */
#include "screens/game_screen_match_display.h"

#include "screens/disc_popup_script.h"
#include "screens/error_bar_script.h"
#include "screens/game_ui_screen_script.h"
#include "screens/player_info_view_script.h"
#include "screens/queen_animation_script.h"
#include "screens/results_screen_script.h"
#include "screens/screen_manager_script.h"

namespace screens {

// Without a manager this is the last name given to ShowScreen, empty before the first; once a
// manager is set, the kept name is no longer read.
std::string GameScreenMatchDisplay::CurrentScreenName() const {
  return parts_.screens != nullptr ? parts_.screens->CurrentScreenName() : screenName_;
}

void GameScreenMatchDisplay::ShowScreen(std::string_view name) {
  if (parts_.screens != nullptr) {
    parts_.screens->ShowScreen(name);
  } else {
    screenName_ = std::string(name);
  }
}

bool GameScreenMatchDisplay::SliderEnabled() const {
  return parts_.gameUI != nullptr && parts_.gameUI->SliderEnabled();
}

// Reading SliderEnabled straight after passing true can still give false, because the controller
// holds the slider back while the camera flies to the seat.
void GameScreenMatchDisplay::SetSliderEnabled(bool value) {
  if (parts_.gameUI != nullptr) parts_.gameUI->SetSliderEnabled(value);
}

bool GameScreenMatchDisplay::StrikerPositionError() const {
  return parts_.gameUI != nullptr && parts_.gameUI->StrikerPositionError();
}

void GameScreenMatchDisplay::SetStrikerPositionError(bool value) {
  if (parts_.gameUI != nullptr) parts_.gameUI->SetStrikerPositionError(value);
}

// The event belongs to the game screen controller, so callers must check for null and not keep the
// pointer beyond that controller's life.
engine::Event<>* GameScreenMatchDisplay::OnGameScreenAnimationCompleteEvent() {
  return parts_.gameUI != nullptr ? &parts_.gameUI->OnGameScreenAnimationCompleteEvent : nullptr;
}

void GameScreenMatchDisplay::SetGameScreenTargetRotation(engine::Quaternion rotation) {
  if (parts_.gameUI != nullptr) parts_.gameUI->SetTargetRotation(rotation);
}

void GameScreenMatchDisplay::ShowGameScreen() {
  // The name is checked because the controller's ShowGameScreen enters game mode and starts the
  // camera flight, which must not happen behind another screen.
  if (parts_.gameUI != nullptr && CurrentScreenName() == "GAME_SCREEN") parts_.gameUI->ShowGameScreen();
}

void GameScreenMatchDisplay::ShowError(std::string_view messageKey) {
  if (parts_.errorBar != nullptr) parts_.errorBar->SetError(messageKey);
}

void GameScreenMatchDisplay::ShowNotice(const std::string& text) {
  if (parts_.errorBar != nullptr) parts_.errorBar->SetMessage(text);
}

void GameScreenMatchDisplay::AnimateQueen(match::PlayerView* panel) {
  // The queen flies to a panel of this display; any other view has no icon to land on.
  auto* target = dynamic_cast<PlayerInfoViewScript*>(panel);
  // The cast also gives null for a null panel, so that case skips the animation too.
  if (parts_.queenAnimation != nullptr && target != nullptr)
    parts_.queenAnimation->Animate(*target);
}

void GameScreenMatchDisplay::ShowDiscPopup(const std::string& text, std::string_view discPicture) {
  if (parts_.discPopup == nullptr) return;
  parts_.discPopup->SetDisplayText(text);
  parts_.discPopup->SetVisible(true);
  parts_.discPopup->ShowDisc(discPicture);
}

void GameScreenMatchDisplay::HideDiscPopup() {
  if (parts_.discPopup != nullptr) parts_.discPopup->Hide(0.0f);
}

void GameScreenMatchDisplay::ShowResults(bool isWinnerValue) {
  // Stored before the screen changes, so code that runs during the change already reads the new
  // outcome from IsWinner.
  isWinner = isWinnerValue;
  ShowScreen("RESULTS_SCREEN");
  // Then the results screen learns the outcome: its count, credit and players' panel.
  if (parts_.screens == nullptr) return;
  // When the cast fails, the outcome is still available through IsWinner.
  if (auto* results = dynamic_cast<ResultsScreenScript*>(parts_.screens->ResultsScreen)) {
    results->SetIsWinner(isWinnerValue);
  }
}

}  // namespace screens
