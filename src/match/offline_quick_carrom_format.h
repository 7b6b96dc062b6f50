// OfflineQuickCarromFormat: a practice format in which the shooter always plays again and
// nothing is scored. No game mode selects it; it is made by its name.
// Dependencies: carrom_format.h. Threads: main thread only.
#pragma once

#include <vector>

#include "match/carrom_format.h"

namespace match {

class OfflineQuickCarromFormat : public CarromFormat {
 public:
  /// Always hands the next shot to this device's player.
  void CheckForTurn(const std::vector<Body*>& PottedDiscs, bool& isMyTurn,
                    physics::CollisionScript& collisionController) override;
  void OnPotted(Body&, bool, physics::CollisionScript&) override {}
  void FirstHit(Body&) override {}
  bool IsOffline() const override { return true; }
  bool IsSplitScreen() const override { return false; }
  void OnTimeOut() override {}
  IAIRule* AIRule() const override { return nullptr; }
};

}  // namespace match
