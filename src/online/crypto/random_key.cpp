#include "online/crypto/random_key.h"

#include <openssl/rand.h>

#include <array>
#include <cstdint>

namespace online::DBUtils {

namespace {

// The largest multiple of 62 that fits a byte: bytes from 248 up are drawn again, so every
// character is equally likely.
constexpr unsigned kUnbiasedLimit = 256 - 256 % kKeyAlphabet.size();

}  // namespace

std::optional<std::string> GetUniqueKeyLinq(std::size_t length) {
  std::string out;
  out.reserve(length);
  std::array<std::uint8_t, 32> bytes{};
  while (out.size() < length) {
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return std::nullopt;
    for (std::uint8_t b : bytes) {
      if (b >= kUnbiasedLimit) continue;
      out.push_back(kKeyAlphabet[b % kKeyAlphabet.size()]);
      if (out.size() == length) break;
    }
  }
  return out;
}

}  // namespace online::DBUtils
