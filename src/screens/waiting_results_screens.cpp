/*
 * Turns a screen name into a finished but hidden screen. The factory compares the name with those
 * it knows, trims the look for screens that draw their own title or buttons, and passes screen
 * type and look to one shared build routine.
 */
#include "screens/waiting_results_screens.h"

#include "screens/ad_service.h"
#include "screens/play_with_friends_screen_script.h"
#include "screens/replay_screen_script.h"
#include "screens/results_screen_script.h"
#include "screens/screen_names.h"
#include "screens/team_up_screen_script.h"
#include "screens/wait_screen_script.h"

namespace screens {

namespace {

// These screens lay out their own content and buttons (and some their own title).
NamedPanelScript::Look Bare(NamedPanelScript::Look look, bool keepTitle) {
  if (!keepTitle) look.title.clear();
  look.subtitle.clear();
  look.backButton = false;
  return look;
}

// Content is built before hiding, so SetVisible(false) already runs on a screen whose panels
// exist. The caller receives the screen hidden and has to show it.
template <typename T>
T& Build(engine::Transform& parent, std::string_view name, const NamedPanelScript::Look& look,
         ScreenManagerScript* manager) {
  T& screen = NamedPanelScript::Create<T>(parent, name, look, manager);
  screen.BuildContent();
  screen.SetVisible(false);
  return screen;
}

}  // namespace

BaseScreen* CreateWaitingOrResultsPanel(engine::Transform& parent, std::string_view screenName,
                                        const NamedPanelScript::Look& look, ScreenManagerScript* manager) {
  if (screenName == names::WAIT_SCREEN) return &Build<WaitScreenScript>(parent, screenName, Bare(look, false), manager);
  if (screenName == names::TEAM_UP_SCREEN)
    return &Build<TeamUpScreenScript>(parent, screenName, Bare(look, true), manager);
  // This screen gets the look unchanged, with its title, subtitle and back button setting.
  if (screenName == names::PLAY_WITH_FRIEND_STANDARD)
    return &Build<PlayWithFriendsScreenScript>(parent, screenName, look, manager);
  if (screenName == names::RESULTS_SCREEN) {
    // Done before Build, so the service is there when BuildContent runs; the check keeps an
    // existing one in use.
    if (!AdService::HasInstance()) AdService::Create();
    return &Build<ResultsScreenScript>(parent, screenName, Bare(look, false), manager);
  }
  if (screenName == names::REPLAY_SCREEN) return &Build<ReplayScreenScript>(parent, screenName, Bare(look, false), manager);
  return nullptr;
}

}  // namespace screens
