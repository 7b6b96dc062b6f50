// What only the SQLite engine has: a file of its own in the data folder.
#include "server/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

namespace server::store {
namespace {

TEST(SqliteStoreTest, TheFileAndItsLogAreReadableOnlyByTheServersUser) {
  char pattern[] = "/tmp/carrom-store-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  std::string error;
  StoreOptions options;
  options.passwordCost = {4, 8, 1};
  auto store = OpenSqliteStore(dir + "/accounts.db", options, error);
  ASSERT_NE(store, nullptr) << error;
  ASSERT_TRUE(store->CreateAccount("pw").ok());
  for (const char* name : {"/accounts.db", "/accounts.db-wal"}) {
    struct stat st {};
    ASSERT_EQ(stat((dir + name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 077, 0u) << name;
  }
  store.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// A database made before the striker in use was kept gains the column on open; its accounts,
// passwords and purchases stay as they were.
TEST(SqliteStoreTest, AnOlderDatabaseIsUpgradedInPlaceWithoutLosingRows) {
  char pattern[] = "/tmp/carrom-store-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string path = dir + "/accounts.db";
  std::string error;
  StoreOptions options;
  options.passwordCost = {4, 8, 1};
  AccountId id = 0;
  {
    auto store = OpenSqliteStore(path, options, error);
    ASSERT_NE(store, nullptr) << error;
    id = store->CreateAccount("pw").value;
    ASSERT_TRUE(store->Purchase(id, "s004", 400).ok());
  }
  {
    // Back to the accounts table as it was before the column.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "ALTER TABLE accounts DROP COLUMN striker_in_use", nullptr, nullptr,
                           nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  for (int open = 0; open < 2; ++open) {  // the second open finds the column there
    auto store = OpenSqliteStore(path, options, error);
    ASSERT_NE(store, nullptr) << error;
    auto account = store->SignIn(id, "pw");
    ASSERT_TRUE(account.ok());
    EXPECT_EQ(account.value.counters.gold, 600);
    EXPECT_EQ(store->OwnedItems(id).value, std::vector<std::string>{"s004"});
    if (open == 0) {
      EXPECT_EQ(account.value.strikerInUse, "");
      EXPECT_EQ(store->SetStrikerInUse(id, "s004"), Status::Ok);
    } else {
      EXPECT_EQ(account.value.strikerInUse, "s004");
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST(SqliteStoreTest, AFolderThatIsMissingIsAClearError) {
  std::string error;
  auto store = OpenStore("/nonexistent-carrom-folder/accounts.db", StoreOptions{}, error);
  EXPECT_EQ(store, nullptr);
  EXPECT_NE(error.find("/nonexistent-carrom-folder/accounts.db"), std::string::npos) << error;
}

}  // namespace
}  // namespace server::store
