// RSA: encryption with the account backend's public key, for the one message that
// carries a new handshake key to the backend. The text is encrypted as UTF-8 with OAEP
// padding (SHA-1, and MGF1 with SHA-1) and returned as Base64 on one line: 88 characters
// for a 512-bit key, 344 for a 2048-bit key. OAEP is randomised, so every call gives
// another ciphertext; the backend's private key decrypts each to the same text.
//
// The key is the "backendRsaPublicKey" setting, in XML key-value form
// (engine/rsa_key_xml.h). A message longer than the key can carry (for OAEP with SHA-1,
// the key's size in bytes less 42: 22 bytes for a 512-bit key) is refused, as is a missing
// or unusable key.
// Dependencies: OpenSSL, engine (settings). Threads: Encrypt(str, key) any;
// Encrypt(str) reads the settings on the main thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "online/crypto/crypto_result.h"

namespace online {

class RSA {
 public:
  /// The setting that holds the backend's public key.
  static constexpr const char* kPublicKeySetting = "backendRsaPublicKey";

  /// The Base64 ciphertext of `str` under the backend's public key (the setting).
  static CryptoResult<std::string> Encrypt(std::string_view str);
  /// The same under the public key `publicKeyXml`.
  static CryptoResult<std::string> Encrypt(std::string_view str, std::string_view publicKeyXml);

  /// The longest message, in UTF-8 bytes, that a key of `keyBytes` bytes can carry.
  static std::size_t MaxMessageBytes(std::size_t keyBytes);
};

}  // namespace online
