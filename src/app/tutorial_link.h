// The tutorial screen's hold on the match: the board it teaches on (the match's striker,
// aim arrow, power knob, bodies and camera) and the events it follows (the striker drag,
// the aim change, the knob press, pocketings and the end of each shot).
// Dependencies: match (scene), screens (tutorial screen, game screen parts), shot.
// Threads: main thread only.
#pragma once

#include <memory>

namespace engine {
class Camera;
class Engine;
}  // namespace engine
namespace match {
struct MatchScene;
}
namespace screens {
class ScreenManagerScript;
struct GameScreenParts;
}  // namespace screens

namespace app {

/// What the tutorial link holds; kept with the match until the engine is gone.
class TutorialLink {
 public:
  virtual ~TutorialLink() = default;
};

/// Gives the manager's tutorial screen the match's board and events; nothing when the
/// screens have no tutorial screen.
std::unique_ptr<TutorialLink> AttachTutorial(engine::Engine& engine, screens::ScreenManagerScript& manager,
                                             match::MatchScene& scene, screens::GameScreenParts& game,
                                             engine::Camera& camera);

}  // namespace app
