#include "physics/shot_list.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "physics/board_scene.h"
#include "physics/fixed_digest.h"
#include "physics/shot_aim.h"
#include "physics/shot_runner.h"

namespace physics {

namespace {

struct ListedShot {
  std::string text;        // the line as written, for the output
  bool fromStart = false;  // "new": from the starting formation; "next": from the last state
  float angle = 0.0f, power = 0.0f;
  engine::Vec3 spot;  // the striker's place
};

// Reads the whole list first, so that a malformed line plays nothing.
std::string ParseList(const BoardDefinition& board, const std::string& list,
                      std::vector<ListedShot>& shots) {
  std::istringstream lines(list);
  std::string line;
  for (std::size_t number = 1; std::getline(lines, line); ++number) {
    std::istringstream words(line);
    std::string kind, angle, power, at, extra;
    if (!(words >> kind) || kind[0] == '#') continue;
    const auto problem = [number](const std::string& what) {
      return fmt::format("line {}: {}", number, what);
    };
    if (kind != "new" && kind != "next") {
      return problem(fmt::format("'{}' is neither 'new' nor 'next'", kind.substr(0, 20)));
    }
    ListedShot shot;
    shot.fromStart = kind == "new";
    float atMm = 0.0f;
    if (!(words >> angle >> power >> at) || (words >> extra) ||
        !ParseFiniteFloat(angle, shot.angle) || !ParseFiniteFloat(power, shot.power) ||
        !ParseFiniteFloat(at, atMm)) {
      return problem("needs three numbers: an angle in degrees, a power and a place in mm");
    }
    if (shot.power < 0.0f || shot.power > 1.0f) return problem("the power must lie in 0..1");
    if (const std::string error = StrikerOnBaseline(board, atMm, shot.spot); !error.empty()) {
      return problem(fmt::format("at {} mm: {}", atMm, error));
    }
    shot.text = fmt::format("{} {} {} {}", kind, angle, power, at);
    shots.push_back(std::move(shot));
  }
  return {};
}

// A digest of a shot as made: what a shot message carries.
std::uint64_t ShotDigest(const ShotDescription& shot) {
  RawDigest digest;
  const auto add = [&](const FixVector3& v) {
    for (Fixed f : {v.x, v.y, v.z}) digest.Add(f);
  };
  for (const ShotBodyState& b : shot.bodies) {
    add(b.position);
    digest.Add(static_cast<std::int64_t>(b.potted ? 1 : 0));
  }
  add(shot.force);
  add(shot.collisionPoint);
  digest.Add(shot.friction);
  return digest.Value();
}

std::string Summary(const CollisionScript& world, std::uint64_t shotDigest,
                    const ShotOutcome& outcome) {
  std::string potted;
  for (const PottedEntry& e : outcome.potted) {
    potted += fmt::format(" {}>{}", world.Discs[e.body]->gameObject().name(),
                          world.Pockets[e.pocket]->gameObject().name());
  }
  return fmt::format("shot {:016x}, {} steps, {}, potted{}, digest {:016x}", shotDigest,
                     outcome.steps, outcome.atRest ? "at rest" : "still moving",
                     potted.empty() ? " nothing" : potted, outcome.digest);
}

// One engine with the board in it. The engine is the process's current one, so a fresh
// board replaces the old engine rather than living beside it.
class Table {
 public:
  explicit Table(const BoardDefinition& board) : board_(board) {}

  CollisionScript& Fresh() {
    if (!fresh_) {
      engine_.reset();
      engine_.emplace();
      world_ = BuildBoardScene(board_, {}, ThreadMode::Synchronous).world;
      engine_->Frame(0.0);  // starts the world
      fresh_ = true;
    }
    return *world_;
  }
  CollisionScript& Current() { return engine_ ? *world_ : Fresh(); }
  void Played() { fresh_ = false; }

 private:
  const BoardDefinition& board_;
  std::optional<engine::Engine> engine_;
  CollisionScript* world_ = nullptr;
  bool fresh_ = false;
};

}  // namespace

bool ParseFiniteFloat(const std::string& text, float& out) {
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return end != text.c_str() && *end == '\0' && std::isfinite(out);
}

std::string RunShotList(const BoardDefinition& board, const std::string& list, std::ostream& out) {
  std::vector<ListedShot> shots;
  if (std::string error = ParseList(board, list, shots); !error.empty()) return error;

  Table table(board);
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const ListedShot& listed = shots[i];
    CollisionScript& world = listed.fromStart ? table.Fresh() : table.Current();
    ShotDescription shot = AimShot(world, listed.spot, listed.angle, listed.power);
    // After a foul the striker may rest in a pocket; every turn brings it back to play.
    for (std::size_t b = 0; b < shot.bodies.size(); ++b) {
      if (world.Discs[b]->Type == DiscType::Striker) shot.bodies[b].potted = false;
    }
    out << (i + 1) << " " << listed.text << ": ";
    // A layout the simulation left is played as it is; only the striker's new place must
    // be free.
    const OverlapCheck overlaps =
        listed.fromStart ? OverlapCheck::AllBodies : OverlapCheck::StrikerOnly;
    if (const std::string error = ApplyShot(world, shot, overlaps); !error.empty()) {
      out << "refused: " << error << "\n";
      continue;
    }
    table.Played();
    out << Summary(world, ShotDigest(shot), RunShotToRest(world, shot.maxSteps)) << "\n";
  }
  return {};
}

}  // namespace physics
