// The SQLite engine of the account store: one file in the server's data folder, in
// write-ahead-log mode, every commit synced to disk before the call returns, so an account
// whose creation returned Ok survives a crash of the process or the machine.
// One connection per store, used by one thread at a time (a mutex); other processes may
// open the same file, SQLite's locks keep them apart.
#pragma once

#include <memory>
#include <string>

#include "server/store/store.h"

namespace server::store {

/// Opens (creating if needed) the store in the SQLite file at `path`. Returns null with
/// `error` set when the file cannot be opened or its tables created.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path, const StoreOptions& options,
                                       std::string& error);

}  // namespace server::store
