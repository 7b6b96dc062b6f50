// The fixture of the store's contract suite: every test runs once on SQLite (a file in a
// temporary folder) and once on PostgreSQL (a schema of its own on the test server).
// The PostgreSQL half fails, and does not skip, when the server cannot start.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "server/store/store.h"

namespace server::store::testing {

enum class Engine { Sqlite, Postgres };

class StoreTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Settings of the tests: a cheap password hash, so that creating accounts is quick.
  static StoreOptions Options();
  /// Another store on the same database: what a second server process sees.
  std::unique_ptr<Store> OpenAnother() const;
  /// Every non-null text of the rows of a query, read from the database directly.
  std::vector<std::string> RawTexts(const std::string& sql) const;

  /// A fixed "now" for the clock-driven tests.
  static TimePoint T0() { return TimePoint(std::chrono::seconds(1'767'225'600)); }

  std::string location_;
  std::unique_ptr<Store> store_;

 private:
  std::string tempDir_;
};

std::string EngineName(const ::testing::TestParamInfo<Engine>& info);
/// Failure messages name the engine instead of printing its bytes.
inline void PrintTo(Engine engine, std::ostream* out) {
  *out << (engine == Engine::Sqlite ? "SQLite" : "PostgreSQL");
}

}  // namespace server::store::testing

#define CARROM_STORE_ON_BOTH_ENGINES(Suite)                                               \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                \
                           ::testing::Values(::server::store::testing::Engine::Sqlite,    \
                                             ::server::store::testing::Engine::Postgres), \
                           ::server::store::testing::EngineName)
