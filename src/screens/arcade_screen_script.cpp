#include "screens/arcade_screen_script.h"

#include "engine/game_object.h"
#include "match/player_info_script.h"
#include "screens/player_info_view_script.h"

namespace screens {

void ArcadeScreenScript::SetShow(bool value) {
  const bool wasShown = bShow;
  bShow = value;
  gameObject().SetActive(value);
  if (!value || wasShown) return;
  if (links_.seats != nullptr) {
    links_.seats->PlayerInfo1.SetPlayerInfoView(PlayerInfo);
    links_.seats->OpponentInfo1.SetPlayerInfoView(OpponentInfo);
  }
  if (links_.RestartMatchClock) links_.RestartMatchClock();
  if (links_.ApplyOpponentStriker) links_.ApplyOpponentStriker();
}

void ArcadeScreenScript::Show3DObjects(bool value) {
  if (OpponentBoard != nullptr) OpponentBoard->SetActive(value);
  if (OpponentTable != nullptr) OpponentTable->SetActive(value);
}

}  // namespace screens
