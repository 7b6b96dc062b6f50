// The screens reach the rest of the game through hooks the app fills in (the services of
// the screen manager, the entry screens' links). A hook left empty silently skips its
// step, which once hid a whole feature: the app names every empty one at start-up.
// Dependencies: screen_manager_script.h, entry_requests.h. Threads: any.
#pragma once

#include <string_view>
#include <vector>

#include "screens/entry_requests.h"
#include "screens/screen_manager_script.h"

namespace screens {

/// The names of the hooks left empty, in declaration order. Hooks with a documented
/// fallback (the scene's root and profile, the engine's quit) are not counted.
std::vector<std::string_view> UnsetHooks(const ScreenManagerScript::Services& services,
                                         const EntryLinks& entry);

/// Logs one warning line for each hook UnsetHooks names; returns how many.
std::size_t WarnUnsetHooks(const ScreenManagerScript::Services& services, const EntryLinks& entry);

}  // namespace screens
