#include "screens/standard_offline_mode_selection_screen_script.h"

#include "engine/log.h"
#include "match/game_manager.h"
#include "screens/entry_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

void StandardOfflineModeSlectionScreenScript::BuildContent() {
  engine::Transform& t = transform();
  entry::Subtitle(t, "Two or four players against the computer.");
  entry::CardParts two = entry::Card("Offline2PlayersButton", t, {0, 130}, {520, 310}, "2 Players",
                                     "You against the computer.", "Offline", theme::kSecondary);
  entry::CardParts four = entry::Card("Offline4PlayersButton", t, {0, -225}, {520, 310}, "4 Players",
                                      "You and a computer partner.", "Offline", theme::kPrimary);
  buttons_.push_back(two.button->OnClickEvent.Subscribe([this] { On2PlayersButton(); }));
  buttons_.push_back(four.button->OnClickEvent.Subscribe([this] { On4PlayersButton(); }));
}

void StandardOfflineModeSlectionScreenScript::On2PlayersButton() {
  if (match::GameManager* root = links.Root()) {
    root->Offline2PlayersGame(false);
  } else {
    engine::log::Warning("screens", "no application root: the offline game cannot start");
  }
}

void StandardOfflineModeSlectionScreenScript::On4PlayersButton() {
  if (match::GameManager* root = links.Root()) {
    root->Offline4PlayersGame();
  } else {
    engine::log::Warning("screens", "no application root: the offline game cannot start");
  }
}

}  // namespace screens
