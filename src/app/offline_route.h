// The whole offline route, unattended (`carrom --headless --autoplay --from-login`): the
// game opens on the login screen and a scripted finger taps the real buttons, as a
// player would: the offline button, the lobby's offline button, the player count; the
// waiting screen leads to the game, where the computer plays every seat; the match ends
// on the results screen, whose continue button leads through the replay screen back to
// the lobby. Each screen change and the result are printed.
// Dependencies: app (match app), engine, screens (button names). Threads: main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace app {

struct OfflineRouteResult {
  bool reachedResults = false;  ///< the match ended on the results screen
  bool localSideWon = false;
  double simulatedSeconds = 0.0;
};

/// Runs the route with `players` (2 or 4), seeded with `seed`; every line goes to `out`.
OfflineRouteResult RunOfflineRoute(std::uint64_t seed, int players,
                                   const std::function<void(const std::string&)>& out);

}  // namespace app
