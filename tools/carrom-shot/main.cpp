// carrom-shot: plays one shot on the authored board from exact raw inputs and prints the
// outcome as JSON (final raw positions and velocities, the potted bodies in order with
// their pockets, the step count and a digest of the final state). Two machines or builds
// that print the same digest for a shot simulated it bit for bit alike.
// Exit codes: 0 success, 1 the board could not be read, 2 bad arguments or a bad shot file.
// Dependencies: physics (board, world, shot runner), engine core. Threads: main only.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "physics/shot_aim.h"
#include "physics/shot_runner.h"

namespace {

constexpr const char* kUsage = R"(Usage: carrom-shot [--board FILE] SHOT.json
       carrom-shot [--board FILE] --make ANGLE POWER [--at MM]
       carrom-shot --help

Plays one shot on the carrom board and prints the outcome as JSON: each body's final raw
position and velocity and potted flag, the potted bodies in order with their pockets, the
number of simulation steps until everything rested, and a digest of the final state.
A SHOT of "-" reads standard input.

Shot file (raw values are Q31.32 integers, 1.0 = 4294967296, as positions, forces and
contact points travel between devices):
  {
    "bodies": [ { "name": "Queen", "position": [x, y, z], "potted": false }, ... ],
    "force": [x, y, z],            the striker's velocity (y is ignored)
    "collisionPoint": [x, y, z],   where the aim predicted the first contact
    "friction": 4230542848,        optional: raw friction per step (0.985, standard game)
    "maxSteps": 20000              optional: give up after this many steps
  }
Bodies are listed in the board's simulation order (the order of assets/board.json:
queen, white and black discs, striker); "name" is optional but checked when present, and
bodies left out keep their starting place.

Example shots in shots/ (from the starting formation):
  break.shot.json            full-power break straight into the rack
  soft-break.shot.json       half-power break
  cut-left.shot.json         a cut on the left side of the rack
  bank.shot.json             off the side wall into the rack
  striker-pot.shot.json      the striker sent into a corner pocket

Options:
  --board FILE   the board to play on (default: the authored assets/board.json)
  --make ANGLE POWER
                 print a shot file instead of playing one: the starting formation, the
                 striker on seat 0's baseline struck at ANGLE degrees (0 points across
                 the board at the rack, 90 along the baseline towards +z) with POWER
                 (0..1 of full speed); the contact point is predicted from the rack
  --at MM        with --make: the striker's place along the baseline in millimetres
                 from its middle (default 0; the baseline ends at about +-219)
  --help         this text

Exit codes: 0 the shot was played; 1 the board could not be read; 2 bad arguments or a
malformed shot file (one line on standard error says what is wrong).
)";

bool ParseFloat(const char* text, float& out) {
  char* end = nullptr;
  out = std::strtof(text, &end);
  return end != text && *end == '\0' && std::isfinite(out);
}

bool ReadText(const std::string& path, std::string& out) {
  std::ostringstream text;
  if (path == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text << file.rdbuf();
  }
  out = text.str();
  return true;
}

// Prints a shot from the starting formation (--make).
int MakeShot(const std::string& boardPath, float angle, float power, float atMillimetres) {
  const physics::BoardReadResult board = physics::LoadBoardDefinition(boardPath);
  if (!board.board) {
    std::fprintf(stderr, "carrom-shot: %s\n", board.error.c_str());
    return 1;
  }
  engine::Engine engine;
  physics::BoardScene scene =
      physics::BuildBoardScene(*board.board, {}, physics::ThreadMode::Synchronous);
  engine.Frame(0.0);
  engine::Vec3 spot = board.board->seats[0];
  spot.z += atMillimetres * 0.001f * board.board->unitsPerMetre;
  const physics::ShotDescription shot = physics::AimShot(*scene.world, spot, angle, power);
  std::printf("%s\n", physics::ShotJson(shot).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string boardPath = physics::DefaultBoardPath();
  std::string shotPath;
  bool make = false;
  float makeAngle = 0.0f, makePower = 0.0f, makeAt = 0.0f;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--board") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "carrom-shot: --board needs a file\n");
        return 2;
      }
      boardPath = argv[++i];
    } else if (arg == "--make") {
      if (i + 2 >= argc || !ParseFloat(argv[i + 1], makeAngle) ||
          !ParseFloat(argv[i + 2], makePower) || makePower < 0.0f || makePower > 1.0f) {
        std::fprintf(stderr, "carrom-shot: --make needs an angle in degrees and a power 0..1\n");
        return 2;
      }
      make = true;
      i += 2;
    } else if (arg == "--at") {
      if (i + 1 >= argc || !ParseFloat(argv[i + 1], makeAt)) {
        std::fprintf(stderr, "carrom-shot: --at needs millimetres along the baseline\n");
        return 2;
      }
      ++i;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      std::fprintf(stderr, "carrom-shot: unknown option '%s' (see --help)\n", arg.c_str());
      return 2;
    } else if (shotPath.empty()) {
      shotPath = arg;
    } else {
      std::fprintf(stderr, "carrom-shot: only one shot file may be given (see --help)\n");
      return 2;
    }
  }
  if (make) return MakeShot(boardPath, makeAngle, makePower, makeAt);
  if (shotPath.empty()) {
    std::fprintf(stderr, "carrom-shot: no shot file given (see --help)\n");
    return 2;
  }

  std::string text;
  if (!ReadText(shotPath, text)) {
    std::fprintf(stderr, "carrom-shot: %s: cannot be read\n", shotPath.c_str());
    return 2;
  }
  const physics::ShotReadResult shot = physics::ParseShotDescription(text);
  if (!shot.shot) {
    std::fprintf(stderr, "carrom-shot: %s: %s\n", shotPath.c_str(), shot.error.c_str());
    return 2;
  }
  const physics::BoardReadResult board = physics::LoadBoardDefinition(boardPath);
  if (!board.board) {
    std::fprintf(stderr, "carrom-shot: %s\n", board.error.c_str());
    return 1;
  }

  engine::Engine engine;
  physics::BoardScene scene =
      physics::BuildBoardScene(*board.board, {}, physics::ThreadMode::Synchronous);
  engine.Frame(0.0);  // starts the world
  if (const std::string error = physics::ApplyShot(*scene.world, *shot.shot); !error.empty()) {
    std::fprintf(stderr, "carrom-shot: %s: %s\n", shotPath.c_str(), error.c_str());
    return 2;
  }
  const physics::ShotOutcome outcome = physics::RunShotToRest(*scene.world, shot.shot->maxSteps);
  std::printf("%s\n", physics::OutcomeJson(*scene.world, outcome).c_str());
  return 0;
}
