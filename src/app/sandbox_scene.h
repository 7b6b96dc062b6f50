// The shot sandbox (`carrom --sandbox`): the authored board in its starting formation,
// seen from this device's seat 0, with the real striker, aim arrow and touch controls.
// The player drags the striker along the baseline, aims by circling or tapping on the
// board, pulls the power knob at the side of the screen and watches the shot play out on
// the physics world; once everything has rested for a second the striker goes back to
// its spot for the next shot. Pocketed discs stay out until the board is cleared, then
// the rack is set up again.
// Dependencies: engine (render, ui, audio), physics (board scene), shot (striker, arrow,
// touch controls). Threads: main thread; in the window the board's physics world steps on
// its worker.
#pragma once

#include <memory>
#include <optional>

#include "physics/collision_script.h"

namespace engine {
class Engine;
}

namespace app {

struct SandboxOptions {
  /// A tap on the board at this aim angle (degrees, 0 = +x, 90 = +z) shortly after the
  /// start, given to the aiming region as a real pointer event (screenshots of the aim).
  std::optional<float> aimDegrees;
  /// With aimDegrees: the striker is first dragged this far along its baseline (scene
  /// units, + is towards +z), also as pointer events.
  float strikerShift = 0.0f;
  /// With aimDegrees: then the power knob is pulled this far (0..1) and let go.
  std::optional<float> pull;
  /// Worker in the window; synchronous where frames run in virtual time (headless runs,
  /// screenshots, tests), so the outcome never depends on how busy the machine is.
  physics::ThreadMode threadMode = physics::ThreadMode::Worker;
};

/// What the sandbox's components share; it must outlive the engine's objects, so the
/// caller keeps it until the engine is gone.
class SandboxScene {
 public:
  virtual ~SandboxScene() = default;
};

/// Builds the sandbox in `engine`; its screen size must already be set. Returns nothing
/// (after logging why) when the board cannot be read.
std::unique_ptr<SandboxScene> BuildSandboxScene(engine::Engine& engine, const SandboxOptions& options);

}  // namespace app
