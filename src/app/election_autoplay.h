// The election's way into an unattended online match: the election screen is shown and the
// Play button of the party's row pressed, as a player would, so the striker request, the
// election mode and the waiting screen's election-room request are the screen's own.
// Dependencies: match (MatchDisplay), screens (ElectionScreenScript). Threads: main thread.
#pragma once

#include <string>

namespace match {
class CarromManager;
class MatchDisplay;
}  // namespace match

namespace app {

/// Presses the Play button of `party` on the election screen; false with `why` when the
/// screen or the party's row is missing or the press led elsewhere than the waiting screen.
bool PlayForParty(const std::string& party, match::MatchDisplay& display, std::string& why);

/// "election: this seat's striker ID, the opponent's ID": the strikers the two seats of the
/// match show on this device.
std::string ElectionStrikersLine(const match::CarromManager& carrom);

}  // namespace app
