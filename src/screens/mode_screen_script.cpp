#include "screens/mode_screen_script.h"

#include "engine/prefs.h"
#include "profile/player_stats.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"

namespace screens {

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
