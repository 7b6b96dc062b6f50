// The account store's costs on each engine, per call as the account backend will make
// them: creating an account, and the store's part of a sign-in (the handshake's session,
// the password check, the token bound to the account). Each is measured with the real
// password hash and with a cheap one, which leaves the database's own share.
// SQLite writes a file in the temporary folder ($TMPDIR) and syncs every commit;
// PostgreSQL is a server of Debian's, started by this program in a temporary folder.
// Wall-clock time: much of the work happens in another process or waits on the disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/store/store.h"
#ifdef CARROM_BENCH_POSTGRES
#include "server/store/test_postgres.h"
#endif

namespace {

using server::store::StoreOptions;

enum Engine { kSqlite = 0, kPostgres = 1 };

class BenchStore {
 public:
  BenchStore(int engine, bool realHash) {
    StoreOptions options;
    if (!realHash) options.passwordCost = {4, 8, 1};
    std::string location;
    if (engine == kSqlite) {
      std::string pattern =
          (std::filesystem::temp_directory_path() / "carrom-store-bench-XXXXXX").string();
      if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
      location = folder_ + "/accounts.db";
    } else {
#ifdef CARROM_BENCH_POSTGRES
      auto& pg = server::store::testing::TestPostgres::Shared();
      if (!pg.Running()) {
        error_ = pg.Error();
        return;
      }
      location = pg.NewSchemaConnection();
#endif
    }
    store_ = server::store::OpenStore(location, options, error_);
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  server::store::Store* get() const {
    return store_.get();
  }
  const std::string& error() const {
    return error_;
  }

 private:
  std::string folder_;
  std::string error_ = "no store";
  std::unique_ptr<server::store::Store> store_;
};

void Label(benchmark::State& state) {
  state.SetLabel(std::string(state.range(0) == kSqlite ? "sqlite" : "postgres") +
                 (state.range(1) ? ", real hash" : ", cheap hash"));
}

void BM_StoreCreateAccount(benchmark::State& state) {
  BenchStore store(static_cast<int>(state.range(0)), state.range(1) != 0);
  if (!store.get()) {
    state.SkipWithError(store.error().c_str());
    return;
  }
  for (auto _ : state) {
    auto id = store.get()->CreateAccount("Zq7pW2xK9m");
    if (!id.ok()) state.SkipWithError("account creation failed");
    benchmark::DoNotOptimize(id.value);
  }
  Label(state);
}
BENCHMARK(BM_StoreCreateAccount)
    ->ArgsProduct({{kSqlite, kPostgres}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_StoreSignIn(benchmark::State& state) {
  BenchStore store(static_cast<int>(state.range(0)), state.range(1) != 0);
  if (!store.get()) {
    state.SkipWithError(store.error().c_str());
    return;
  }
  auto* s = store.get();
  auto id = s->CreateAccount("Zq7pW2xK9m").value;
  auto now = server::store::Clock::now();
  for (auto _ : state) {
    auto handshake = s->BeginSession("K1K1K1K1K1", now);
    auto account = s->SignIn(id, "Zq7pW2xK9m");
    auto token = s->RenewSession(handshake.value, id, now);
    if (!handshake.ok() || !account.ok() || !token.ok()) state.SkipWithError("sign-in failed");
  }
  Label(state);
}
BENCHMARK(BM_StoreSignIn)
    ->ArgsProduct({{kSqlite, kPostgres}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same sign-in from 8 threads on one store, as the backend's threads will call it:
// SQLite serialises them on its one connection, PostgreSQL spreads them over its pool
// (StoreOptions::connections, 4 by default). Items per second are sign-ins per second.
std::unique_ptr<BenchStore> sharedStore;

void BM_StoreSignInFrom8Threads(benchmark::State& state) {
  if (state.thread_index() == 0)
    sharedStore =
        std::make_unique<BenchStore>(static_cast<int>(state.range(0)), state.range(1) != 0);
  server::store::AccountId id = 0;
  auto now = server::store::Clock::now();
  for (auto _ : state) {
    auto* s = sharedStore->get();
    if (!s) {
      state.SkipWithError(sharedStore->error().c_str());
      break;
    }
    if (id == 0) id = s->CreateAccount("Zq7pW2xK9m").value;
    auto handshake = s->BeginSession("K1K1K1K1K1", now);
    auto account = s->SignIn(id, "Zq7pW2xK9m");
    auto token = s->RenewSession(handshake.value, id, now);
    if (!handshake.ok() || !account.ok() || !token.ok()) state.SkipWithError("sign-in failed");
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) {
    Label(state);
    sharedStore.reset();
  }
}
BENCHMARK(BM_StoreSignInFrom8Threads)
    ->ArgsProduct({{kSqlite, kPostgres}, {0, 1}})
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
