/*
 * Stacks a defaults file, a profile file and command-line pairs into one Settings and checks which
 * layer's value survives, then checks how the assets folder and a player's profile folder are
 * found. Bad input does not stop construction: it shows up as log lines, so the tests start a
 * LogCapture before building Settings and count warnings and errors afterwards. CheckOverrides
 * judges the same pairs without building anything and returns the problems as a list. Folder
 * lookups depend on environment variables, which are replaced through ScopedEnv.
 */
#include "engine/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "engine/file_test_support.h"
#include "engine/profile_paths.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WriteText;

// The values also fix the type of each key: later layers may replace port only with a whole number
// and host only with a string, and a key that is not here is refused.
constexpr const char* kDefaults = R"({
  "host": "127.0.0.1", "port": 3000, "scale": 1.5, "ads": true, "list": [1, 2]
})";

TEST(Settings, LaterLayersOverrideEarlierOnes) {
  TempDir dir;
  WriteText(dir / "defaults.json", kDefaults);
  // 3001.0 is whole, so it passes for the integer port without a warning, unlike 3000.5 in the
  // next test.
  WriteText(dir / "profile.json", R"({"host": "10.0.0.2", "port": 3001.0, "ads": false})");
  LogCapture log;
  // Pairs arrive as text and are read according to the key: 0.25 becomes a number and [3] an
  // array. The port goes from 3000 to 3001, then 4000, then 4001, as pairs apply in order.
  Settings settings(dir / "defaults.json", dir / "profile.json",
                    {{"port", "4000"}, {"scale", "0.25"}, {"list", "[3]"}, {"port", "4001"}});
  EXPECT_EQ(settings.GetString("host"), "10.0.0.2");  // profile file
  EXPECT_EQ(settings.GetInt("port"), 4001);           // command line, last pair wins
  EXPECT_EQ(settings.GetFloat("scale"), 0.25f);
  // The fallback is the opposite of the expected value, so a getter that missed the key would fail
  // here.
  EXPECT_EQ(settings.GetBool("ads", true), false);
  EXPECT_EQ(settings.values()["list"], json::Json::array({3}));
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << log.All();
  // The object built last is the one Instance() hands out, compared by address.
  EXPECT_EQ(&Settings::Instance(), &settings);
}

TEST(Settings, BadInputIsLoggedAndThePreviousLayerKept) {
  struct Case {
    const char* name;
    std::string profileFile;  // empty: no profile file
    Settings::Overrides overrides;
    std::string host;
    int port;
    int problems;  // warning lines expected
  };
  // Refusal is per key where the file can be read: a host of 5 is dropped while port 3005 beside
  // it is taken. A file that is malformed or not an object is dropped whole with a single warning.
  // The last case shows that a refused pair falls back to the layer below, 3002, and not to the
  // default 3000.
  const Case cases[] = {
      {"malformed profile file", "{\"host\": \"x\",", {}, "127.0.0.1", 3000, 1},
      {"profile file not an object", "[\"host\"]", {}, "127.0.0.1", 3000, 1},
      {"one key of the wrong type", R"({"host": 5, "port": 3005})", {}, "127.0.0.1", 3005, 1},
      {"fractional port", R"({"port": 3000.5})", {}, "127.0.0.1", 3000, 1},
      {"unknown key in the file", R"({"hots": "typo", "host": "h"})", {}, "h", 3000, 1},
      {"command line not a number", "", {{"port", "30x0"}}, "127.0.0.1", 3000, 1},
      {"command line out of range", "", {{"port", "99999999999"}}, "127.0.0.1", 3000, 1},
      {"command line unknown key", "", {{"prot", "1"}}, "127.0.0.1", 3000, 1},
      {"command line keeps the file's value",
       R"({"port": 3002})",
       {{"port", ""}},
       "127.0.0.1",
       3002,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteText(dir / "defaults.json", kDefaults);
    // An absent profile file is normal and adds no warning, so in those cases the one expected
    // warning belongs to the pair.
    if (!c.profileFile.empty()) WriteText(dir / "profile.json", c.profileFile);
    LogCapture log;
    Settings settings(dir / "defaults.json", dir / "profile.json", c.overrides);
    EXPECT_EQ(settings.GetString("host"), c.host);
    EXPECT_EQ(settings.GetInt("port"), c.port);
    EXPECT_EQ(settings.GetBool("ads"), true);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.problems) << log.All();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.All();
  }
}

// Three keys are each refused in two layers, which makes the six warnings. Both ports exceed
// 65535, backendBaseUrl is refused without its final slash, and graphApiHost is refused with one.
TEST(Settings, ValuesOutOfRangeAreRefusedInEveryLayer) {
  TempDir dir;
  WriteText(dir / "defaults.json", R"({"gameServerPort": 3000, "backendBaseUrl": "http://a/",
                                       "graphApiHost": "http://g"})");
  WriteText(dir / "profile.json", R"({"gameServerPort": 70000, "backendBaseUrl": "http://b",
                                      "graphApiHost": "http://h/"})");
  const Settings::Overrides pairs = {
      {"gameServerPort", "99999"}, {"backendBaseUrl", "http://c"}, {"graphApiHost", "http://i/"}};
  LogCapture log;
  Settings settings(dir / "defaults.json", dir / "profile.json", pairs);
  EXPECT_EQ(settings.GetInt("gameServerPort"), 3000);
  EXPECT_EQ(settings.GetString("backendBaseUrl"), "http://a/");
  EXPECT_EQ(settings.GetString("graphApiHost"), "http://g");
  EXPECT_EQ(log.Count(LogLevel::Warning), 6) << log.All();
  EXPECT_EQ(log.All().find("http://"), std::string::npos) << "values stay out of the log";
  // Start-up asks first, and refuses the run: one line per pair.
  EXPECT_EQ(Settings::CheckOverrides(dir / "defaults.json", pairs).size(), 3u);
  EXPECT_TRUE(Settings::CheckOverrides(dir / "defaults.json", {{"gameServerPort", "1"}}).empty());
  // Without a defaults file to check against, even the pair accepted just above is reported.
  EXPECT_EQ(Settings::CheckOverrides(dir / "missing.json", {{"gameServerPort", "1"}}).size(), 1u);
}

TEST(Settings, RsaPublicKeyIsEmptyOrAPublicKeyInXmlForm) {
  constexpr const char* kKey =
      "<RSAKeyValue><Modulus>qg==</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>";
  TempDir dir;
  WriteText(dir / "defaults.json", R"({"backendRsaPublicKey": ""})");
  const std::filesystem::path defaults = dir / "defaults.json";
  EXPECT_TRUE(Settings::CheckOverrides(defaults, {{"backendRsaPublicKey", kKey}}).empty());
  EXPECT_TRUE(Settings::CheckOverrides(defaults, {{"backendRsaPublicKey", ""}}).empty());
  for (const char* bad : {"AQAB", "-----BEGIN PUBLIC KEY-----",
                          "<RSAKeyValue><Modulus>qg==</Modulus></RSAKeyValue>"}) {
    EXPECT_EQ(Settings::CheckOverrides(defaults, {{"backendRsaPublicKey", bad}}).size(), 1u) << bad;
  }
  // A broken key in the profile's file keeps the shipped one.
  WriteText(dir / "profile.json", R"({"backendRsaPublicKey": "<RSAKeyValue>"})");
  LogCapture log;
  // The broken file value costs the one warning, and the valid pair above it still applies, so the
  // result is kKey and not the empty default.
  Settings settings(defaults, dir / "profile.json", {{"backendRsaPublicKey", kKey}});
  EXPECT_EQ(settings.GetString("backendRsaPublicKey"), kKey);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.All();
  EXPECT_EQ(log.All().find("qg=="), std::string::npos) << "values stay out of the log";
}

TEST(Settings, MissingDefaultsAreAnErrorAndGettersFallBack) {
  TempDir dir;
  LogCapture log;
  // The pair is not applied without defaults: GetInt below returns the caller's 3000, not 1.
  Settings settings(dir / "missing.json", dir / "profile.json", {{"port", "1"}});
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
  EXPECT_EQ(settings.GetInt("port", 3000), 3000);
  EXPECT_EQ(settings.GetString("host", "fallback"), "fallback");
}

TEST(Settings, ShippedDefaultsHoldEveryDeploymentSetting) {
  LogCapture log;
  // With an empty profile path and no pairs, a logged problem can only come from the shipped file.
  Settings settings(AssetsDir() / "settings.json", {}, {});
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0) << log.All();
  const json::Json& v = settings.values();
  for (const char* key :
       {"backendBaseUrl", "backendRsaPublicKey", "gameServerHost", "graphApiHost", "adGameId"}) {
    // The presence test comes first so that v[key] is read only for a key that exists.
    EXPECT_TRUE(v.contains(key) && v[key].is_string()) << key;
  }
  EXPECT_EQ(settings.GetInt("gameServerPort"), 3000);
  // No backend is named: the game hosts its own servers, and an empty value is accepted.
  EXPECT_EQ(settings.GetString("backendBaseUrl"), "");
  EXPECT_TRUE(Settings::CheckOverrides(AssetsDir() / "settings.json", {{"backendBaseUrl", ""}}).empty());
}

TEST(AssetsDir, InstalledCopyWinsWhenItExists) {
  TempDir dir;
  {
    // An empty folder is enough to win, since existence counts and not content. The block ends the
    // override before the next lookup.
    ScopedEnv env("CARROM_ASSETS", dir.path().string());
    EXPECT_EQ(AssetsDir(), dir.path());
  }
  // Covers both lookups below. The unset variable must stay silent, so the single warning is for
  // the folder that does not exist.
  LogCapture log;
  std::filesystem::path built;
  {
    ScopedEnv env("CARROM_ASSETS", std::nullopt);
    built = AssetsDir();
  }
  EXPECT_TRUE(std::filesystem::exists(built / "settings.json")) << built;
  ScopedEnv env("CARROM_ASSETS", (dir / "nowhere").string());
  EXPECT_EQ(AssetsDir(), built);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.All();
}

TEST(ProfilePaths, NamesAreNeverPaths) {
  const std::string longest(64, 'a');
  for (const std::string& ok : std::vector<std::string>{"default", "a", "Player-2_x", longest})
    EXPECT_TRUE(IsValidProfileName(ok)) << ok;
  // The limit is 64 characters, so one more is refused. The explicit length 3 keeps the zero byte
  // inside the string; without it the name would end early and be the valid "a".
  for (const std::string& bad :
       std::vector<std::string>{"", longest + "a", "..", ".", "../x", "a/b", "/abs", "a b", "a\\b",
                                "caf\xC3\xA9", std::string("a\0b", 3), "~"}) {
    EXPECT_FALSE(IsValidProfileName(bad)) << bad;
    std::string error;
    EXPECT_FALSE(ResolveProfile(bad, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

TEST(ProfilePaths, FolderFollowsXdgDataHomeAndIsCreatedPrivate) {
  TempDir home;
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::optional<std::filesystem::path> expected;
  };
  const std::string h = home.path().string();
  // An unset, empty or relative XDG_DATA_HOME leads to .local/share under HOME. With neither
  // variable there is no folder, only an error text.
  const Case cases[] = {
      {h + "/data", h, home.path() / "data/carrom/profiles/bob"},
      {std::nullopt, h, home.path() / ".local/share/carrom/profiles/bob"},
      {"", h, home.path() / ".local/share/carrom/profiles/bob"},
      {"relative/dir", h, home.path() / ".local/share/carrom/profiles/bob"},  // ignored
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv homeEnv("HOME", c.home);
    std::string error;
    std::optional<ProfilePaths> paths = ResolveProfile("bob", &error);
    if (!c.expected) {
      EXPECT_FALSE(paths.has_value());
      EXPECT_FALSE(error.empty());
      continue;
    }
    ASSERT_TRUE(paths.has_value()) << error;
    EXPECT_EQ(paths->folder, *c.expected);
  }

  // With the mask cleared, the 0700 checked below must come from the code itself; a strict mask
  // such as 077 would hide a folder created with 0777. The old mask is put back before the first
  // assertion, so a failure cannot leave it cleared for later tests.
  mode_t old = ::umask(0);
  ScopedEnv xdg("XDG_DATA_HOME", h + "/fresh");
  std::string error;
  std::optional<ProfilePaths> opened = OpenProfileFolder("bob", &error);
  ::umask(old);
  ASSERT_TRUE(opened.has_value()) << error;
  // None of these levels existed before the call, so the parents must be private too, not just the
  // last folder.
  for (auto dir : {home.path() / "fresh", home.path() / "fresh/carrom",
                   home.path() / "fresh/carrom/profiles", opened->folder}) {
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0) << dir;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
  }
  EXPECT_EQ(opened->PrefsFile().parent_path(), opened->folder);
}

}  // namespace
}  // namespace engine
