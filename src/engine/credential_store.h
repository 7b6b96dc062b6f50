// CredentialStore: named secrets of one profile (the account password), kept in the
// desktop's Secret Service where one is reachable, else in an owner-only file
// (<profile>/credentials.json, created 0600 in a 0700 folder), never in the preferences.
//
// The first failing Secret Service call switches this store to the file for the rest of the
// run. A secret found only in the file (stored while no service was reachable) is still
// found, and moves into the Secret Service once one answers. The switch to the file is
// logged once per process with the reason; no secret value ever reaches the log.
// One CredentialStore is current at a time (CredentialStore::Instance), made by start-up.
// Threads: main thread only (Secret Service calls block briefly on the bus).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json_object_file.h"
#include "engine/secret_service.h"

namespace engine {

class CredentialStore {
 public:
  /// Connects to the Secret Service if one may be reachable, else uses `fallbackFile`.
  CredentialStore(std::string profile, std::filesystem::path fallbackFile);
  /// Uses `vault` (nullptr: the file only). For tests and for callers that pick the vault.
  CredentialStore(std::string profile, std::filesystem::path fallbackFile,
                  std::unique_ptr<SecretVault> vault);
  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;
  ~CredentialStore();

  /// The current store. Asserts that one exists.
  static CredentialStore& Instance();
  static bool HasInstance();

  /// The secret stored under `name`, or nullopt when there is none.
  std::optional<std::string> Get(std::string_view name);
  /// Stores `secret` under `name`. Returns false when no store could keep it.
  bool Set(std::string_view name, std::string_view secret);
  /// Removes the secret. Returns false when it could not be removed everywhere.
  bool Remove(std::string_view name);

  /// True while the Secret Service is in use (no call to it has failed).
  bool UsesSecretService() const { return vault_ != nullptr; }
  const std::filesystem::path& fallbackFile() const { return file_.path(); }

 private:
  // Logs the use of the file when there is no vault, and becomes the current store.
  void Register(std::string_view noVaultReason);
  void FallBack(std::string_view reason);
  std::optional<std::string> GetFromFile(const std::string& name);
  json::Json LoadFile();
  bool WriteFile(const std::string& name, std::optional<std::string> secret);

  std::string profile_;
  JsonObjectFile file_;
  std::unique_ptr<SecretVault> vault_;
  bool modeChecked_ = false;
};

}  // namespace engine
