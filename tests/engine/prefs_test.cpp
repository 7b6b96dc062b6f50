#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <thread>

#include "engine/file_io.h"
#include "engine/file_test_support.h"

namespace engine {
namespace {

using testing::FilesStartingWith;
using testing::LogCapture;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

std::optional<json::Json> ParseFile(const std::filesystem::path& file) {
  return json::Parse(ReadText(file));
}

/// Another process running `body` (its return value is the exit code). One that is still
/// running when the test ends, failed or not, is killed, so no writer outlives its test.
class ChildProcess {
 public:
  template <typename Body>
  explicit ChildProcess(Body body) : pid_(::fork()) {
    if (pid_ == 0) ::_exit(body());
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (pid_ > 0 && !reaped_) Kill();
  }

  bool started() const { return pid_ > 0; }
  /// Waits for the exit; returns the exit code, or -1 when it did not exit normally.
  int Wait() {
    int status = 0;
    reaped_ = ::waitpid(pid_, &status, 0) == pid_;
    return reaped_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Kill() {
    ::kill(pid_, SIGKILL);
    Wait();
  }

 private:
  pid_t pid_;
  bool reaped_ = false;
};

TEST(Prefs, ValuesSurviveAReopenAndMissingKeysReadDefaults) {
  TempDir dir;
  const auto file = dir / "prefs.json";
  {
    Prefs prefs(file);
    EXPECT_EQ(prefs.GetInt("gold"), 0);
    EXPECT_EQ(prefs.GetString("uid"), "");
    EXPECT_EQ(prefs.GetInt("gold", 250), 250);
    EXPECT_FALSE(prefs.HasKey("gold"));
    prefs.SetInt("gold", 1500);
    prefs.SetInt("min", INT_MIN);
    prefs.SetInt("max", INT_MAX);
    prefs.SetString("uid", "u-42 \"quoted\" \xC3\xA9\n");
    prefs.SetString("empty", "");
    prefs.SetString("gone", "x");
    prefs.DeleteKey("gone");
    EXPECT_FALSE(prefs.HasPendingChanges());  // each change is written through
  }
  Prefs again(file);
  EXPECT_EQ(again.GetInt("gold"), 1500);
  EXPECT_EQ(again.GetInt("min"), INT_MIN);
  EXPECT_EQ(again.GetInt("max"), INT_MAX);
  EXPECT_EQ(again.GetString("uid"), "u-42 \"quoted\" \xC3\xA9\n");
  EXPECT_TRUE(again.HasKey("empty"));
  EXPECT_EQ(again.GetString("empty", "default"), "");
  EXPECT_FALSE(again.HasKey("gone"));
  EXPECT_EQ(&Prefs::Instance(), &again);
}

TEST(Prefs, BatchWritesItsChangesOnceAtTheEnd) {
  TempDir dir;
  const auto file = dir / "prefs.json";
  Prefs prefs(file);
  prefs.SetString("RoomId", "Lobby");
  {
    Prefs::Batch batch(prefs);
    prefs.SetString("RoomId", "room-7");
    {
      Prefs::Batch inner(prefs);
      prefs.SetString("LastId", "p3");
    }
    prefs.SetString("RoomLastTime", "638400000000000000");
    EXPECT_TRUE(prefs.HasPendingChanges());
    EXPECT_EQ((*ParseFile(file))["RoomId"], "Lobby");  // nothing written mid-batch
    EXPECT_EQ(prefs.GetString("RoomId"), "room-7");    // but readable at once
  }
  json::Json onDisk = *ParseFile(file);
  EXPECT_EQ(onDisk["RoomId"], "room-7");
  EXPECT_EQ(onDisk["LastId"], "p3");
  EXPECT_EQ(onDisk["RoomLastTime"], "638400000000000000");
}

TEST(Prefs, CrashBeforeRenameLeavesThePreviousFile) {
  TempDir dir;
  const auto file = dir / "prefs.json";
  { Prefs(file).SetInt("gold", 100); }

  // A process that dies after writing its new file but before the rename.
  ChildProcess child([&] {
    file_io::AtomicWriter writer(file);
    bool written = writer.Write("{\"gold\": 999999}");
    ::_exit(written ? 0 : 1);  // dies here: no destructor, no rename
    return 1;
  });
  ASSERT_TRUE(child.started());
  ASSERT_EQ(child.Wait(), 0);
  std::vector<std::string> leftovers = FilesStartingWith(dir.path(), "prefs.json.tmp-");
  ASSERT_EQ(leftovers.size(), 1u);

  {
    LogCapture log;
    Prefs prefs(file);
    EXPECT_EQ(prefs.GetInt("gold"), 100);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.All();  // nothing to complain about
    prefs.SetInt("won", 1);
  }
  // A young leftover may be another copy's write in progress and is left alone; an old
  // one is cleared on the next start.
  EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.json.tmp-").size(), 1u);
  std::filesystem::last_write_time(
      dir / leftovers[0], std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  Prefs prefs(file);
  EXPECT_EQ(prefs.GetInt("gold"), 100);
  EXPECT_EQ(prefs.GetInt("won"), 1);
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.json.tmp-").empty());
}

TEST(Prefs, KilledAtAnyMomentTheFileIsWholeAndConsistent) {
  TempDir dir;
  const auto file = dir / "prefs.json";
  {
    Prefs prefs(file);
    Prefs::Batch batch(prefs);
    prefs.SetInt("counter", 0);
    prefs.SetString("mirror", "0");
  }
  for (int round = 0; round < 4; ++round) {
    const int start = Prefs(file).GetInt("counter");
    ChildProcess child([&] {
      Prefs prefs(file);
      for (int i = start + 1;; ++i) {
        Prefs::Batch batch(prefs);
        prefs.SetInt("counter", i);
        prefs.SetString("mirror", std::to_string(i));
      }
      return 0;
    });
    ASSERT_TRUE(child.started());
    // Read while the child writes: a reader never sees a torn file either. Kill it once it
    // is well under way, at a different moment each round.
    for (int polls = 0; polls < 2000; ++polls) {
      std::optional<json::Json> seen = ParseFile(file);
      ASSERT_TRUE(seen.has_value()) << "round " << round << ": torn file seen while writing";
      if (json::ReadInt(*seen, "counter", 0) > start + 3) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
    child.Kill();
    std::optional<json::Json> onDisk = ParseFile(file);
    ASSERT_TRUE(onDisk.has_value()) << "round " << round << ": torn file";
    Prefs check(file);
    EXPECT_GT(check.GetInt("counter"), start + 3);
    EXPECT_EQ(std::to_string(check.GetInt("counter")), check.GetString("mirror"));
  }
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.json.corrupt").empty());
}

TEST(Prefs, DamagedFileIsKeptAsideAndDefaultsAreUsed) {
  struct Case {
    const char* name;
    std::string contents;  // empty name: a folder sits where the file should be
  };
  const Case cases[] = {
      {"garbage", "not json at all"},           {"truncated", "{\"gold\": 5000, \"uid\": \"abc"},
      {"not an object", "[1, 2, 3]"},           {"empty", ""},
      {"not utf-8", "{\"uid\": \"\xff\xfe\"}"}, {"a folder", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "prefs.json";
    bool folder = std::string(c.name) == "a folder";
    if (folder) {
      std::filesystem::create_directory(file);
      WriteText(file / "inside", "kept");
    } else {
      WriteText(file, c.contents);
    }
    LogCapture log;
    Prefs prefs(file);
    EXPECT_EQ(prefs.GetInt("gold"), 0);
    EXPECT_FALSE(prefs.HasKey("uid"));
    std::vector<std::string> kept = FilesStartingWith(dir.path(), "prefs.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1) << log.All();
    EXPECT_NE(log.All().find(kept[0]), std::string::npos) << "the warning names the kept copy";
    if (folder) {
      EXPECT_EQ(ReadText(dir / kept[0] / "inside"), "kept");
    } else {
      EXPECT_EQ(ReadText(dir / kept[0]), c.contents);  // byte for byte
    }
    prefs.SetInt("gold", 7);  // the profile works again
    EXPECT_EQ(Prefs(file).GetInt("gold"), 7);
  }
}

TEST(Prefs, EveryEarlierDamagedCopyIsKept) {
  TempDir dir;
  const auto file = dir / "prefs.json";
  for (int i = 0; i < 3; ++i) {
    WriteText(file, "broken " + std::to_string(i));
    Prefs prefs(file);  // all three in the same second: the names still differ
  }
  std::vector<std::string> kept = FilesStartingWith(dir.path(), "prefs.json.corrupt-");
  ASSERT_EQ(kept.size(), 3u);
  std::set<std::string> contents;
  for (const std::string& name : kept) contents.insert(ReadText(dir / name));
  EXPECT_EQ(contents, (std::set<std::string>{"broken 0", "broken 1", "broken 2"}));
}

TEST(Prefs, AValueOfTheWrongTypeCostsOnlyThatKey) {
  TempDir dir;
  const auto file = dir / "prefs.json";
  WriteText(file, R"({"gold": "lots", "won": 3, "uid": 7, "fbId": "fb-1", "Tutorial": 1.0,
                      "future": {"nested": [1, 2]}})");
  LogCapture log;
  Prefs prefs(file);
  EXPECT_EQ(prefs.GetInt("gold"), 0);
  EXPECT_EQ(prefs.GetInt("gold"), 0);
  EXPECT_EQ(prefs.GetString("uid", "none"), "none");
  EXPECT_EQ(prefs.GetInt("won"), 3);
  EXPECT_EQ(prefs.GetString("fbId"), "fb-1");
  EXPECT_EQ(prefs.GetInt("Tutorial"), 1);
  EXPECT_TRUE(prefs.HasKey("gold"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "one warning per key, not per read\n" << log.All();
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.json.corrupt").empty());

  prefs.SetInt("lost", 2);
  json::Json onDisk = *ParseFile(file);
  EXPECT_EQ(onDisk["gold"], "lots");  // kept as it was until a setter replaces it
  EXPECT_EQ(onDisk["uid"], 7);
  EXPECT_EQ(onDisk["future"]["nested"][1], 2);
  EXPECT_EQ(onDisk["lost"], 2);
  prefs.SetInt("gold", 10);
  EXPECT_EQ(Prefs(file).GetInt("gold"), 10);
}

TEST(Prefs, TwoCopiesOnOneProfileKeepEachOthersKeys) {
  TempDir dir;
  const auto file = dir / "prefs.json";
  constexpr int kKeys = 40;
  auto writeKeys = [&](int copy) {
    return [&file, copy] {
      Prefs prefs(file);
      for (int i = 0; i < kKeys; ++i) prefs.SetInt(fmt::format("copy{}-{}", copy, i), i);
      return prefs.HasPendingChanges() ? 1 : 0;
    };
  };
  ChildProcess first(writeKeys(0));
  ChildProcess second(writeKeys(1));
  ASSERT_TRUE(first.started() && second.started());
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);
  Prefs prefs(file);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < kKeys; ++i) EXPECT_EQ(prefs.GetInt(fmt::format("copy{}-{}", c, i), -1), i);

  // In one process too: a save adopts the other copy's keys; a key both set is last-writer-wins.
  Prefs other(file);
  prefs.SetString("uid", "first");
  other.SetString("uid", "second");
  other.SetInt("won", 4);
  prefs.SetInt("lost", 1);
  EXPECT_EQ(prefs.GetInt("won"), 4);
  EXPECT_EQ(prefs.GetString("uid"), "second");
  EXPECT_EQ(Prefs(file).GetInt("lost"), 1);
}

TEST(Prefs, AFailedWriteKeepsTheChangeAndRetries) {
  TempDir dir;
  const auto folder = dir / "profile";
  const auto file = folder / "prefs.json";
  Prefs prefs(file);
  prefs.SetInt("gold", 1);
  // A file where the profile folder should be makes every write fail (even for root).
  std::filesystem::rename(folder, dir / "moved");
  WriteText(folder, "blocker");
  LogCapture log;
  prefs.SetInt("gold", 2);
  prefs.SetString("uid", "u1");
  EXPECT_TRUE(prefs.HasPendingChanges());
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one error per failing streak\n" << log.All();
  EXPECT_EQ(prefs.GetInt("gold"), 2);  // the game goes on with the new values

  std::filesystem::remove(folder);
  std::filesystem::rename(dir / "moved", folder);
  prefs.SetInt("won", 1);  // the next change writes everything pending
  EXPECT_FALSE(prefs.HasPendingChanges());
  Prefs reread(file);
  EXPECT_EQ(reread.GetInt("gold"), 2);
  EXPECT_EQ(reread.GetString("uid"), "u1");
  EXPECT_EQ(reread.GetInt("won"), 1);
}

}  // namespace
}  // namespace engine
