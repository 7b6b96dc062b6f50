/*
 * Picks the database engine from the form of the location string, and turns store statuses into
 * fixed texts for log lines.
 */
#include "server/store/store.h"

#include "server/store/postgres_store.h"
#include "server/store/sqlite_store.h"

namespace server::store {

// The switch has no default, so a compiler can warn when a new Status lacks a text.
std::string_view StatusName(Status status) {
  switch (status) {
    case Status::Ok:
      return "ok";
    case Status::NotFound:
      return "not found";
    case Status::WrongPassword:
      return "wrong password";
    case Status::Refused:
      return "refused";
    case Status::AlreadyOwned:
      return "already owned";
    case Status::NotOwned:
      return "not owned";
    case Status::Invalid:
      return "invalid text";
    case Status::Unavailable:
      return "storage unavailable";
  }
  return "unknown";
}

std::unique_ptr<Store> OpenStore(const std::string& location, const StoreOptions& options,
                                 std::string& error) {
  if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0)
    return OpenPostgresStore(location, options, error);
  return OpenSqliteStore(location, options, error);
}

}  // namespace server::store
