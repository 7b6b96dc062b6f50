// ElectionScreenScript: "ELECTION_SCREEN", the parties' standings. One row per party with
// its flag, name and wins, the leader first; the numbers come from the account backend's
// statistics, asked for at start and each time the screen shows. A row's Play button plays
// for that party: its striker is chosen, the election mode starts and the waiting screen
// asks the game server for an election room (two players of any parties, on the first
// table, whose fee the player must have).
// Dependencies: named_panel_script.h, election_bar_script.h, election_flags.h,
// entry_requests.h, match (GameManager, CarromManager, election parties), online (DBScript,
// ServerManager), profile (PlayerStats). Threads: main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/json_util.h"
#include "engine/ui/sprite.h"
#include "screens/entry_requests.h"
#include "screens/named_panel_script.h"

namespace engine::ui {
class Text;
}
namespace online {
class DBScript;
}

namespace screens {

class ElectionBarScript;

class ElectionScreenScript : public NamedPanelScript {
 public:
  ElectionScreenScript();
  ~ElectionScreenScript() override;
  /// The screen of the scene (the one built last).
  static ElectionScreenScript& Instance();
  static bool HasInstance();

  struct ElectionPartyStruct {
    std::string partyName;
    int winCount = 0;
    bool operator==(const ElectionPartyStruct&) const = default;
  };
  /// What the screen reaches outside the menus; each may be left out.
  struct ElectionLinks {
    online::DBScript* db = nullptr;  ///< the statistics
    std::function<void(const std::string& strikerId)> sendStrikerId;
    std::function<void(const std::string& party)> joinElectionRoom;  ///< the waiting screen's
  };

  /// Builds the party rows; the builder calls it once, after Create.
  void BuildContent();
  EntryLinks links;
  /// Hands over the election's links and follows the backend's statistics.
  void SetElectionLinks(ElectionLinks value);

  std::vector<ElectionBarScript*> PartiesListBars;
  engine::ui::SpritePtr PTISprite, PMLSprite, PPPSprite, MQMSprite;
  engine::ui::Text* StatusText = nullptr;

  void SetVisible(bool value) override;
  void OnPlayButtonPressed(ElectionBarScript& bar);
  /// The statistics answer: {"parties": [{"partyName", "winCount"}, ...]}.
  void DB_OnElectionDataLoaded(const engine::json::Json& data);
  /// The flag of the party whose code `partyName` begins with; other names keep the flag.
  void AddPartyFlag(const std::string& partyName, ElectionBarScript& bar);

  /// Ordered by name, then (keeping that order among equals) by wins, most first.
  static void OrderParties(std::vector<ElectionPartyStruct>& parties);
  /// A "winCount" as the statistics give it: a text holding an integer; anything else 0.
  static int ParseWinCount(const engine::json::Json& value);
  /// The row showing the party named `partyName`, or nullptr.
  ElectionBarScript* BarOf(const std::string& partyName) const;

 protected:
  void Start() override;

 private:
  void LoadElectionData();

  ElectionLinks election_;
  engine::Subscription loaded_;
  std::vector<engine::Subscription> buttons_;
};

}  // namespace screens
