/*
 * Starts an online match for a party by raising the row's own button event, then judges success by
 * the name of the screen that is current right afterwards. A second function puts both seats'
 * striker ids into one line of text.
 */
#include "app/election_autoplay.h"

#include "match/carrom_manager.h"
#include "match/match_display.h"
#include "match/player_info_script.h"
#include "screens/election_bar_script.h"
#include "screens/election_screen_script.h"

namespace app {

bool PlayForParty(const std::string& party, match::MatchDisplay& display, std::string& why) {
  if (!screens::ElectionScreenScript::HasInstance()) {
    why = "the game has no election screen";
    return false;
  }
  display.ShowScreen("ELECTION_SCREEN");
  screens::ElectionScreenScript& screen = screens::ElectionScreenScript::Instance();
  screens::ElectionBarScript* bar = screen.BarOf(party);
  if (bar == nullptr) {
    why = "the election screen shows no row for " + party;
    return false;
  }
  bar->OnButtonPressedEvent.Raise(*bar);
  // Read straight after Raise, so the press must reach the waiting screen before Raise returns; a
  // switch made on a later frame would count as a failure.
  if (!match::CarromManager::HasInstance() ||
      match::CarromManager::Instance().CurrentScreenName() != "WAIT_SCREEN") {
    why = "playing for " + party + " did not lead to the waiting screen (too little gold?)";
    return false;
  }
  return true;
}

std::string ElectionStrikersLine(const match::CarromManager& carrom) {
  return "election: this seat's striker " + carrom.Seats().PlayerInfo1.StrikerId() +
         ", the opponent's " + carrom.Seats().OpponentInfo1.StrikerId();
}

}  // namespace app
