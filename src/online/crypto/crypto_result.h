// What the ciphers return: a value, or the kind of failure and a short reason that is safe
// to log. Ciphertexts arrive from the network, so a failure is a value to check, never an
// exception, and a reason never quotes the text, the password or a key.
// Threads: any.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace online {

using Bytes = std::vector<std::uint8_t>;

enum class CryptoError {
  kNone,
  kArgument,    // an argument that must not be empty is; `detail` is its name ("plainText")
  kBadBase64,   // the text is not whole standard Base64
  kBadLength,   // the ciphertext is not a whole number of 16-byte blocks
  kBadPadding,  // decryption did not end in valid padding: a wrong password or damaged data
  kBadKey,      // the RSA public key is missing or unusable
  kTooLong,     // the message is longer than the RSA key can carry
  kLibrary,     // OpenSSL failed for another reason
};

template <typename T>
struct CryptoResult {
  T value{};
  CryptoError error = CryptoError::kNone;
  std::string detail;  // for kArgument the argument's name, otherwise what went wrong

  bool ok() const { return error == CryptoError::kNone; }

  static CryptoResult Success(T v) { return CryptoResult{std::move(v), CryptoError::kNone, {}}; }
  static CryptoResult Failure(CryptoError e, std::string why) {
    return CryptoResult{T{}, e, std::move(why)};
  }
  /// The same failure carried by a result of another type.
  template <typename U>
  static CryptoResult From(const CryptoResult<U>& failed) {
    return Failure(failed.error, failed.detail);
  }

  /// One line for the log: "argument error: plainText", "bad padding (wrong password?)".
  std::string Message() const {
    return error == CryptoError::kArgument ? "argument error: " + detail : detail;
  }
};

}  // namespace online
