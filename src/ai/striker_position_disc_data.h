// StrikerPositionDiscData: one shot the bot could play: a disc, the pocket it should go
// into, where the striker's centre meets the disc, the spot on the baseline it is struck
// from, how straight the cut is and its score (lower is better).
// Dependencies: engine/math.h, physics (bodies). Threads: main thread only.
#pragma once

#include <optional>

#include "engine/math.h"
#include "physics/disc_physics_object_script.h"

namespace ai {

struct StrikerPositionDiscData {
  using Body = physics::DiscPhysicsObjectScript;

  StrikerPositionDiscData(Body* disc, Body* pocket, engine::Vec3 target, engine::Vec3 base,
                          float dot);

  Body* Disc = nullptr;
  Body* Pocket = nullptr;
  engine::Vec3 StrikerTargetPosition{0};  ///< the striker's centre at contact, scene units
  engine::Vec3 strikerBasePosition{0};    ///< the striker's spot on the baseline
  float Dot = 0.0f;  ///< unit(target - base) . unit(pocket - target): 1 is dead straight
  float pocketToDiscDistance = 0.0f;  ///< from the disc to the pocket, scene units
  bool IsDiscInsight = true;          ///< false once the disc's own path is found blocked
  std::optional<float> score = 0.0f;  ///< lower is better

  float Score() const { return score.value_or(0.0f); }
  engine::Vec3 StrikerBasePosition() const { return strikerBasePosition; }
  float PocketToDiscDistance() const { return pocketToDiscDistance; }
};

}  // namespace ai
