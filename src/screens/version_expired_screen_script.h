// VersionExpiredScreenScript: the notice that this version of the game is outdated, with
// the server's message and an update button that opens the download address in the
// platform's browser.
// Dependencies: named_panel_script.h, entry_requests.h, screen_widgets.h. Threads: main thread
// only.
#pragma once

#include <string>

#include "engine/event.h"
#include "screens/entry_requests.h"
#include "screens/named_panel_script.h"

namespace engine::ui {
class Text;
}

namespace screens {

class VersionExpiredScreenScript : public NamedPanelScript {
 public:
  /// Builds the message and the update button; the builder calls it once, after Create.
  void BuildContent();
  EntryLinks links;

  engine::ui::Text* MessageText = nullptr;

  const std::string& URL() const { return url; }
  void SetURL(std::string value) { url = std::move(value); }
  const std::string& Message() const { return message; }
  /// Stores the message and shows it.
  void SetMessage(std::string value);

  void OnUpdateButton();

 private:
  std::string url;
  std::string message;
  engine::Subscription update_;
};

}  // namespace screens
