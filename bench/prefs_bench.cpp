// What a preferences change costs on the main thread: every change is written through
// (merge under the lock, temporary file, fsync, rename, folder fsync), so this is the
// price of never losing a change. Run on the disk that holds the profiles: the temporary
// folder ($TMPDIR) stands in for it here.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"

namespace {

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "carrom-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path File() const { return path_ / "prefs.json"; }

 private:
  std::filesystem::path path_;
};

// A profile of the size the game keeps: a dozen keys.
void FillProfile(engine::Prefs& prefs) {
  engine::Prefs::Batch batch(prefs);
  prefs.SetString("uid", "1234567");
  prefs.SetString("fbId", "");
  for (const char* key :
       {"gold", "won", "lost", "queens", "totalMatchesPlayed", "IsSoundOff", "Tutorial"})
    prefs.SetInt(key, 100);
  prefs.SetString("RoomId", "Lobby");
  prefs.SetString("RoomLastTime", "638400000000000000");
  prefs.SetString("LastId", "p1");
}

void BM_PrefsSetInt(benchmark::State& state) {
  BenchFolder folder;
  engine::Prefs prefs(folder.File());
  FillProfile(prefs);
  int value = 0;
  for (auto _ : state) prefs.SetInt("gold", ++value);
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

// The room update changes three keys together.
void BM_PrefsBatchOfThree(benchmark::State& state) {
  BenchFolder folder;
  engine::Prefs prefs(folder.File());
  FillProfile(prefs);
  int value = 0;
  for (auto _ : state) {
    engine::Prefs::Batch batch(prefs);
    prefs.SetString("RoomId", std::to_string(++value));
    prefs.SetString("RoomLastTime", "638400000000000000");
    prefs.SetString("LastId", "p2");
  }
}
BENCHMARK(BM_PrefsBatchOfThree)->Unit(benchmark::kMicrosecond);

// Start-up: opening the profile's preferences.
void BM_PrefsLoad(benchmark::State& state) {
  BenchFolder folder;
  {
    engine::Prefs prefs(folder.File());
    FillProfile(prefs);
  }
  for (auto _ : state) {
    engine::Prefs prefs(folder.File());
    benchmark::DoNotOptimize(prefs.GetInt("gold"));
  }
}
BENCHMARK(BM_PrefsLoad)->Unit(benchmark::kMicrosecond);

// The getter the game may call every frame.
void BM_PrefsGetInt(benchmark::State& state) {
  BenchFolder folder;
  engine::Prefs prefs(folder.File());
  FillProfile(prefs);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt("Tutorial"));
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace
