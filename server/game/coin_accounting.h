// The server's bookings of a match in the account store: the table fee and a match played
// for every human player when it starts, the win (twice the fee) and a won match for each
// winner, a lost match for each loser; a player who leaves a running match has lost it.
// The amounts are the ones the game books on the device (online/table_coins.h), so the
// store's counters agree with the device when it next signs in. Bots have no account and
// book nothing.
// Dependencies: store (Counters). Threads: any (values only).
#pragma once

#include <string>

#include "online/table_coins.h"
#include "server/store/store.h"

namespace server::game {

/// One change of one account's counters, with what it is for the log.
struct CoinEntry {
  store::AccountId account = 0;
  store::Counters delta;
  std::string what;  // "table fee", "win", "loss"
};

inline CoinEntry TableFeeEntry(store::AccountId account, int table) {
  CoinEntry entry{account, {}, "table fee"};
  entry.delta.gold = -online::TableFee(table);
  entry.delta.totalMatchesPlayed = 1;
  return entry;
}

inline CoinEntry WinEntry(store::AccountId account, int table) {
  CoinEntry entry{account, {}, "win"};
  entry.delta.gold = online::TableWin(table);
  entry.delta.won = 1;
  return entry;
}

inline CoinEntry LossEntry(store::AccountId account) {
  CoinEntry entry{account, {}, "loss"};
  entry.delta.lost = 1;
  return entry;
}

}  // namespace server::game
