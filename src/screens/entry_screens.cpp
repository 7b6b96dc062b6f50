/*
 * Maps a screen name to the class that implements it, builds that screen with its content, and
 * later gives the built screens their links. CreateEntryScreen makes one screen at a time;
 * SetEntryLinks then runs over the manager's list, so it reaches just the screens already in it.
 */
#include "screens/entry_screens.h"

#include "screens/election_screen_script.h"
#include "screens/lobby_screen_script.h"
#include "screens/login_screen_script.h"
#include "screens/mode_screen_script.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"
#include "screens/standard_offline_mode_selection_screen_script.h"
#include "screens/table_selection_screen_script.h"
#include "screens/tutorial_screen_script.h"
#include "screens/version_expired_screen_script.h"

namespace screens {

namespace {

// Each entry screen draws the line under the title itself, placed for its content.
template <typename T>
T& Make(engine::Transform& parent, std::string_view name, NamedPanelScript::Look look,
        ScreenManagerScript* manager) {
  // Set on this function's own copy and before Create, which receives the look; BuildContent
  // follows because it adds its widgets to the created screen.
  look.placesSubtitle = true;
  T& screen = NamedPanelScript::Create<T>(parent, name, look, manager);
  screen.BuildContent();
  return screen;
}

}  // namespace

BaseScreen* CreateEntryScreen(engine::Transform& parent, std::string_view name,
                              NamedPanelScript::Look look, ScreenManagerScript* manager) {
  if (name == names::LOGIN_SCREEN) {
    look.backButton = false;  // the back key asks to quit; the bottom edge has the manual connect
    return &Make<LoginScreenScript>(parent, name, look, manager);
  }
  if (name == names::MODE_SCREEN) return &Make<ModeScreenScript>(parent, name, look, manager);
  if (name == names::LOBBY_SCREEN) return &Make<LobbyScreenScript>(parent, name, look, manager);
  if (name == names::TABLE_SELECTION_SCREEN)
    return &Make<TableSelectionScreenScript>(parent, name, look, manager);
  if (name == names::STANDARD_OFFLINE_SCREEN)
    return &Make<StandardOfflineModeSlectionScreenScript>(parent, name, look, manager);
  if (name == names::VERSION_EXPIRED_SCREEN)
    return &Make<VersionExpiredScreenScript>(parent, name, look, manager);
  if (name == names::TUTORIAL_SCREEN) return &Make<TutorialScreenScript>(parent, name, look, manager);
  if (name == names::ELECTION_SCREEN) return &Make<ElectionScreenScript>(parent, name, look, manager);
  return nullptr;
}

// Finds each screen by its dynamic type, so the order of ScreensArray does not matter, and other
// panels or null entries match no cast and are passed over. The login screen takes its links
// through SetLinks, the others by plain assignment. A new entry screen that needs links wants a
// line here as well as a branch in CreateEntryScreen; the tutorial screen has only the branch.
void SetEntryLinks(ScreenManagerScript& manager, const EntryLinks& links) {
  for (BaseScreen* panel : manager.ScreensArray) {
    if (auto* s = dynamic_cast<LoginScreenScript*>(panel)) s->SetLinks(links);
    if (auto* s = dynamic_cast<ModeScreenScript*>(panel)) s->links = links;
    if (auto* s = dynamic_cast<LobbyScreenScript*>(panel)) s->links = links;
    if (auto* s = dynamic_cast<TableSelectionScreenScript*>(panel)) s->links = links;
    if (auto* s = dynamic_cast<StandardOfflineModeSlectionScreenScript*>(panel)) s->links = links;
    if (auto* s = dynamic_cast<VersionExpiredScreenScript*>(panel)) s->links = links;
    if (auto* s = dynamic_cast<ElectionScreenScript*>(panel)) s->links = links;
  }
}

}  // namespace screens
