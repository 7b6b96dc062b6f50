/*
 * Turns the two choices of the private-table panel into actions: for two players it records the
 * match type and the private mode on the game's root and moves on to the table screen, for four it
 * raises the level warning and stays where it is.
 */
#include "screens/play_with_friends_screen_script.h"

#include "match/game_manager.h"
#include "screens/root_access.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_widgets.h"

namespace screens {

void PlayWithFriendsScreenScript::BuildContent() {
  engine::Transform& t = transform();
  auto two = widgets::Button("Players2Button", t, {0.5f, 0.5f}, {0, -90}, "Two players");
  two_ = two.button->OnClickEvent.Subscribe([this] { On2PlayersButton(); });
  auto four = widgets::Button("Players4Button", t, {0.5f, 0.5f}, {0, -210}, "Four players",
                              widgets::ButtonStyle::Secondary);
  four_ = four.button->OnClickEvent.Subscribe([this] { On4PlayersButton(); });
}

void PlayWithFriendsScreenScript::On2PlayersButton() {
  // Both values are written before the table screen is shown. Without a root they are skipped, yet
  // the screen still opens.
  if (manager() == nullptr) return;
  if (match::GameManager* root = RootOr(manager()->services().root)) {
    root->CurrentGameType = std::string(match::GameManager::PLAYERS_2);
    root->FBMode = std::string(match::GameManager::PRIVATE_TABLE_MODE);
  }
  manager()->ShowScreen(names::TABLE_SELECTION_SCREEN);
}

void PlayWithFriendsScreenScript::On4PlayersButton() {
  if (manager() != nullptr) manager()->ShowLevelWarningPopup(kFourPlayersLevel);
}

}  // namespace screens
