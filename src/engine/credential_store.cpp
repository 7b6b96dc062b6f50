#include "engine/credential_store.h"

#include <sys/stat.h>

#include <atomic>
#include <cassert>
#include <cerrno>

#include "engine/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "credentials";

// The registration of the current store; set by the constructor, cleared by the destructor.
CredentialStore* g_instance = nullptr;
// The switch to the file is worth one line per run, however many stores are made.
std::atomic<bool> g_fallbackLogged{false};

void LogFallbackOnce(std::string_view reason, const std::filesystem::path& file) {
  if (g_fallbackLogged.exchange(true)) return;
  log::Info(kTag, "Secret Service not available ({}); secrets are kept in {}, readable only by you",
            reason, file.string());
}

}  // namespace

CredentialStore::CredentialStore(std::string profile, std::filesystem::path fallbackFile)
    : profile_(std::move(profile)), file_(std::move(fallbackFile), kTag) {
  std::string why;
  vault_ = ConnectSecretService(&why);
  Register(why);
}

CredentialStore::CredentialStore(std::string profile, std::filesystem::path fallbackFile,
                                 std::unique_ptr<SecretVault> vault)
    : profile_(std::move(profile)), file_(std::move(fallbackFile), kTag), vault_(std::move(vault)) {
  Register("none chosen");
}

void CredentialStore::Register(std::string_view noVaultReason) {
  if (!vault_) LogFallbackOnce(noVaultReason, file_.path());
  if (g_instance != nullptr)
    log::Warning(kTag, "a second CredentialStore replaces the current one");
  g_instance = this;
}

CredentialStore::~CredentialStore() {
  if (g_instance == this) g_instance = nullptr;
}

CredentialStore& CredentialStore::Instance() {
  assert(g_instance != nullptr && "no credential store exists");
  return *g_instance;
}

bool CredentialStore::HasInstance() {
  return g_instance != nullptr;
}

void CredentialStore::FallBack(std::string_view reason) {
  vault_.reset();
  LogFallbackOnce(reason, file_.path());
}

json::Json CredentialStore::LoadFile() {
  struct stat st {};
  // While the Secret Service holds everything there is usually no file: leave no lock or
  // folder behind for it.
  if (::stat(file_.path().c_str(), &st) != 0 && errno == ENOENT) return json::Json::object();
  if (!modeChecked_) {
    modeChecked_ = true;
    // We never change modes ourselves; the next write replaces the file with a 0600 one.
    if ((st.st_mode & 077) != 0)
      log::Warning(kTag,
                   "{} is readable by other users (mode {:o}); it is rewritten owner-only "
                   "on the next change",
                   file_.path().string(), st.st_mode & 0777);
  }
  return file_.Load();
}

std::optional<std::string> CredentialStore::GetFromFile(const std::string& name) {
  return json::GetString(LoadFile(), name);
}

bool CredentialStore::WriteFile(const std::string& name, std::optional<std::string> secret) {
  JsonObjectFile::Changes change;
  change[name] = secret ? std::optional<json::Json>(json::Json(*secret)) : std::nullopt;
  std::string error;
  if (file_.Merge(change, &error)) return true;
  log::Error(kTag, "could not store '{}': {}", name, error);
  return false;
}

std::optional<std::string> CredentialStore::Get(std::string_view name) {
  std::string key(name);
  if (vault_) {
    SecretVault::Lookup found = vault_->Get(profile_, key);
    if (found.status == SecretVault::Status::Found) return found.secret;
    if (found.status == SecretVault::Status::Failed) FallBack(found.error);
  }
  std::optional<std::string> secret = GetFromFile(key);
  if (secret && vault_) {
    // Stored while no service answered: move it into the service now that one does.
    std::string error;
    if (vault_->Set(profile_, key, *secret, &error)) {
      WriteFile(key, std::nullopt);
    } else {
      FallBack(error);
    }
  }
  return secret;
}

bool CredentialStore::Set(std::string_view name, std::string_view secret) {
  std::string key(name);
  if (vault_) {
    std::string error;
    if (vault_->Set(profile_, key, secret, &error)) {
      // A copy left in the file from an earlier run would outlive the new value.
      if (json::Find(LoadFile(), key) != nullptr) WriteFile(key, std::nullopt);
      return true;
    }
    FallBack(error);
  }
  return WriteFile(key, std::string(secret));
}

bool CredentialStore::Remove(std::string_view name) {
  std::string key(name);
  bool ok = true;
  if (vault_) {
    std::string error;
    if (!vault_->Remove(profile_, key, &error)) {
      FallBack(error);
      ok = false;
    }
  }
  if (json::Find(LoadFile(), key) != nullptr) ok = WriteFile(key, std::nullopt) && ok;
  return ok;
}

}  // namespace engine
