#include "screens/mode_screen_script.h"

#include "engine/prefs.h"
#include "match/game_manager.h"
#include "screens/entry_widgets.h"
#include "screens/ui_theme.h"
#include "profile/player_stats.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"

namespace screens {

void ModeScreenScript::BuildContent() {
  engine::Transform& t = transform();
  entry::Subtitle(t, "Standard carrom or the arcade game.");
  entry::CardParts standard = entry::Card("StandardButton", t, {0, 130}, {520, 310}, "Standard",
                                          "Pocket your colour, cover the queen.", "Classic rules", theme::kSecondary);
  entry::CardParts arcade = entry::Card("ArcadeButton", t, {0, -225}, {520, 310}, "Arcade",
                                        "Both shoot at once, race for points.", "Quick play", theme::kPrimary);
  buttons_.push_back(standard.button->OnClickEvent.Subscribe([this] { OnStandardButton(); }));
  buttons_.push_back(arcade.button->OnClickEvent.Subscribe([this] { OnArcadeButton(); }));
}

void ModeScreenScript::SelectMode(std::string_view mode, const std::function<void()>& layout) {
  if (match::GameManager* root = links.Root()) root->SetCurrentGameMode(mode);
  if (layout) layout();
  if (manager() != nullptr) manager()->ShowScreen(names::LOBBY_SCREEN);
}

void ModeScreenScript::OnStandardButton() { SelectMode(match::GameManager::STANDARD_MODE, links.setupClassicScreen); }

void ModeScreenScript::OnArcadeButton() { SelectMode(match::GameManager::ARCADE_MODE, links.setupArcadeScreen); }

void ModeScreenScript::SetVisible(bool value) {
  if (!value) {
    NamedPanelScript::SetVisible(false);
    return;
  }
  isRedirectToTutorial = false;
  const engine::Prefs* p = prefs != nullptr ? prefs : (engine::Prefs::HasInstance() ? &engine::Prefs::Instance() : nullptr);
  const int tutorialDone = p != nullptr ? p->GetInt(profile::PlayerStats::kTutorialKey) : 0;
  if (tutorialDone != 0) {
    NamedPanelScript::SetVisible(true);
    return;
  }
  isRedirectToTutorial = true;
  if (manager() != nullptr) manager()->ShowScreen(names::TUTORIAL_SCREEN);
}

}  // namespace screens
