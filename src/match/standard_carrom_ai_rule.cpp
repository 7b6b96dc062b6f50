// StandardCarromAIRule: the eligible kinds by the seat's pocketed count.
#include "match/standard_carrom_ai_rule.h"

#include <optional>

#include "match/side_count.h"
#include "online/server_manager.h"

namespace match {

std::vector<physics::DiscType> StandardCarromAIRule::GetEligibleDiscsType() const {
  const online::ServerManager* server = context_.Server();
  const std::optional<TurnSeat> seat = context_.TurnPlayerInfo();
  if (server == nullptr || !seat) return {};
  const online::RoomObject& room = server->Room();
  const int playerCount = room.userCount();
  if (playerCount != 2 && playerCount != 4) return {};

  // With four players the seat shows the player's own discs only; what matters is the
  // side's count (his partner's discs and those the other side pocketed for them): a
  // side at eight must go for the queen, or every pot of its last disc comes back.
  int s = seat->Score;
  if (playerCount == 4) {
    if (const auto record = server->TurnPlayer()) s = SideCount(room, *record);
  }

  const physics::DiscType own = seat->discType;
  // The queen off the board counts as potted while its cover is pending too: the cover
  // shot must go for an own disc, even the last one. Reading only the seat's flag (set
  // once the cover succeeds) left a side at eight with nothing to aim at on its cover
  // shot, so the queen came back every time and the match never ended.
  const physics::DiscPhysicsObjectScript* queen = context_.QueenDisc();
  const bool queenOff = seat->IsQueenPotted || (queen != nullptr && queen->IsPotted());
  if (queenOff || (s >= 1 && s <= 6)) return {own, physics::DiscType::Queen};
  if (s >= 8) return {physics::DiscType::Queen};
  return {own};
}

}  // namespace match
