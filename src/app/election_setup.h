// The election mode in the assembled game: the party songs beside the match, and the
// election screen handed the backend's statistics, the striker request and the waiting
// screen's election-room request.
// Dependencies: match (ElectionSoundScript), online (ServerManager, DBScript), screens.
// Threads: main thread only.
#pragma once

namespace match {
class CarromManager;
class ElectionSoundScript;
class GameManager;
}  // namespace match
namespace online {
class DBScript;
class ServerManager;
}  // namespace online
namespace screens {
class ScreenManagerScript;
}

namespace app {

struct ElectionScene {
  match::CarromManager* carrom = nullptr;
  match::GameManager* root = nullptr;
  online::ServerManager* server = nullptr;
  online::DBScript* db = nullptr;
  screens::ScreenManagerScript* manager = nullptr;
};

/// Creates the party songs (with the generated clips) and links the election screen.
match::ElectionSoundScript& WireElection(const ElectionScene& scene);

}  // namespace app
