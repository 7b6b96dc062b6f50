#include "engine/prefs.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <thread>

#include "engine/file_io.h"
#include "engine/file_test_support.h"

namespace engine {
namespace {

using testing::ChildProcess;
using testing::FilesStartingWith;
using testing::LogCapture;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

std::optional<json::Json> ParseFile(const std::filesystem::path& file) {
  return json::Parse(ReadText(file));
}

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

  // Every write takes the profile's lock first, so a start that holds the lock knows that
  // no write is in progress: the leftover goes at once, whatever its age.
  LogCapture log;
  Prefs prefs(file);
  EXPECT_EQ(prefs.GetInt("gold"), 100);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.All();  // nothing to complain about
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.json.tmp-").empty());
  prefs.SetInt("won", 1);
  EXPECT_EQ(Prefs(file).GetInt("won"), 1);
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

// `depth` arrays, one inside the other, around a number: [[[1]]] has depth 3.
std::string NestedArrays(int depth) {
  return std::string(depth, '[') + "1" + std::string(depth, ']');
}

TEST(Prefs, AFileDamagedWhileTheGameRunsIsReplacedByEveryValueHeld) {
  struct Case {
    const char* name;
    std::string damage;
  };
  const Case cases[] = {
      {"garbage", "\x01\x02 not json"},
      {"truncated", "{\"uid\": \"u-"},
      {"not an object", "[\"uid\"]"},
      {"nested too deep", "{\"uid\": " + NestedArrays(5000) + "}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "prefs.json";
    Prefs prefs(file);
    prefs.SetString("uid", "u-42");
    prefs.SetString("fbId", "fb-7");
    prefs.SetInt("IsSoundOff", 1);
    prefs.SetInt("gone", 1);
    prefs.DeleteKey("gone");
    WriteText(file, c.damage);  // another program or a disk fault, while the game runs

    LogCapture log;
    prefs.SetInt("won", 3);
    EXPECT_FALSE(prefs.HasPendingChanges());
    EXPECT_EQ(prefs.GetString("uid"), "u-42");  // still held, still the truth
    json::Json onDisk = *ParseFile(file);
    EXPECT_EQ(onDisk, json::Json::parse(R"({"uid": "u-42", "fbId": "fb-7", "IsSoundOff": 1,
                                            "won": 3})"));
    std::vector<std::string> kept = FilesStartingWith(dir.path(), "prefs.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadText(dir / kept[0]), c.damage);  // the damaged bytes are kept as they were
    EXPECT_NE(log.All().find(kept[0]), std::string::npos) << log.All();
    EXPECT_EQ(Prefs(file).GetString("fbId"), "fb-7");  // and the next start finds the account
  }
}

TEST(Prefs, DeeplyNestedFilesAreKeptAsideAndNeverGrowWhenRewritten) {
  struct Case {
    const char* name;
    std::string contents;
    bool damaged;
  };
  const std::string atLimit = "{\"deep\": " + NestedArrays(JsonObjectFile::kMaxDepth - 1) + "}";
  const Case cases[] = {
      {"at the limit", atLimit, false},
      {"one level more", "{\"deep\": " + NestedArrays(JsonObjectFile::kMaxDepth) + "}", true},
      {"100000 levels", "{\"deep\": " + NestedArrays(100000) + "}", true},
      {"100000 objects", std::string(100000, '{'), true},
      {"brackets in a string do not nest", R"({"uid": "[[[[{{{{\"[[[["})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "prefs.json";
    WriteText(file, c.contents);
    LogCapture log;
    Prefs prefs(file);
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.json.corrupt-").size(), c.damaged ? 1u : 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.damaged ? 1 : 0) << log.All();
    prefs.SetInt("gold", 5);  // a rewrite: it must neither crash nor blow the file up
    EXPECT_LE(std::filesystem::file_size(file), c.damaged ? 64u : c.contents.size() + 64);
    EXPECT_EQ(Prefs(file).GetInt("gold"), 5);
  }

  // Many values nested near the limit: the pretty form would indent each level on a line
  // of its own, the rewrite grows only by a few bytes per key.
  TempDir dir;
  const auto file = dir / "prefs.json";
  json::Json wide = json::Json::object();
  for (int i = 0; i < 200; ++i)
    wide[fmt::format("k{}", i)] = *json::Parse(NestedArrays(JsonObjectFile::kMaxDepth - 1));
  const std::string compact = json::Dump(wide);
  WriteText(file, compact);
  Prefs(file).SetInt("gold", 1);
  EXPECT_LT(std::filesystem::file_size(file), compact.size() + 200 * 8 + 64);
  EXPECT_EQ(json::Find(*ParseFile(file), "k7")->dump(), wide["k7"].dump());
}

TEST(Prefs, AFileWeMayNotReadIsLeftAloneAndItsValuesComeBackOnceItIsReadable) {
  TempDir dir;
  const auto file = dir / "prefs.json";
  const std::string original = R"({"uid": "u-42", "fbId": "fb-7", "gold": 900})";
  WriteText(file, original);
  // Root reads anything, so as root the check runs as "nobody", owner of the folder and
  // the file; a normal user runs it as itself.
  const bool root = ::geteuid() == 0;
  constexpr uid_t kNobody = 65534;
  if (root) {
    ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(::chmod(file.c_str(), 0), 0);

  ChildProcess child([&] {
    testing::ChildChecks check;
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      return 100;
    if (::access(file.c_str(), R_OK) == 0) return 101;  // the rights would not be tested
    {
      LogCapture log;
      Prefs prefs(file);
      check.Expect(prefs.GetString("uid").empty());  // defaults for this run...
      check.Expect(log.Count(LogLevel::Error) == 1);
      check.Expect(log.All().find("may not be read") != std::string::npos);
      check.Expect(log.Count(LogLevel::Warning) == 0);  // ...and no "damaged" story
      prefs.SetInt("won", 1);
      check.Expect(prefs.HasPendingChanges());  // nothing is written over the player's file
      check.Expect(FilesStartingWith(dir.path(), "prefs.json.").size() == 1);  // the lock only

      // Rights fixed while the game runs: the next save merges, and the account is back.
      check.Expect(::chmod(file.c_str(), 0600) == 0);
      check.Expect(prefs.Save());
      check.Expect(prefs.GetString("uid") == "u-42");
    }
    check.Expect(Prefs(file).GetInt("won") == 1);
    return check.ExitCode();
  });
  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.Wait(), 0) << "the number of the first check that failed in the child";
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.json.corrupt").empty());
  json::Json onDisk = *ParseFile(file);
  EXPECT_EQ(onDisk["uid"], "u-42");
  EXPECT_EQ(onDisk["gold"], 900);
  EXPECT_EQ(onDisk["won"], 1);
}

TEST(Prefs, AValueWrittenUnchangedIsNoWriteAndNeverALostChange) {
  TempDir dir;
  const auto folder = dir / "profile";
  const auto file = folder / "prefs.json";
  { Prefs(file).SetInt("IsSoundOff", 0); }
  const auto written = std::filesystem::last_write_time(file);
  LogCapture log;
  {
    Prefs prefs(file);
    prefs.SetInt("IsSoundOff", 0);  // what every start does
    prefs.DeleteKey("never-there");
    EXPECT_FALSE(prefs.HasPendingChanges());
    EXPECT_EQ(std::filesystem::last_write_time(file), written);

    // Every write fails from here on (a file where the profile folder was).
    std::filesystem::rename(folder, dir / "moved");
    WriteText(folder, "blocker");
    prefs.SetInt("IsSoundOff", 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.All();
    prefs.SetInt("gold", 5);
    prefs.SetInt("gold", 5);
  }
  // One line for the one real change, naming it.
  EXPECT_EQ(log.Count(LogLevel::Error), 2) << log.All();  // the failing save, then the loss
  const std::string lost = log.lines().back().text;
  EXPECT_NE(lost.find("1 change(s)"), std::string::npos) << lost;
  EXPECT_NE(lost.find("'gold'"), std::string::npos) << lost;
  EXPECT_EQ(lost.find("IsSoundOff"), std::string::npos) << lost;
}

}  // namespace
}  // namespace engine
