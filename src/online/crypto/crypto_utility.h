// The password-based AES cipher of every "data" text exchanged with the account backend
// and the game server. The password is the client's handshake key or a room's key; the
// peers derive the same key and IV from it, so every step below is fixed:
//
//   1. Password bytes: one byte per UTF-16 code unit of the password, its low 8 bits
//      (the handshake key's characters are ASCII, so its bytes are its text).
//   2. Key and IV: OpenSSL's classic pass-phrase derivation (EVP_BytesToKey) with MD5, no
//      salt and one round: D1 = MD5(P), Di+1 = MD5(Di || P); key = D1 || D2, IV = D3.
//   3. The text as UTF-8, AES-256 in CBC mode with PKCS#7 padding.
//   4. The ciphertext alone (no salt header, no IV) as Base64 on one line.
// This is exactly what `openssl enc -aes-256-cbc -md md5 -nosalt -a -A -pass pass:P`
// makes, and the same text and password always give the same ciphertext. Decryption runs
// the steps backwards; a byte-order mark at the start of the text is dropped and bytes
// that are not UTF-8 become U+FFFD (online/crypto/utf8_text.h).
//
// Failures come back as CryptoResult values, never as exceptions: an empty argument is an
// argument error naming it ("plainText", "cipherText", "Key", "IV", "passphrase"); bad
// Base64, a ciphertext that is not whole blocks or a wrong password is an error that the
// callers answer by dropping the message.
// Dependencies: OpenSSL (MD5, AES, Base64). Threads: any; nothing here holds state.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "online/crypto/crypto_result.h"

namespace online::CoreUtils::Utilities {

class CryptoUtility {
 public:
  static constexpr std::size_t kKeySize = 32;  // bytes, AES-256
  static constexpr std::size_t kIvSize = 16;   // bytes, one AES block

  /// The Base64 ciphertext of `input` under `passphrase`.
  static CryptoResult<std::string> Encrypt(std::string_view input, std::string_view passphrase);
  /// The text of the Base64 ciphertext `inputBase64` under `passphrase`.
  static CryptoResult<std::string> Decrypt(std::string_view inputBase64,
                                           std::string_view passphrase);

  /// The password bytes of `input` (UTF-8): the low 8 bits of each UTF-16 code unit.
  static Bytes RawBytesFromString(std::string_view input);

  /// The key (32 bytes) and IV (16 bytes) derived from `data` by EVP_BytesToKey with MD5.
  /// `salt` is empty (none) or 8 bytes; `count` (1 or more) is the hash rounds per block.
  /// False, with both outputs empty, when the arguments are outside those ranges.
  static bool DeriveKeyAndIV(std::span<const std::uint8_t> data, std::span<const std::uint8_t> salt,
                             int count, Bytes& key, Bytes& IV);

  /// AES-256-CBC with PKCS#7 padding of the UTF-8 bytes of `plainText`. `Key` must hold
  /// 32 bytes and `IV` 16.
  static CryptoResult<Bytes> EncryptStringToBytes(std::string_view plainText, const Bytes& Key,
                                                  const Bytes& IV);
  /// The inverse of EncryptStringToBytes, decoded as UTF-8 without a byte-order mark.
  static CryptoResult<std::string> DecryptStringFromBytes(std::span<const std::uint8_t> cipherText,
                                                          const Bytes& Key, const Bytes& IV);
};

}  // namespace online::CoreUtils::Utilities
