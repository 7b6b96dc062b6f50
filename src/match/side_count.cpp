// SideCount: a side's pocketed discs from the room's records.
#include "match/side_count.h"

#include "online/player_object.h"
#include "online/room_object.h"

namespace match {

int SideCount(const online::RoomObject& room, const online::PlayerObject& player) {
  int count = player.Score() + player.ExtraScore();
  if (room.turnIndices.size() == 4) {
    const auto partner = room.playersDictionary.Find(player.PartnerPlayerId);
    if (partner != nullptr && partner.get() != &player) count += partner->Score();
  }
  return count;
}

}  // namespace match
