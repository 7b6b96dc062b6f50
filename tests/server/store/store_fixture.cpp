/*
 * Gives each test a database of its own on the engine named by the test parameter, and opens the
 * store under test on it. SetUp leaves the address of that database in location_, and the helpers
 * reuse it: OpenAnother opens a second store there, while RawTexts goes round the store and asks
 * the database library directly. TearDown closes the store before it deletes files.
 */
#include "server/store/store_fixture.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>

#include "server/store/test_postgres.h"

namespace server::store::testing {

void StoreTest::SetUp() {
  if (GetParam() == Engine::Postgres) {
    TestPostgres& pg = TestPostgres::Shared();
    ASSERT_TRUE(pg.Running()) << pg.Error();
    location_ = pg.NewSchemaConnection();
    ASSERT_FALSE(location_.empty()) << pg.Error();
  } else {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/carrom-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    tempDir_ = pattern;
    location_ = tempDir_ + "/accounts.db";
  }
  std::string error;
  store_ = OpenStore(location_, Options(), error);
  ASSERT_NE(store_, nullptr) << error;
}

void StoreTest::TearDown() {
  // The store goes first, so that it no longer holds the database file when the folder is removed.
  store_.reset();
  // tempDir_ is filled only for SQLite; on PostgreSQL it stays empty and there is no folder to
  // delete.
  if (!tempDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
  }
}

StoreOptions StoreTest::Options() {
  StoreOptions options;
  options.passwordCost = {4, 8, 1};
  options.connections = 2;
  return options;
}

std::unique_ptr<Store> StoreTest::OpenAnother() const {
  std::string error;
  auto store = OpenStore(location_, Options(), error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

std::vector<std::string> StoreTest::RawTexts(const std::string& sql) const {
  std::vector<std::string> texts;
  if (GetParam() == Engine::Postgres) {
    PGconn* conn = PQconnectdb(location_.c_str());
    PGresult* result = PQexec(conn, sql.c_str());
    EXPECT_EQ(PQresultStatus(result), PGRES_TUPLES_OK) << PQerrorMessage(conn);
    for (int r = 0; r < PQntuples(result); ++r) {
      for (int c = 0; c < PQnfields(result); ++c) {
        if (!PQgetisnull(result, r, c)) texts.emplace_back(PQgetvalue(result, r, c));
      }
    }
    PQclear(result);
    PQfinish(conn);
    return texts;
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2(location_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  // stmt is still null when the query did not compile; the loop is then skipped and the result is
  // empty.
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      if (const unsigned char* t = sqlite3_column_text(stmt, c))
        texts.emplace_back(reinterpret_cast<const char*>(t));
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return texts;
}

std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

}  // namespace server::store::testing
