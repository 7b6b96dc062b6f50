// AESTest: the entry points that the server clients use for the password-based cipher of
// "data" texts (the handshake key or a room's key as the password). They forward to
// CryptoUtility (online/crypto/crypto_utility.h), which documents every step.
// Threads: any.
#pragma once

#include <string>
#include <string_view>

#include "online/crypto/crypto_utility.h"

namespace online {

class AESTest {
 public:
  /// The Base64 ciphertext of `message` under `key`.
  static CryptoResult<std::string> Encrypt(std::string_view message, std::string_view key) {
    return CoreUtils::Utilities::CryptoUtility::Encrypt(message, key);
  }
  /// The text of the Base64 ciphertext `encrypted` under `key`.
  static CryptoResult<std::string> Decrypt(std::string_view encrypted, std::string_view key) {
    return CoreUtils::Utilities::CryptoUtility::Decrypt(encrypted, key);
  }
};

}  // namespace online
