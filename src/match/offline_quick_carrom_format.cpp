// OfflineQuickCarromFormat: the shooter keeps the turn after every shot.
#include "match/offline_quick_carrom_format.h"

namespace match {

void OfflineQuickCarromFormat::CheckForTurn(const std::vector<Body*>& /*PottedDiscs*/,
                                            bool& isMyTurn,
                                            physics::CollisionScript& /*collisionController*/) {
  isMyTurn = true;
}

}  // namespace match
