// PlayWithFriendsScreenScript: "PLAY_WITH_FRIEND_STANDARD", the choice of a private table
// for two players (on to the table screen) or for four (open from level 2 on, so it shows
// the level warning). The back key returns to the lobby.
// Dependencies: named_panel_script.h, match (GameManager), screen_manager_script.h.
// Threads: main thread only.
#pragma once

#include "engine/event.h"
#include "screens/named_panel_script.h"

namespace screens {

class PlayWithFriendsScreenScript : public NamedPanelScript {
 public:
  /// The level from which four-player private tables open.
  static constexpr int kFourPlayersLevel = 2;

  /// Builds the buttons inside the screen; call once, after Create.
  void BuildContent();
  void On2PlayersButton();
  void On4PlayersButton();

 private:
  engine::Subscription two_, four_;
};

}  // namespace screens
