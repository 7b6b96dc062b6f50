// SideCount: how many discs of a player's colour his side has off the board, read from
// the room model. With two players that is the player's score and extra score; with four
// the partner's score counts too (the partners' extra scores always move together, so
// the player's own holds the side's).
// Dependencies: online (room model). Threads: main thread only.
#pragma once

namespace online {
class PlayerObject;
struct RoomObject;
}  // namespace online

namespace match {

int SideCount(const online::RoomObject& room, const online::PlayerObject& player);

}  // namespace match
