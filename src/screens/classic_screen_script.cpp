/*
 * Connects the standard layout to a running match. SetShow switches the object on, asks for the
 * player count and binds the seats to one group of panels while hiding the other. With four
 * players it also listens to the seats' data updates, and each one runs UpdateSideTotals, which
 * reads the records back through the panels; binding two players drops those listeners.
 */
#include "screens/classic_screen_script.h"

#include <string>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "match/player_info_script.h"
#include "online/player_object.h"
#include "screens/player_info_view_script.h"
#include "screens/set_shown.h"

namespace screens {

namespace {

// The record behind the seat a panel shows, or nullptr.
const online::PlayerObject* RecordOf(const PlayerInfoViewScript* panel) {
  if (panel == nullptr || panel->PlayerInfo() == nullptr) return nullptr;
  // Borrowed from the seat's smart pointer, so callers read it at once and do not keep it.
  return panel->PlayerInfo()->PlayerDataObject().get();
}

// The side's points, written as the seats' panels write a score (" X " before it): both
// partners' scores and the first player's extra points.
void ShowSideTotal(engine::ui::Text* total, const PlayerInfoViewScript* first,
                   const PlayerInfoViewScript* partner) {
  const online::PlayerObject* a = RecordOf(first);
  const online::PlayerObject* b = RecordOf(partner);
  if (total == nullptr || a == nullptr || b == nullptr) return;
  // Scores 3 and 4 with 2 extra points for the first player give " X 9".
  total->SetText(" X " + std::to_string(a->Score() + b->Score() + a->ExtraScore()));
}

void CopyDisc(engine::ui::Image* to, const PlayerInfoViewScript* from) {
  if (to != nullptr && from != nullptr && from->discImage != nullptr) {
    to->SetSprite(from->discImage->sprite());
  }
}

}  // namespace

// Angles are matched exactly, not wrapped: -90 gives 0, not 3.
int ClassicScreenScript::FitIndexForAngle(int angle) {
  switch (angle) {
    case 90: return 1;
    case 180: return 2;
    case 270: return 3;
    default: return 0;
  }
}

void ClassicScreenScript::CalculateFit(int index) {
  if (index >= 0 && index < static_cast<int>(UI3DPoints.size())) UI3DPoints[index].CalculateSize();
}

void ClassicScreenScript::ApplyFit(int index) {
  if (index >= 0 && index < static_cast<int>(UI3DPoints.size())) UI3DPoints[index].Apply();
}

void ClassicScreenScript::SetShow(bool value) {
  bShow = value;
  gameObject().SetActive(value);
  // Hiding leaves the bindings and listeners in place; the next show binds again.
  if (!value) return;
  const int players = links_.TurnOrderCount ? links_.TurnOrderCount() : 0;
  if (players == 2) {
    BindTwoPlayers();
  } else {
    BindFourPlayers();
  }
  if (links_.EnableStrikerLines) links_.EnableStrikerLines();
}

void ClassicScreenScript::BindTwoPlayers() {
  for (auto& s : seatUpdates_) s.Reset();
  SetShown(Players_4_Panel, false);
  SetShown(Players_2_Panel, true);
  if (links_.seats == nullptr) return;
  links_.seats->PlayerInfo1.SetPlayerInfoView(Player2Info);
  links_.seats->OpponentInfo1.SetPlayerInfoView(Opponent2Info);
}

void ClassicScreenScript::BindFourPlayers() {
  SetShown(Players_2_Panel, false);
  SetShown(Players_4_Panel, true);
  if (links_.seats == nullptr) return;
  match::PlayerSeats& s = *links_.seats;
  const std::array<std::pair<match::PlayerInfoScript*, PlayerInfoViewScript*>, 4> bindings{{
      {&s.PlayerInfo1, Player4Info1},
      {&s.OpponentInfo1, Opponent4Info1},
      {&s.PlayerInfo2, Player4Info2},
      {&s.OpponentInfo2, Opponent4Info2},
  }};
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    bindings[i].first->SetPlayerInfoView(bindings[i].second);
    // The callback captures this, so its handle is kept in a member of the same component.
    seatUpdates_[i] = bindings[i].first->OnDataUpdateEvent.Subscribe([this] { UpdateSideTotals(); });
  }
  // Fills the chips now, since the listeners run only on later updates.
  UpdateSideTotals();
}

void ClassicScreenScript::UpdateSideTotals() {
  // Discs come before the check below, so a side's colour can show while seats are still missing.
  CopyDisc(Player_4PlayerDiscImage, Player4Info1);
  CopyDisc(Opponent_4PlayerDiscImage, Opponent4Info1);
  // One panel without a seat leaves both totals as they were.
  for (const PlayerInfoViewScript* panel : {Player4Info1, Opponent4Info1, Player4Info2, Opponent4Info2}) {
    if (panel == nullptr || panel->PlayerInfo() == nullptr) return;
  }
  ShowSideTotal(PlayerScoreTotal_4Players, Player4Info1, Player4Info2);
  ShowSideTotal(OpponentScoreTotal_4Players, Opponent4Info1, Opponent4Info2);
}

}  // namespace screens
