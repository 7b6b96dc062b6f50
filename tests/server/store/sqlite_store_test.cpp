// What only the SQLite engine has: a file of its own in the data folder.
#include "server/store/sqlite_store.h"

#include <gtest/gtest.h>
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

TEST(SqliteStoreTest, AFolderThatIsMissingIsAClearError) {
  std::string error;
  auto store = OpenStore("/nonexistent-carrom-folder/accounts.db", StoreOptions{}, error);
  EXPECT_EQ(store, nullptr);
  EXPECT_NE(error.find("/nonexistent-carrom-folder/accounts.db"), std::string::npos) << error;
}

}  // namespace
}  // namespace server::store
