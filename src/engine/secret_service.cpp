/*
 * Stores, finds and removes secrets through libsecret's blocking password calls, in builds that
 * have it. ConnectSecretService is the way in: it looks for a session bus address and hands out a
 * vault, or null with a reason. The vault's methods share one schema, whose two attributes
 * together identify a secret, and turn a GError into a status or a false result plus a message.
 */
#include "engine/secret_service.h"

#include <cstdlib>

#if CARROM_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace engine {

#if CARROM_HAVE_LIBSECRET
namespace {

class LibsecretVault final : public SecretVault {
 public:
  LibsecretVault() {
    // Value-initialised, so every reserved field of the schema is zero.
    schema_.name = "org.carrom.Credential";
    schema_.flags = SECRET_SCHEMA_NONE;
    schema_.attributes[0] = {"profile", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema_.attributes[1] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
  }

  Lookup Get(std::string_view profile, std::string_view name) override {
    // The library takes null-terminated strings, which a string_view does not promise, hence the
    // copies.
    std::string p(profile), n(name);
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(&schema_, nullptr, &error, "profile", p.c_str(),
                                                "name", n.c_str(), nullptr);
    Lookup result;
    // The error is checked first, because a null secret without one just means that nothing
    // matched; the status then stays NotFound.
    if (error != nullptr) {
      result.status = Status::Failed;
      result.error = TakeMessage(error);
    } else if (secret != nullptr) {
      result.status = Status::Found;
      // Copied into the std::string here, since the library's buffer is released below.
      result.secret = secret;
    }
    if (secret != nullptr) secret_password_free(secret);  // wipes the buffer
    return result;
  }

  bool Set(std::string_view profile, std::string_view name, std::string_view secret,
           std::string* errorText) override {
    std::string p(profile), n(name), s(secret);
    std::string label = "carrom " + n + " (profile " + p + ")";
    GError* error = nullptr;
    gboolean ok = secret_password_store_sync(&schema_, SECRET_COLLECTION_DEFAULT, label.c_str(),
                                             s.c_str(), nullptr, &error, "profile", p.c_str(),
                                             "name", n.c_str(), nullptr);
    if (error != nullptr || !ok) {
      if (errorText) *errorText = error ? TakeMessage(error) : "the service refused the secret";
      return false;
    }
    return true;
  }

  bool Remove(std::string_view profile, std::string_view name, std::string* errorText) override {
    std::string p(profile), n(name);
    GError* error = nullptr;
    // The return value tells whether something was removed. Finding nothing to remove is no
    // failure, so the error alone decides.
    secret_password_clear_sync(&schema_, nullptr, &error, "profile", p.c_str(), "name", n.c_str(),
                               nullptr);
    if (error != nullptr) {
      if (errorText) *errorText = TakeMessage(error);
      return false;
    }
    return true;
  }

 private:
  // Takes ownership: copies the text out, then frees `error`, which the caller must not use
  // afterwards.
  static std::string TakeMessage(GError* error) {
    std::string message = error->message != nullptr ? error->message : "unknown error";
    g_error_free(error);
    return message;
  }

  SecretSchema schema_{};
};

}  // namespace
#endif

std::unique_ptr<SecretVault> ConnectSecretService(std::string* why) {
#if CARROM_HAVE_LIBSECRET
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || bus[0] == '\0') {
    if (why) *why = "no session bus";
    return nullptr;
  }
  return std::make_unique<LibsecretVault>();
#else
  if (why) *why = "this build has no Secret Service support";
  return nullptr;
#endif
}

}  // namespace engine
