#include "server/store/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <mutex>
#include <unordered_map>
#include <utility>

#include "engine/log.h"
#include "server/store/sql_engine.h"
#include "server/store/sql_store.h"

namespace server::store {
namespace {

constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS accounts ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " password_hash TEXT NOT NULL,"
    " gold INTEGER NOT NULL DEFAULT 0, gems INTEGER NOT NULL DEFAULT 0,"
    " won INTEGER NOT NULL DEFAULT 0, lost INTEGER NOT NULL DEFAULT 0,"
    " team_won INTEGER NOT NULL DEFAULT 0, team_lost INTEGER NOT NULL DEFAULT 0,"
    " total_matches_played INTEGER NOT NULL DEFAULT 0,"
    " fb_id TEXT UNIQUE, fb_name TEXT NOT NULL DEFAULT '',"
    " firebase_token TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS sessions ("
    " token_digest TEXT PRIMARY KEY,"
    " handshake_key TEXT NOT NULL,"
    " account_id INTEGER REFERENCES accounts (id),"
    " expires_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions (account_id)",
    "CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions (expires_at)",
    "CREATE TABLE IF NOT EXISTS purchases ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account_id INTEGER NOT NULL REFERENCES accounts (id),"
    " item_id TEXT NOT NULL,"
    " UNIQUE (account_id, item_id))",
    "CREATE TABLE IF NOT EXISTS pending_challenges ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " fb_id TEXT NOT NULL,"
    " challenge TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS pending_challenges_by_fb ON pending_challenges (fb_id)",
    "CREATE TABLE IF NOT EXISTS party_wins ("
    " party_name TEXT PRIMARY KEY,"
    " wins INTEGER NOT NULL)",
    // The social-network stand-in and the push service (server/social/).
    "CREATE TABLE IF NOT EXISTS social_identities ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " first_name TEXT NOT NULL, last_name TEXT NOT NULL,"
    " login_key_digest TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS social_friendships ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " identity INTEGER NOT NULL REFERENCES social_identities (seq),"
    " friend INTEGER NOT NULL REFERENCES social_identities (seq),"
    " UNIQUE (identity, friend))",
    "CREATE TABLE IF NOT EXISTS social_tokens ("
    " token_digest TEXT PRIMARY KEY,"
    " identity INTEGER NOT NULL REFERENCES social_identities (seq),"
    " expires_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS push_devices ("
    " device TEXT PRIMARY KEY,"
    " token TEXT NOT NULL UNIQUE,"
    " registered_at INTEGER NOT NULL)",
};

// Columns added after the first release, each with the statement that adds it to a
// database made before; SQLite has no "ADD COLUMN IF NOT EXISTS", so the table's columns
// are looked at first. Existing rows get the default.
struct AddedColumn {
  const char* table;
  const char* column;
  const char* addIt;
};
constexpr AddedColumn kAddedColumns[] = {
    {"accounts", "striker_in_use",
     "ALTER TABLE accounts ADD COLUMN striker_in_use TEXT NOT NULL DEFAULT ''"},
};

// SQLite numbers its placeholders "?1", "?2", ...; the store writes them "$1", "$2", ...
std::string ToSqlitePlaceholders(std::string_view sql) {
  std::string out(sql);
  for (char& c : out) {
    if (c == '$') c = '?';
  }
  return out;
}

std::string_view Head(std::string_view sql) {
  return sql.substr(0, 48);
}

class SqliteEngine final : public SqlEngine, private SqlTransaction {
 public:
  explicit SqliteEngine(sqlite3* db) : db_(db) {}
  ~SqliteEngine() override {
    for (auto& entry : statements_) sqlite3_finalize(entry.second);
    sqlite3_close(db_);
  }

  Status Transact(bool readOnly, const std::function<Status(SqlTransaction&)>& body) override {
    std::lock_guard lock(mutex_);
    // A writer takes the write lock at the start, so it never has to upgrade a read lock
    // held alongside another process's writer (which would fail with "busy").
    if (!Exec(readOnly ? "BEGIN" : "BEGIN IMMEDIATE")) return Status::Unavailable;
    Status status = RunBody(body, *this);
    if (status == Status::Ok) {
      if (Exec("COMMIT")) return Status::Ok;
      status = Status::Unavailable;
    }
    Exec("ROLLBACK");
    return status;
  }

  bool Exec(std::string_view sql) { return Run(sql, {}).has_value(); }

  std::optional<SqlRows> Run(std::string_view sql,
                             std::initializer_list<SqlValue> params) override {
    sqlite3_stmt* stmt = Prepare(sql);
    if (stmt == nullptr) return std::nullopt;
    int index = 1;
    int rc = SQLITE_OK;
    for (const SqlValue& v : params) {
      switch (v.kind) {
        case SqlValue::Kind::Null:
          rc = sqlite3_bind_null(stmt, index);
          break;
        case SqlValue::Kind::Int:
          rc = sqlite3_bind_int64(stmt, index, v.number);
          break;
        case SqlValue::Kind::Text:
          rc = sqlite3_bind_text64(stmt, index, v.text.data(), v.text.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
          break;
      }
      if (rc != SQLITE_OK) break;
      ++index;
    }
    SqlRows rows;
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        int columns = sqlite3_column_count(stmt);
        SqlRow& row = rows.emplace_back();
        for (int c = 0; c < columns; ++c) {
          const unsigned char* text = sqlite3_column_text(stmt, c);
          if (text == nullptr) {
            row.emplace_back();
          } else {
            row.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                         static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
          }
        }
      }
    }
    bool ok = rc == SQLITE_DONE;
    if (!ok) engine::log::Error("store", "sqlite: {} ({}...)", sqlite3_errmsg(db_), Head(sql));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!ok) return std::nullopt;
    return rows;
  }

 private:
  // Every statement is prepared once and kept for the connection's life.
  sqlite3_stmt* Prepare(std::string_view sql) {
    std::string key(sql);
    auto found = statements_.find(key);
    if (found != statements_.end()) return found->second;
    std::string text = ToSqlitePlaceholders(sql);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      engine::log::Error("store", "sqlite: {} ({}...)", sqlite3_errmsg(db_), Head(sql));
      sqlite3_finalize(stmt);
      return nullptr;
    }
    statements_.emplace(std::move(key), stmt);
    return stmt;
  }

  sqlite3* db_;
  std::mutex mutex_;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, const StoreOptions& options,
                                       std::string& error) {
  // The file holds password hashes and the clients' handshake keys, so a new one is readable
  // by the server's user only; SQLite gives its log files the mode of the database file.
  if (path.rfind(':', 0) != 0 && path.rfind("file:", 0) != 0) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  }
  // Another process holding the file's lock is waited for, up to five seconds.
  sqlite3_busy_timeout(db, 5000);
  auto engine = std::make_unique<SqliteEngine>(db);
  // journal_mode answers with a row; the others with none. FULL syncs the log at every
  // commit: an acknowledged change survives losing power, not only a crashed process.
  for (const char* pragma :
       {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", "PRAGMA foreign_keys = ON"}) {
    if (!engine->Exec(pragma)) {
      error = "cannot set up " + path + ": " + sqlite3_errmsg(db);
      return nullptr;
    }
  }
  Status created = engine->Transact(false, [](SqlTransaction& tx) {
    for (const char* statement : kSchema) {
      if (!tx.Run(statement)) return Status::Unavailable;
    }
    for (const AddedColumn& added : kAddedColumns) {
      auto present = tx.Run("SELECT 1 FROM pragma_table_info($1) WHERE name = $2",
                            {SqlValue::Text(added.table), SqlValue::Text(added.column)});
      if (!present) return Status::Unavailable;
      if (present->empty() && !tx.Run(added.addIt)) return Status::Unavailable;
    }
    return Status::Ok;
  });
  if (created != Status::Ok) {
    error = "cannot create the tables in " + path + ": " + sqlite3_errmsg(db);
    return nullptr;
  }
  return std::make_unique<SqlStore>(std::move(engine), options);
}

}  // namespace server::store
