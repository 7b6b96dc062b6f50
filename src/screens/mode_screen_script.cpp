/*
 * Showing this screen first checks the tutorial preference and either opens the panel or sends the
 * player to the tutorial. A card click goes through SelectMode, which sets the mode and layout
 * before it asks for the lobby.
 */
#include "screens/mode_screen_script.h"

#include "engine/prefs.h"
#include "match/game_manager.h"
#include "profile/player_stats.h"
#include "screens/entry_widgets.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"
#include "screens/ui_theme.h"

namespace screens {

void ModeScreenScript::BuildContent() {
  buttons_ = entry::TwoChoices(
      transform(), subtitle(),
      {"StandardButton", "Standard", "Pocket your colour, cover the queen.", "Classic rules",
       theme::kSecondary},
      {"ArcadeButton", "Arcade", "Both shoot at once, race for points.", "Quick play",
       theme::kPrimary},
      [this] { OnStandardButton(); }, [this] { OnArcadeButton(); });
}

void ModeScreenScript::SelectMode(std::string_view mode, const std::function<void()>& layout) {
  // The root, the layout and the manager are each optional; a missing one skips just its own step.
  if (match::GameManager* root = links.Root()) root->SetCurrentGameMode(mode);
  if (layout) layout();
  if (manager() != nullptr) manager()->ShowScreen(names::LOBBY_SCREEN);
}

void ModeScreenScript::OnStandardButton() {
  SelectMode(match::GameManager::STANDARD_MODE, links.setupClassicScreen);
}

void ModeScreenScript::OnArcadeButton() {
  SelectMode(match::GameManager::ARCADE_MODE, links.setupArcadeScreen);
}

void ModeScreenScript::SetVisible(bool value) {
  // Hiding leaves isRedirectToTutorial as it was, so the flag outlasts the hide and is cleared by
  // the next show.
  if (!value) {
    NamedPanelScript::SetVisible(false);
    return;
  }
  isRedirectToTutorial = false;
  const engine::Prefs* p =
      prefs != nullptr ? prefs
                       : (engine::Prefs::HasInstance() ? &engine::Prefs::Instance() : nullptr);
  const int tutorialDone = p != nullptr ? p->GetInt(profile::PlayerStats::kTutorialKey) : 0;
  if (tutorialDone != 0) {
    NamedPanelScript::SetVisible(true);
    return;
  }
  // Set before ShowScreen, so code that runs inside that call already sees the redirect.
  isRedirectToTutorial = true;
  if (manager() != nullptr) manager()->ShowScreen(names::TUTORIAL_SCREEN);
}

}  // namespace screens
