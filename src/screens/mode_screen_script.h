// ModeScreenScript: the mode screen (standard or arcade). Until the player has finished the
// tutorial once (preferences key "Tutorial" = 1), showing it shows the tutorial instead:
// the panel stays hidden, remembers that it redirected, and asks for the tutorial screen
// from inside the screen change that asked for it.
// Dependencies: named_panel_script.h, engine (Prefs). Threads: main thread only.
#pragma once

#include "screens/named_panel_script.h"

namespace engine {
class Prefs;
}

namespace screens {

class ModeScreenScript : public NamedPanelScript {
 public:
  /// nullptr: the current preferences, if any (none reads as a tutorial never finished).
  engine::Prefs* prefs = nullptr;

  bool IsRedirectToTutorial() const { return isRedirectToTutorial; }
  void SetVisible(bool value) override;

 private:
  bool isRedirectToTutorial = false;
};

}  // namespace screens
