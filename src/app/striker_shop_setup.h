// The striker catalogue in the game's scene: the InAppStrikerManager with the catalogue
// and the starting user data from the settings ("strikerCatalogue", a file of the assets
// folder, and "strikerUserData"), the player's kept purchases (StrikerOwnership on the
// profile's preferences), the account backend (each purchase recorded; the sign-in's list
// merged in) and, once the match exists, the board striker, the room and the popups.
// Dependencies: engine (Settings, Prefs, files), online (DBScript, ServerManager), profile,
// match (GameManager), screens (ScreenManagerScript). Threads: main thread only.
#pragma once

#include <memory>

#include "engine/event.h"

namespace match {
class GameManager;
}
namespace online {
class DBScript;
class ServerManager;
}  // namespace online
namespace profile {
class InAppStrikerManager;
class StrikerOwnership;
}  // namespace profile
namespace screens {
class ScreenManagerScript;
}
namespace shot {
class StrikerScript;
}

namespace app {

/// What the catalogue's wiring keeps; the caller holds it for the scene's life.
struct StrikerShop {
  profile::InAppStrikerManager* manager = nullptr;
  std::unique_ptr<profile::StrikerOwnership> ownership;
  engine::Subscription ownedFromBackend;
  engine::Subscription inUseFromBackend;
  engine::Subscription gameStart;  ///< announces the striker in use as a match starts
};

/// Adds the manager (object "InAppStrikerManager"), before the match is built.
StrikerShop AddStrikerShop(online::DBScript& db);

/// Completes the wiring once the match and the menus exist: the board striker (its look
/// now is the default striker's), the room, the coins-not-enough popup (through
/// `*screens`, which may be set later), and the root's two settings texts.
void ConnectStrikerShop(StrikerShop& shop, shot::StrikerScript* striker, online::ServerManager* server,
                        screens::ScreenManagerScript* const* screens, match::GameManager& root);

}  // namespace app
