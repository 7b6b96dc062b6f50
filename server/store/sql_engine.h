// The few things the account store needs from a SQL database: run one parameterised
// statement, and run a group of them as one transaction. SQLite and PostgreSQL each
// implement it; the store's logic (sql_store.cpp) is written once on top.
//
// Statements are written with numbered placeholders "$1", "$2", ...; values are always
// bound, never spliced into the text. Results come back as text (or null) per column.
// Error lines name the statement's first words and the database's message, never a bound
// value: those hold password hashes, token digests and handshake keys.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/store.h"

namespace server::store {

/// A bound parameter: a 64-bit integer, a text, or null.
struct SqlValue {
  enum class Kind { Null, Int, Text };
  Kind kind = Kind::Null;
  std::int64_t number = 0;
  std::string_view text;

  static SqlValue Int(std::int64_t v) { return {Kind::Int, v, {}}; }
  // An empty view may point nowhere; the engines would bind that as null, not as "".
  static SqlValue Text(std::string_view v) {
    return {Kind::Text, 0, v.data() != nullptr ? v : std::string_view("")};
  }
  static SqlValue Null() { return {}; }
};

using SqlRow = std::vector<std::optional<std::string>>;
using SqlRows = std::vector<SqlRow>;

/// The open transaction handed to a store operation.
class SqlTransaction {
 public:
  virtual ~SqlTransaction() = default;
  /// Runs one statement and returns its rows; nullopt when the database refused it (logged).
  virtual std::optional<SqlRows> Run(std::string_view sql,
                                     std::initializer_list<SqlValue> params = {}) = 0;
};

class SqlEngine {
 public:
  virtual ~SqlEngine() = default;
  /// Runs `body` in one transaction: commits when it returns Ok, rolls back otherwise.
  /// Returns the body's status, or Unavailable when the commit itself failed.
  /// A read-only body may run alongside writers where the engine allows it.
  virtual Status Transact(bool readOnly, const std::function<Status(SqlTransaction&)>& body) = 0;
};

/// Calls a transaction's body; an exception out of it (memory running out) is logged and
/// becomes Unavailable, so the engine still rolls back and keeps its connection usable.
Status RunBody(const std::function<Status(SqlTransaction&)>& body, SqlTransaction& tx);

/// Parses a column that holds an integer; 0 for null or malformed text.
std::int64_t ColumnInt(const std::optional<std::string>& column);
/// A text column; empty for null.
std::string ColumnText(const std::optional<std::string>& column);

}  // namespace server::store
