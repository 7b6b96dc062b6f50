/*
 * Checks where a stored secret ends up: in a vault when one answers, otherwise in a JSON file that
 * only its owner can read. Each test points a CredentialStore at a temporary folder with no vault,
 * an in-memory one, or whatever the environment offers. It then looks for the secret in the store,
 * the file, the vault's map and the captured log. Several tests open a second store on the same
 * path, which can know only what was kept outside the first.
 */
#include "engine/credential_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "engine/file_io.h"
#include "engine/file_test_support.h"
#include "engine/prefs.h"
#include "engine/profile_paths.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ReadText;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WriteText;

constexpr const char* kSecret = "Zq7-secret-Pw";

// The 07777 mask drops the file type bits, so a regular file can be compared with plain 0600. If
// stat fails, the zeroed struct gives 0 and the failure is recorded without ending the test.
unsigned ModeOf(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

/// Files are created with the modes asked for whatever the umask lets through; a umask
/// of 0 shows that nothing relies on the player's umask to keep secrets private.
class ScopedUmask {
 public:
  // umask installs the new mask and returns the previous one in a single call. The mask belongs to
  // the whole process, so the destructor has to put it back for later tests.
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }

 private:
  mode_t old_;
};

/// A vault kept in memory, which can be told to fail every call.
class FakeVault : public SecretVault {
 public:
  // Not owned: the map has to outlive the vault. It keeps its contents when a store and its vault
  // are destroyed, so a later vault on the same map sees what was saved.
  std::map<std::string, std::string>* secrets;
  bool fail = false;

  explicit FakeVault(std::map<std::string, std::string>* store) : secrets(store) {}
  Lookup Get(std::string_view profile, std::string_view name) override {
    if (fail) return {Status::Failed, "", "The name org.freedesktop.secrets was not provided"};
    auto it = secrets->find(Key(profile, name));
    if (it == secrets->end()) return {};
    return {Status::Found, it->second, ""};
  }
  bool Set(std::string_view profile, std::string_view name, std::string_view secret,
           std::string* error) override {
    if (fail) {
      *error = "bus refused";
      return false;
    }
    (*secrets)[Key(profile, name)] = std::string(secret);
    return true;
  }
  bool Remove(std::string_view profile, std::string_view name, std::string* error) override {
    if (fail) {
      *error = "bus refused";
      return false;
    }
    secrets->erase(Key(profile, name));
    return true;
  }

 private:
  // Profile and name together make the key, so one map serves several profiles: "p" and "password"
  // give "p/password", while "q" with the same name is a separate entry.
  static std::string Key(std::string_view profile, std::string_view name) {
    return std::string(profile) + "/" + std::string(name);
  }
};

TEST(CredentialStore, FallbackFileIsOwnerOnlyAndApartFromThePrefs) {
  // Set before the folder and files exist, because the umask acts only at creation.
  ScopedUmask umask(0);
  TempDir home;
  ScopedEnv xdg("XDG_DATA_HOME", home.path().string());
  std::string error;
  std::optional<ProfilePaths> profile = OpenProfileFolder("alice", &error);
  ASSERT_TRUE(profile) << error;
  EXPECT_EQ(ModeOf(profile->folder), 0700u);

  LogCapture log;
  Prefs prefs(profile->PrefsFile());
  prefs.SetString("uid", "u-1");
  {
    CredentialStore store(profile->name, profile->CredentialsFile(), nullptr);
    EXPECT_FALSE(store.UsesSecretService());
    ASSERT_TRUE(store.Set("password", kSecret));
    EXPECT_EQ(store.Get("password"), kSecret);
    EXPECT_EQ(store.Get("other"), std::nullopt);
  }
  EXPECT_EQ(ModeOf(profile->CredentialsFile()), 0600u);
  EXPECT_NE(profile->CredentialsFile(), profile->PrefsFile());
  EXPECT_EQ(ReadText(profile->PrefsFile()).find(kSecret), std::string::npos);

  // A second store on the same file has nothing in memory from the first, so finding the secret
  // shows that Set reached the disk.
  CredentialStore reopened(profile->name, profile->CredentialsFile(), nullptr);
  EXPECT_EQ(reopened.Get("password"), kSecret);
  ASSERT_TRUE(reopened.Remove("password"));
  EXPECT_EQ(reopened.Get("password"), std::nullopt);
  EXPECT_EQ(ReadText(profile->CredentialsFile()).find(kSecret), std::string::npos);
  EXPECT_EQ(log.All().find(kSecret), std::string::npos) << log.All();
}

TEST(CredentialStore, ReplacementFileIsPrivateBeforeItHoldsAByte) {
  ScopedUmask umask(0);
  TempDir dir;
  file_io::AtomicWriter writer(dir / "credentials.json");
  ASSERT_TRUE(writer.Write("{}"));
  // Mode at creation, seen before the rename: no window where others could read it.
  EXPECT_EQ(ModeOf(writer.temporaryPath()), 0600u);
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(ModeOf(dir / "credentials.json"), 0600u);
  EXPECT_FALSE(std::filesystem::exists(writer.temporaryPath()));
}

TEST(CredentialStore, FailingSecretServiceFallsBackToTheFileAndLogsOnce) {
  TempDir dir;
  const auto file = dir / "credentials.json";
  std::map<std::string, std::string> vaultContents;
  LogCapture log;
  // Both rounds share the log and the file but use a new store, which counts the service as in use
  // again until its first call fails. The notices are therefore counted over both stores.
  for (int run = 0; run < 2; ++run) {
    auto vault = std::make_unique<FakeVault>(&vaultContents);
    vault->fail = true;
    CredentialStore store("p", file, std::move(vault));
    EXPECT_TRUE(store.UsesSecretService());
    ASSERT_TRUE(store.Set("password", kSecret));
    EXPECT_FALSE(store.UsesSecretService());
    EXPECT_EQ(store.Get("password"), kSecret);
  }
  EXPECT_TRUE(vaultContents.empty());
  EXPECT_NE(ReadText(file).find(kSecret), std::string::npos);
  int notices = 0;
  for (const auto& line : log.lines())
    notices += line.text.find("Secret Service not available") != std::string::npos;
  EXPECT_LE(notices, 1) << log.All();
  EXPECT_EQ(log.All().find(kSecret), std::string::npos) << log.All();
}

TEST(CredentialStore, SecretKeptInTheFileMovesIntoAWorkingService) {
  TempDir dir;
  const auto file = dir / "credentials.json";
  { CredentialStore("p", file, nullptr).Set("password", kSecret); }

  std::map<std::string, std::string> vaultContents;
  {
    CredentialStore store("p", file, std::make_unique<FakeVault>(&vaultContents));
    EXPECT_EQ(store.Get("password"), kSecret);  // still found after the service appeared
    EXPECT_TRUE(store.UsesSecretService());
  }
  EXPECT_EQ(vaultContents["p/password"], kSecret);
  EXPECT_EQ(ReadText(file).find(kSecret), std::string::npos) << "no copy is left behind";

  // A new value stored in the service leaves no stale copy in the file either, and each
  // profile has its own secrets.
  { CredentialStore("p", file, nullptr).Set("token", "old-token"); }
  // The file holds "old-token" at this point. Set is called without a Get before it, so clearing
  // the old copy must not depend on having read it first.
  CredentialStore store("p", file, std::make_unique<FakeVault>(&vaultContents));
  ASSERT_TRUE(store.Set("token", "new-token"));
  EXPECT_EQ(ReadText(file).find("old-token"), std::string::npos);
  EXPECT_EQ(store.Get("token"), "new-token");
  // Shares the map in which "p/token" is stored, but looks up "q/token" and so finds nothing.
  CredentialStore otherProfile("q", dir / "q.json", std::make_unique<FakeVault>(&vaultContents));
  EXPECT_EQ(otherProfile.Get("token"), std::nullopt);
}

TEST(CredentialStore, UnreachableBusMeansTheFile) {
  // No address: the bus is not even tried. A dead address: the first call fails over.
  const std::optional<std::string> addresses[] = {std::nullopt,
                                                  "unix:path=/nonexistent/carrom-bus"};
  for (const auto& address : addresses) {
    SCOPED_TRACE(address.value_or("(unset)"));
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", address);
    TempDir dir;
    const auto file = dir / "credentials.json";
    LogCapture log;
    // With the vault argument left out, the outcome depends on the environment, so the variable
    // has to be set first. Set runs before UsesSecretService is checked because a dead address
    // shows only on the first call.
    CredentialStore store("p", file);
    ASSERT_TRUE(store.Set("password", kSecret));
    EXPECT_FALSE(store.UsesSecretService());
    EXPECT_EQ(store.Get("password"), kSecret);
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(log.All().find(kSecret), std::string::npos) << log.All();
  }
}

TEST(CredentialStore, DamagedFileIsKeptAsideWithoutLoggingItsContents) {
  TempDir dir;
  const auto file = dir / "credentials.json";
  WriteText(file, std::string("{\"password\": \"") + kSecret);  // cut off mid-value
  // WriteText leaves the mode to the umask, so it is set to 0600 here, as on files the store
  // writes itself; the cut-off text is then the only unusual thing about this one.
  std::filesystem::permissions(
      file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  LogCapture log;
  CredentialStore store("p", file, nullptr);
  EXPECT_EQ(store.Get("password"), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.All();
  EXPECT_EQ(log.All().find(kSecret), std::string::npos) << log.All();
  auto kept = testing::FilesStartingWith(dir.path(), "credentials.json.corrupt-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NE(ReadText(dir / kept[0]).find(kSecret), std::string::npos);  // nothing destroyed
}

TEST(CredentialStore, DeeplyNestedFileIsKeptAsideAndTheStoreGoesOn) {
  TempDir dir;
  const auto file = dir / "credentials.json";
  // Valid JSON, so only a nesting bound tells it from a usable file; writing it back
  // would recurse once per level.
  const std::string deep =
      "{\"password\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  WriteText(file, deep);
  LogCapture log;
  CredentialStore store("p", file, nullptr);
  EXPECT_EQ(store.Get("password"), std::nullopt);
  EXPECT_NE(log.All().find("nested deeper than"), std::string::npos) << log.All();
  auto kept = testing::FilesStartingWith(dir.path(), "credentials.json.corrupt-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadText(dir / kept[0]), deep);
  EXPECT_TRUE(store.Set("password", kSecret));
  EXPECT_EQ(store.Get("password"), kSecret);
  // The new file holds just the one entry, about 30 bytes, so 64 leaves room for whitespace but
  // not for the 200,000 brackets.
  EXPECT_LT(std::filesystem::file_size(file), 64u);
}

}  // namespace
}  // namespace engine
