/*
 * Draws random access tokens, digests tokens with SHA-256 and writes bytes as lower-case hex. An
 * OpenSSL failure shows only as an empty string, so callers must test the result before using it.
 */
#include "server/store/session_token.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>

namespace server::store {

std::string ToHex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    // High half first: the byte 0x3a becomes "3a".
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0x0f]);
  }
  return out;
}

std::string NewSessionToken() {
  std::array<unsigned char, 24> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return {};
  return ToHex(bytes.data(), bytes.size());
}

std::string TokenDigest(std::string_view token) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(token.data(), token.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
    return {};
  return ToHex(digest.data(), size);
}

}  // namespace server::store
