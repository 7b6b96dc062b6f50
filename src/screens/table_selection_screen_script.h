// TableSelectionScreenScript: the table screen. Five tables, each with its entry fee (250,
// 500, 2500, 5000, 25000 gold), in a carousel; the first two are open. Picking an open
// table remembers it as the room category; with too little gold the coins popup shows,
// otherwise the choice made in the lobby goes on: the friend challenge, the team-up screen,
// or the waiting screen, which asks the server for a room. The fee itself is taken only
// when the game starts.
// Dependencies: named_panel_script.h, table_selection_button_script.h, scroll_script.h,
// entry_requests.h, match (GameManager, CarromManager), online (ServerManager), profile
// (PlayerStats). Threads: main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/event.h"
#include "screens/entry_requests.h"
#include "screens/named_panel_script.h"

namespace screens {

class ScrollScript;
class TableSelectionButtonScript;

class TableSelectionScreenScript : public NamedPanelScript {
 public:
  static constexpr int kTableCount = 5;

  /// Builds the table cards; the builder calls it once, after Create.
  void BuildContent();
  EntryLinks links;
  /// Hands the friend-challenge screen its kind ("2Players" or "4Players").
  std::function<void(const std::string&)> setFriendChallengeScreenType;

  std::array<TableSelectionButtonScript*, kTableCount> Tables{};
  ScrollScript* horizontalScroller = nullptr;

  void SetVisible(bool value) override;
  void OnTableClicked(int index);

 protected:
  void Start() override;

 private:
  std::vector<engine::Subscription> clicks_;
};

}  // namespace screens
