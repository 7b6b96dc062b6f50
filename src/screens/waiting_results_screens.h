// Builds the screens between the lobby and the match and after it: the waiting, team-up,
// play-with-friends and results screens, each in place of its named panel. Building the
// results screen also makes the scene's ad service when there is none yet, since its
// continue button shows the default advert.
// Dependencies: the screens named. Threads: main thread only.
#pragma once

#include <string_view>

#include "screens/named_panel_script.h"

namespace screens {

class BaseScreen;
class ScreenManagerScript;

/// The screen of `screenName` built under `parent`, or nullptr when the name is not one of
/// these screens (the caller then makes its named panel).
BaseScreen* CreateWaitingOrResultsPanel(engine::Transform& parent, std::string_view screenName,
                                        const NamedPanelScript::Look& look, ScreenManagerScript* manager);

}  // namespace screens
