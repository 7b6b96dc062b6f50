/*
 * Carries out the carrom-shot command: it plays one shot, writes a shot file, or plays a list of
 * shots. ParseOptions fills Options, and RunShotCommand then picks the mode: help returns at once,
 * a list goes to RunList, and the other two share a freshly built board scene. Input text is read
 * before the board, and the board before any scene is built. Results go to `out` and complaints to
 * `err`, with the return value serving as the exit code.
 */
#include "physics/shot_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>

#include "engine/engine.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "physics/bounded_text.h"
#include "physics/shot_aim.h"
#include "physics/shot_list.h"
#include "physics/shot_runner.h"

namespace physics {

namespace {

// Printed verbatim by --help. Its limits and exit codes are written by hand, so a change to
// kMaxShotBytes, to the checks in ParseOptions or to the return values below must be repeated
// here.
constexpr const char* kUsage = R"(Usage: carrom-shot [--board FILE] SHOT.json
       carrom-shot [--board FILE] --make ANGLE POWER [--at MM]
       carrom-shot [--board FILE] --list LIST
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

Positions, force and contact point are played as a shot message delivers them: each raw
value becomes its nearest single-precision float and is truncated back (values of 2^24
and more keep 24 significant bits), as every device does with a received shot. A start
that no game reaches is refused: a body in play whose centre is outside the surface, two
bodies in play overlapping (centres closer than 98 % of touching), or a striker faster
than a full-power shot (6 units per step). The file may be at most 1 MiB.

Example shots in assets/shots/ (all from the starting formation), among them:
  break.shot.json            full-power break straight into the rack
  soft-break.shot.json       half-power break
  cut-left.shot.json         a cut on the left side of the rack
  bank.shot.json             off the side wall into the rack, potting a disc
  pot-far-corner.shot.json   a break that pots a white in the far corner
  striker-pot.shot.json      the striker sent into a corner pocket (a foul)
  gentle-touch.shot.json     barely reaching the rack
Each file was made with --make (see below); the test suite pins their outcomes.

Options:
  --board FILE   the board to play on (default: the authored assets/board.json)
  --make ANGLE POWER
                 print a shot file instead of playing one: the starting formation, the
                 striker on seat 0's baseline struck at ANGLE degrees (0 points across
                 the board at the rack, 90 along the baseline towards +z) with POWER
                 (0..1 of full speed); the contact point is predicted from the rack
  --at MM        with --make: the striker's place along the baseline in millimetres
                 from its middle (default 0; the baseline ends at about +-219, and a
                 place beyond its ends is refused)
  --list LIST    play every shot of a list (a file, or "-" for standard input) in one run,
                 one line of output each: the shot's digest as made, its steps, what
                 it potted and the digest of its final state. One shot a line:
                   new ANGLE POWER MM    as --make ANGLE POWER --at MM
                   next ANGLE POWER MM   the same from where the previous shot left
                                         every body, the striker back on the baseline
                 Blank lines and lines starting with # are skipped. A shot that cannot
                 start says why and leaves the bodies where they were.
  --help         this text

Exit codes: 0 the shot (or the list) was played; 1 the board could not be read; 2 bad arguments, or a
shot file or list that is malformed, or a shot file refused (one line on standard error says what is wrong).
)";

// A shot file of the authored board is about 3 KB; anything far larger is refused
// unread rather than held in memory.
constexpr std::size_t kMaxShotBytes = 1024 * 1024;

// A list line is about 25 bytes; this holds far more shots than any run plays.
constexpr std::size_t kMaxListBytes = 4 * 1024 * 1024;

// The text of `path` ("-": `in`), at most `limit` bytes; nothing after one line on `err`
// says why not.
std::optional<std::string> ReadInputText(const std::string& path, std::istream& in,
                                         std::size_t limit, std::ostream& err) {
  BoundedText text = path == "-" ? ReadBoundedText(in, limit) : ReadBoundedTextFile(path, limit);
  if (!text.text) err << "carrom-shot: " << path << ": " << text.error << "\n";
  // The move is spelled out because a member of a local is not moved implicitly; without it the
  // whole text would be copied.
  return std::move(text.text);
}

// The board to play on; nothing after one line on `err` says why it cannot be read.
std::optional<BoardDefinition> ReadBoard(const std::string& path, std::ostream& err) {
  BoardReadResult board = LoadBoardDefinition(path);
  if (!board.board) err << "carrom-shot: " << board.error << "\n";
  return std::move(board.board);
}

// What the arguments ask for, with defaults for whatever they leave out. An empty listPath or
// shotPath means that none was given, and angle, power and at are read only when `make` is set.
struct Options {
  std::string boardPath = DefaultBoardPath();
  std::string shotPath;
  std::string listPath;
  bool help = false;
  bool make = false;
  float angle = 0.0f, power = 0.0f, at = 0.0f;
};

// Reads the arguments; an empty return means they were good.
std::string ParseOptions(const std::vector<std::string>& args, Options& o) {
  // Options may come in any order, so rules that involve several of them wait until after the
  // loop. A repeated option overwrites the earlier value, while a second shot file is refused.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasNext = i + 1 < args.size();
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--board") {
      if (!hasNext) return "--board needs a file";
      // The next argument is taken as the value whatever it looks like, and the increment keeps
      // the loop from reading it again as an option.
      o.boardPath = args[++i];
    } else if (arg == "--make") {
      // The count is tested first, so the short-circuit guards both accesses: with "--make 30"
      // alone, i + 2 is 2 and size is 2, which is refused. Negative angles such as -30 work
      // because these two arguments never reach the test for unknown options.
      if (i + 2 >= args.size() || !ParseFiniteFloat(args[i + 1], o.angle) ||
          !ParseFiniteFloat(args[i + 2], o.power) || o.power < 0.0f || o.power > 1.0f) {
        return "--make needs an angle in degrees and a power 0..1";
      }
      o.make = true;
      i += 2;
    } else if (arg == "--list") {
      if (!hasNext) return "--list needs a file";
      o.listPath = args[++i];
    } else if (arg == "--at") {
      if (!hasNext || !ParseFiniteFloat(args[i + 1], o.at))
        return "--at needs millimetres along the baseline";
      ++i;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      // A lone "-" passes this branch and becomes the shot path, meaning standard input.
      return "unknown option '" + arg + "' (see --help)";
    } else if (o.shotPath.empty()) {
      o.shotPath = arg;
    } else {
      return "only one shot file may be given (see --help)";
    }
  }
  // A list has its own angles, powers and places, so a second source of shots would be ambiguous.
  // This is checked even when --help was given.
  if (!o.listPath.empty() && (o.make || !o.shotPath.empty())) {
    return "--list plays its own shots: give no shot file and no --make with it";
  }
  // Help, --make and --list each do without a shot file; only playing a single shot needs one.
  if (!o.help && !o.make && o.listPath.empty() && o.shotPath.empty()) {
    return "no shot file given (see --help)";
  }
  return {};
}

// Plays the list and returns the exit code. The list is read first, so when both it and the board
// are unreadable the result is 2, not 1.
int RunList(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
  const std::optional<std::string> list = ReadInputText(o.listPath, in, kMaxListBytes, err);
  if (!list) return 2;
  const std::optional<BoardDefinition> board = ReadBoard(o.boardPath, err);
  if (!board) return 1;
  // An empty string from RunShotList means success; otherwise the message is prefixed with the
  // list's path.
  if (const std::string error = RunShotList(*board, *list, out); !error.empty()) {
    err << "carrom-shot: " << o.listPath << ": " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

// Runs the whole command on the given streams and returns the exit code instead of ending the
// process, so a caller can pass string streams and inspect what was written.
int RunShotCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
  Options o;
  if (const std::string problem = ParseOptions(args, o); !problem.empty()) {
    err << "carrom-shot: " << problem << "\n";
    return 2;
  }
  if (o.help) {
    out << kUsage;
    return 0;
  }

  // This comes before the shot file is read, as shotPath is empty in list mode.
  if (!o.listPath.empty()) return RunList(o, in, out, err);

  ShotReadResult shot;
  // With --make, `shot` stays empty. It is dereferenced only after the --make branch below has
  // returned, and a shot that failed to parse has returned 2 by then.
  if (!o.make) {
    const std::optional<std::string> text = ReadInputText(o.shotPath, in, kMaxShotBytes, err);
    if (!text) return 2;
    shot = ParseShotDescription(*text);
    if (!shot.shot) {
      err << "carrom-shot: " << o.shotPath << ": " << shot.error << "\n";
      return 2;
    }
  }
  const std::optional<BoardDefinition> board = ReadBoard(o.boardPath, err);
  if (!board) return 1;

  // Declared before the scene, so that it is destroyed after it: locals go in reverse order.
  engine::Engine engine;
  BoardScene scene = BuildBoardScene(*board, {}, ThreadMode::Synchronous);
  engine.Frame(0.0);  // starts the world

  // Making a shot needs the built scene too, because AimShot reads the bodies' names, positions
  // and potted flags from the world. Nothing has been played yet, so these are the starting
  // formation.
  if (o.make) {
    engine::Vec3 spot;
    // The place is checked before anything is printed, so a refused --at leaves `out` empty and no
    // half-written shot file.
    if (const std::string error = StrikerOnBaseline(*board, o.at, spot); !error.empty()) {
      err << "carrom-shot: " << fmt::format("--at {}: ", o.at) << error << "\n";
      return 2;
    }
    out << ShotJson(AimShot(*scene.world, spot, o.angle, o.power)) << "\n";
    return 0;
  }
  // A shot can be well formed and still be refused for this board, which also gives 2. The
  // simulation starts only once the shot has been applied.
  if (const std::string error = ApplyShot(*scene.world, *shot.shot); !error.empty()) {
    err << "carrom-shot: " << o.shotPath << ": " << error << "\n";
    return 2;
  }
  // maxSteps comes from the shot and bounds the run. The exit code is 0 however the run ended, so
  // a caller who cares whether everything came to rest must look at the printed outcome.
  const ShotOutcome outcome = RunShotToRest(*scene.world, shot.shot->maxSteps);
  out << OutcomeJson(*scene.world, outcome) << "\n";
  return 0;
}

}  // namespace physics
