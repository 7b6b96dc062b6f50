// What only the PostgreSQL engine has: a connection string, which may hold a password.
#include "server/store/postgres_store.h"

#include <gtest/gtest.h>

namespace server::store {
namespace {

TEST(PostgresStoreTest, AnUnreachableDatabaseIsAClearErrorThatKeepsThePasswordOut) {
  std::string error;
  auto store = OpenStore("postgresql://carrom:Pw9xQ2zR7k@/accounts?host=/nonexistent-carrom-pg",
                         StoreOptions{}, error);
  EXPECT_EQ(store, nullptr);
  EXPECT_NE(error.find("cannot connect to PostgreSQL"), std::string::npos) << error;
  EXPECT_EQ(error.find("Pw9xQ2zR7k"), std::string::npos) << error;
}

}  // namespace
}  // namespace server::store
