// AddComputerOpponent: the computer opponent made for a match controller and plugged into
// it, so every offline turn that is not this device's player's goes to the computer. The
// app, the unattended matches and the tests all make it this way.
// Dependencies: ai (AIManagerScript), match (CarromManager), shot. Threads: main thread.
#pragma once

namespace match {
class CarromManager;
}
namespace shot {
class ArrowScript;
class StrikerScript;
}  // namespace shot

namespace ai {

class AIManagerScript;

/// A new object "AIManager" with the opponent on the controller's main board, striker and
/// arrow; the controller's AIManager points at it.
AIManagerScript& AddComputerOpponent(match::CarromManager& carrom, shot::StrikerScript& striker,
                                     shot::ArrowScript& arrow);

}  // namespace ai
