// carrom-shot: plays one shot on the authored board from exact raw inputs and prints the
// outcome as JSON (final raw positions and velocities, the potted bodies in order with
// their pockets, the step count and a digest of the final state). Two machines or builds
// that print the same digest for a shot simulated it bit for bit alike. `--help` tells
// the shot file format; the command itself is physics::RunShotCommand.
// Exit codes: 0 success, 1 the board could not be read, 2 bad arguments or a bad shot file.
#include <iostream>
#include <string>
#include <vector>

#include "physics/shot_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return physics::RunShotCommand(args, std::cin, std::cout, std::cerr);
}
