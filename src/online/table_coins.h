// The coins of a table (the room category a player picks in the lobby): its entry fee,
// taken from every human player when the match starts, and the win, twice the fee,
// credited to each winner at the end. Shared by the game, which shows and books them on
// the device, and the game server, which books them in the account store, so the two
// always agree.
// Dependencies: none. Threads: any.
#pragma once

#include <cstdint>

namespace online {

/// Entry fee of a table in coins: 250, 500, 2500, 5000, 25000; 0 for any other table.
constexpr std::int64_t TableFee(int table) {
  switch (table) {
    case 0:
      return 250;
    case 1:
      return 500;
    case 2:
      return 2500;
    case 3:
      return 5000;
    case 4:
      return 25000;
    default:
      return 0;
  }
}

/// The coins a win at a table brings: the fees of both sides.
constexpr std::int64_t TableWin(int table) {
  return 2 * TableFee(table);
}

}  // namespace online
