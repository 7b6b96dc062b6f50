// The tutorial played from start to finish by scripted pointer events, the same a finger
// or the mouse makes (`carrom --headless --tutorial`): the mode screen is asked for, the
// tutorial opens in its place, the start button is tapped, the striker dragged along its
// baseline, the aim set on the white disc and the power knob pulled, until the closing
// message's finish button stores the tutorial as done and the lobby opens. Then the mode
// screen is asked for again, to show it no longer leads to the tutorial.
// Dependencies: app (match app), screens, engine. Threads: main thread; the board steps
// on the calling thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace app {

struct TutorialRouteResult {
  bool finished = false;           ///< the finish button was reached and "Tutorial" = 1 stored
  bool modeScreenAfter = false;    ///< the next mode-screen request showed the mode screen
  int shots = 0;
};

/// Plays the tutorial in `engine`, where the match app is built and started; with
/// `stopAt` "DRAG_MODE" or "POWER_MODE" it stops once that step has opened.
TutorialRouteResult PlayTutorial(engine::Engine& engine, const std::function<void(const std::string&)>& out,
                                 std::string_view stopAt);

/// Plays the tutorial in a fresh engine seeded with `seed`; `out` gets one line per step.
TutorialRouteResult RunTutorialRoute(std::uint64_t seed, const std::function<void(const std::string&)>& out);

}  // namespace app
