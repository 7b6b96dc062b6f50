// Runs the game with parsed options: headless (virtual time) or in a window.
#pragma once

#include "app/command_line.h"

namespace app {

/// Builds the scene and runs frames until the game quits or the frame limit is reached.
/// Returns the process exit code.
int RunGame(const Options& options);

}  // namespace app
