// ResultsScreenScript: "RESULTS_SCREEN", shown when a match ends. Whoever ends the match
// shows it and then sets IsWinner. The winner of an online match sees the win graphic,
// then 1.2 s later is credited twice the table's entry fee and one win (once per match,
// however often the screen shows), and watches the coins count up; everyone else (a
// loser, any offline player) goes straight to the players panel and receives nothing
// here. The win sound plays whatever the outcome.
// Dependencies: named_panel_script.h, the results panels, match (CarromManager fees,
// GameManager, UISoundScript), profile (PlayerStats). Threads: main thread only.
#pragma once

#include "engine/event.h"
#include "screens/named_panel_script.h"

namespace profile {
class PlayerStats;
}

namespace screens {

class ResultsCoinScreenScript;
class ResultsPlayersPanelScript;

class ResultsScreenScript : public NamedPanelScript {
 public:
  /// Seconds between the result and the credit with the coin count.
  static constexpr float kCreditDelay = 1.2f;

  /// The profile credited; nullptr: the current PlayerStats, if any.
  profile::PlayerStats* stats = nullptr;

  ResultsCoinScreenScript* ResultsCoinScreen = nullptr;
  ResultsPlayersPanelScript* Players_2_Panel = nullptr;
  ResultsPlayersPanelScript* Players_4_Panel = nullptr;
  engine::GameObject* WinText = nullptr;

  /// Builds the panels inside the screen; call once, after Create.
  void BuildContent();

  bool IsWinner() const { return isWinner; }
  void SetIsWinner(bool value);
  void SetVisible(bool value) override;

 private:
  // Twice the table's entry fee and one win to the profile, once per match; returns the
  // coins won.
  int CreditWin();
  void OnScoreShown();
  void ShowPlayersPanel();

  bool isWinner = false;
  bool winCredited_ = false;  // this match's win is in the profile
  engine::TimerId creditTimer_ = 0;
  engine::Subscription scoreShown_;
};

}  // namespace screens
