// BasicMatchDisplay: the stand-in display that keeps what it is given.
#include "match/match_display.h"

namespace match {

void BasicMatchDisplay::ShowScreen(std::string_view name) {
  currentScreen = std::string(name);
  screensShown.push_back(currentScreen);
}

void BasicMatchDisplay::ShowDiscPopup(const std::string& text, std::string_view discPicture) {
  discPopupText = text;
  discPopupPicture = std::string(discPicture);
  discPopupVisible = true;
}

void BasicMatchDisplay::ShowGameScreen() {
  // Asking again while the game screen is up adds no second entry to screensShown.
  if (currentScreen != "GAME_SCREEN") ShowScreen("GAME_SCREEN");
}

void BasicMatchDisplay::ShowResults(bool isWinner) {
  results.push_back(isWinner);
  // Going through ShowScreen also records the change in screensShown, so each result leaves a
  // trace in both lists.
  ShowScreen("RESULTS_SCREEN");
}

}  // namespace match
