// The replays of the match app: the recorder on the main board (told of shot boundaries
// by the match controller and the screen manager), the player that drives the bodies and
// the scene camera, and the organizer that runs the sequence with its music. Also the
// unattended continue of `--autoplay` in the window and in screenshots: the results
// screen leads to the replays a few seconds after it shows, so a whole match and its
// replays can be watched without a person at the controls.
// Dependencies: match (scene), replay, screens (recorder seam, results screen), engine.
// Threads: main thread only.
#pragma once

#include <memory>

#include "screens/screen_seams.h"

namespace engine {
class Camera;
}
namespace match {
struct MatchScene;
}
namespace screens {
class ScreenManagerScript;
}
namespace replay {
class ReplayManager;
class ReplayPlayer;
class ReplaySceneOrganizer;
}  // namespace replay

namespace app {

/// The replay objects; the caller keeps this until the engine is gone.
struct ReplayParts {
  replay::ReplayManager* manager = nullptr;
  replay::ReplayPlayer* player = nullptr;
  replay::ReplaySceneOrganizer* organizer = nullptr;
  /// The recorder as the screen manager sees it.
  std::unique_ptr<screens::ReplayRecorder> recorder;
};

/// Adds the replays to `scene`, with `camera` as the replay camera, and hands the recorder
/// to the match controller.
ReplayParts AddReplays(match::MatchScene& scene, engine::Camera* camera);

/// True while a replay moves the camera.
bool IsReplayPlaying();

/// Presses the results screen's continue `seconds` after the results show.
void AddResultsAutoContinue(screens::ScreenManagerScript& screens, float seconds);

}  // namespace app
