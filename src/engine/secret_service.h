// SecretVault: a protected store of named secrets, and its one real implementation, the
// desktop's Secret Service over the D-Bus session bus (libsecret). Builds without
// libsecret, and sessions without a bus address, have no vault; CredentialStore then
// keeps secrets in an owner-only file.
// Secrets are filed under the attributes profile=<profile>, name=<name>, so each
// profile has its own. Nothing here logs; callers log failures, never secrets.
// Threads: the thread that uses the CredentialStore (calls block on the bus).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SecretVault {
 public:
  enum class Status { Found, NotFound, Failed };
  struct Lookup {
    Status status = Status::NotFound;
    std::string secret;  // set when Found
    std::string error;   // set when Failed (about the bus or the service, never the secret)
  };

  virtual ~SecretVault() = default;
  virtual Lookup Get(std::string_view profile, std::string_view name) = 0;
  /// Returns false with `error` set when the secret could not be stored.
  virtual bool Set(std::string_view profile, std::string_view name, std::string_view secret,
                   std::string* error) = 0;
  /// Returns true when nothing is stored under the name afterwards.
  virtual bool Remove(std::string_view profile, std::string_view name, std::string* error) = 0;
};

/// The Secret Service vault, or nullptr (with the reason in `why`) when this build lacks
/// libsecret or no session bus address is set, so no bus call is even tried.
std::unique_ptr<SecretVault> ConnectSecretService(std::string* why);

}  // namespace engine
