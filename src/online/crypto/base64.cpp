#include "online/crypto/base64.h"

#include <openssl/evp.h>

#include <algorithm>

#include "engine/base64_text.h"

namespace online::base64 {
namespace {

// OpenSSL's block functions take int lengths, so long inputs go in slices; a slice is a
// whole number of 3-byte groups (encoding) or 4-character groups (decoding), so slices
// join without seams. 48 KiB of bytes is 64 KiB of text.
constexpr std::size_t kBytesPerSlice = 48 * 1024;
constexpr std::size_t kCharsPerSlice = kBytesPerSlice / 3 * 4;

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
  // Each slice also writes a terminating NUL: the next slice overwrites it, and the last
  // one lands in the spare byte that the resize drops.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  std::size_t written = 0;
  for (std::size_t at = 0; at < bytes.size(); at += kBytesPerSlice) {
    const std::size_t n = std::min(kBytesPerSlice, bytes.size() - at);
    written += static_cast<std::size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + written), bytes.data() + at,
                        static_cast<int>(n)));
  }
  text.resize(written);
  return text;
}

std::optional<Bytes> Decode(std::string_view text) {
  std::optional<std::size_t> size = engine::base64::DecodedSize(text);
  if (!size) return std::nullopt;
  Bytes bytes(text.size() / 4 * 3);
  std::size_t written = 0;
  for (std::size_t at = 0; at < text.size(); at += kCharsPerSlice) {
    const std::size_t n = std::min(kCharsPerSlice, text.size() - at);
    const int count = EVP_DecodeBlock(bytes.data() + written,
                                      reinterpret_cast<const unsigned char*>(text.data() + at),
                                      static_cast<int>(n));
    if (count < 0) return std::nullopt;
    written += static_cast<std::size_t>(count);
  }
  // The block decoder counts "=" padding as zero bytes; the form check knows the true size.
  bytes.resize(*size);
  return bytes;
}

}  // namespace online::base64
