// The carrom-shot command: plays one shot on a board from exact raw inputs and writes the
// outcome as JSON, or makes a shot file from the starting formation (--make). Kept apart
// from the tool's main() so the tests drive the whole command line in-process.
// Exit codes: 0 success, 1 the board could not be read, 2 bad arguments or a malformed
// shot file (one line on the error stream says what is wrong).
// Dependencies: physics (board, world, shot runner and aim), engine core.
// Threads: main thread; creates its own engine for the run.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace physics {

/// Runs the command with `args` (without the program name); `in` is read for a shot of "-".
int RunShotCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

}  // namespace physics
