// The entry screens as the screens builder makes them: the login, mode, lobby, table,
// offline player-count and version screens in place of their named panels, and the one
// call that hands all of them their services.
// Dependencies: the entry screens of this folder. Threads: main thread only.
#pragma once

#include <string_view>

#include "screens/entry_requests.h"
#include "screens/named_panel_script.h"

namespace screens {

class ScreenManagerScript;

/// Builds the entry screen of that name (hidden) under `parent`, or returns nullptr when
/// the name is not an entry screen's.
BaseScreen* CreateEntryScreen(engine::Transform& parent, std::string_view name,
                              NamedPanelScript::Look look, ScreenManagerScript* manager);

/// Hands `links` to every entry screen of `manager`. Call before the first frame.
void SetEntryLinks(ScreenManagerScript& manager, const EntryLinks& links);

}  // namespace screens
