// Board layouts the computer-opponent benchmarks share.
// Dependencies: engine (Random), physics (board scene). Threads: main thread.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/random.h"
#include "physics/board_scene.h"
#include "physics/collision_script.h"

namespace bench {

/// A mid-game board: four whites, the queen and four blacks at random, apart from each
/// other and from the pockets; every other disc out of play.
inline void ScatterNine(physics::BoardScene& scene, engine::Random& r) {
  using Body = physics::DiscPhysicsObjectScript;
  using physics::DiscType;
  scene.world->Reset();
  std::vector<engine::Vec3> placed;
  int whites = 0, blacks = 0;
  for (Body* d : scene.world->Discs) {
    if (d == scene.striker || d->IsJammer) continue;
    const bool keep = d->Type == DiscType::Queen || (d->Type == DiscType::White && whites++ < 4) ||
                      (d->Type == DiscType::Black && blacks++ < 4);
    if (!keep) {
      d->SetIsPotted(true);
      d->SetVisible(false);
      continue;
    }
    engine::Vec3 p(0.0f);
    for (bool clear = false; !clear;) {
      p = engine::Vec3(r.Range(-2.9f, 4.3f), 0.0f, r.Range(-4.3f, 4.3f));
      clear = std::none_of(placed.begin(), placed.end(),
                           [&](engine::Vec3 q) { return glm::length(p - q) < 0.45f; });
      for (const Body* pocket : scene.world->Pockets) {
        if (glm::length(p - pocket->Position().ToVector3()) < 0.7f) clear = false;
      }
    }
    placed.push_back(p);
    d->SetPosition(physics::FixVector3(p));
  }
}

}  // namespace bench
