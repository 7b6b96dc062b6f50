/*
 * Tests the hooks of the two link structs one by one and turns the empty ones into readable names.
 * WarnUnsetHooks builds on UnsetHooks, adding a log line per name, so a hook added to either
 * struct goes unreported until it gets its own check line here.
 */
#include "screens/unset_hooks.h"

#include "engine/log.h"

namespace screens {

// The returned views point at string literals, so they stay valid after the vector and both
// structs are gone. An empty result means that no tested hook is unset.
std::vector<std::string_view> UnsetHooks(const ScreenManagerScript::Services& services,
                                         const EntryLinks& entry) {
  std::vector<std::string_view> unset;
  auto check = [&unset](bool set, std::string_view name) {
    if (!set) unset.push_back(name);
  };
  check(services.matchDisplay != nullptr, "screens.matchDisplay");
  check(services.replay != nullptr, "screens.replay");
  check(services.room != nullptr, "screens.room");
  check(services.social != nullptr, "screens.social");
  check(services.banner != nullptr, "screens.banner");
  check(services.particles != nullptr, "screens.particles");
  check(services.sceneCamera != nullptr, "screens.sceneCamera");
  check(services.offlineOpponent != nullptr, "screens.offlineOpponent");
  check(services.arrow != nullptr, "screens.arrow");
  // Callable hooks need the cast because an explicit bool conversion does not apply to a function
  // argument.
  check(static_cast<bool>(services.resetBoards), "screens.resetBoards");
  check(static_cast<bool>(services.stopWaitingSound), "screens.stopWaitingSound");
  check(static_cast<bool>(services.replayContinue), "screens.replayContinue");
  check(entry.server != nullptr, "entry.server");
  check(entry.social != nullptr, "entry.social");
  check(static_cast<bool>(entry.setupClassicScreen), "entry.setupClassicScreen");
  check(static_cast<bool>(entry.setupArcadeScreen), "entry.setupArcadeScreen");
  check(static_cast<bool>(entry.setBackgroundCameraDepth), "entry.setBackgroundCameraDepth");
  check(static_cast<bool>(entry.joinRoom), "entry.joinRoom");
  check(static_cast<bool>(entry.openURL), "entry.openURL");
  return unset;
}

// Warns without stopping anything; the count lets the caller decide what to do, with 0 when
// nothing was named.
std::size_t WarnUnsetHooks(const ScreenManagerScript::Services& services, const EntryLinks& entry) {
  const std::vector<std::string_view> unset = UnsetHooks(services, entry);
  for (std::string_view name : unset)
    engine::log::Warning("screens", "the hook {} is not wired: what needs it is skipped", name);
  return unset.size();
}

}  // namespace screens
