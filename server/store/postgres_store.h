// The PostgreSQL engine of the account store, through libpq: what an operator uses when
// several server processes share one database. A small pool of connections per process;
// every statement is sent with its values as separate parameters.
#pragma once

#include <memory>
#include <string>

#include "server/store/store.h"

namespace server::store {

/// Connects to the database named by a libpq connection string ("postgresql://..." or
/// "host=... dbname=...") and creates the tables if they are missing. Returns null with
/// `error` set when it cannot. The error never repeats the connection string, which may
/// hold a password.
std::unique_ptr<Store> OpenPostgresStore(const std::string& conninfo, const StoreOptions& options,
                                         std::string& error);

}  // namespace server::store
