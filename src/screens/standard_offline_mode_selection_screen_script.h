// StandardOfflineModeSlectionScreenScript: the offline player-count choice. Two or four
// players against the computer, standard rules; the root starts the match through the
// waiting screen. Its Back button returns to the lobby; the platform back key does nothing.
// Dependencies: named_panel_script.h, entry_requests.h, entry_widgets.h, match (GameManager).
// Threads: main thread only.
#pragma once

#include <vector>

#include "engine/event.h"
#include "screens/entry_requests.h"
#include "screens/named_panel_script.h"

namespace match {
class GameManager;
}

namespace screens {

class StandardOfflineModeSlectionScreenScript : public NamedPanelScript {
 public:
  /// Builds the two cards; the builder calls it once, after Create.
  void BuildContent();
  EntryLinks links;

  void On2PlayersButton();
  void On4PlayersButton();

 private:
  match::GameManager* Root() const;

  std::vector<engine::Subscription> buttons_;
};

}  // namespace screens
