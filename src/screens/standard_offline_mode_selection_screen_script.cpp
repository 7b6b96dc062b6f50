/*
 * Offers the two offline match sizes as cards and passes a tap to the application root, which is
 * looked up at that moment, not when the cards are built.
 */
#include "screens/standard_offline_mode_selection_screen_script.h"

#include "engine/log.h"
#include "match/game_manager.h"
#include "screens/entry_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

// Keeping the returned subscriptions in buttons_ ties the click handlers to this screen, whose
// `this` they capture.
void StandardOfflineModeSlectionScreenScript::BuildContent() {
  buttons_ = entry::TwoChoices(
      transform(), subtitle(),
      {"Offline2PlayersButton", "2 Players", "You against the computer.", "Offline",
       theme::kSecondary},
      {"Offline4PlayersButton", "4 Players", "You and a computer partner.", "Offline",
       theme::kPrimary},
      [this] { On2PlayersButton(); }, [this] { On4PlayersButton(); });
}

// A missing root is logged and returned as nullptr, so both handlers then leave the screen as it
// is.
match::GameManager* StandardOfflineModeSlectionScreenScript::Root() const {
  match::GameManager* root = links.Root();
  if (root == nullptr)
    engine::log::Warning("screens", "no application root: the offline game cannot start");
  return root;
}

void StandardOfflineModeSlectionScreenScript::On2PlayersButton() {
  if (match::GameManager* root = Root()) root->Offline2PlayersGame(false);
}

void StandardOfflineModeSlectionScreenScript::On4PlayersButton() {
  if (match::GameManager* root = Root()) root->Offline4PlayersGame();
}

}  // namespace screens
