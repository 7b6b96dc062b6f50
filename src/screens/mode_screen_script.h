// ModeScreenScript: the mode screen (standard or arcade). Until the player has finished the
// tutorial once (preferences key "Tutorial" = 1), showing it shows the tutorial instead:
// the panel stays hidden, remembers that it redirected, and asks for the tutorial screen
// from inside the screen change that asked for it. Its two cards pick the rules and the
// game screen's layout, then lead to the lobby.
// Dependencies: named_panel_script.h, entry_requests.h, entry_widgets.h, match
// (GameManager), engine (Prefs). Threads: main thread only.
#pragma once

#include <vector>

#include "engine/event.h"
#include "screens/entry_requests.h"
#include "screens/named_panel_script.h"

namespace engine {
class Prefs;
}

namespace screens {

class ModeScreenScript : public NamedPanelScript {
 public:
  /// nullptr: the current preferences, if any (none reads as a tutorial never finished).
  engine::Prefs* prefs = nullptr;
  /// The root and the layouts the mode buttons set up.
  EntryLinks links;

  /// Builds the standard and arcade cards; the builder calls it once, after Create.
  void BuildContent();
  void OnStandardButton();
  void OnArcadeButton();

  bool IsRedirectToTutorial() const { return isRedirectToTutorial; }
  void SetVisible(bool value) override;

 private:
  void SelectMode(std::string_view mode, const std::function<void()>& layout);

  bool isRedirectToTutorial = false;
  std::vector<engine::Subscription> buttons_;
};

}  // namespace screens
