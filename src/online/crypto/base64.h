// Standard Base64 (alphabet "A-Z a-z 0-9 + /", "=" padding) without line breaks, the
// text form of every ciphertext. OpenSSL does the coding; engine/base64_text.h checks the
// form first, because OpenSSL's block decoder returns the padding as zero bytes and its
// stream decoder skips white space and stops at a "-" without an error.
// Dependencies: OpenSSL. Threads: any.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "online/crypto/crypto_result.h"

namespace online::base64 {

/// The Base64 text of `bytes`, on one line.
std::string Encode(std::span<const std::uint8_t> bytes);

/// The bytes of `text`, or nullopt when it is not whole standard Base64 (a wrong length,
/// a character outside the alphabet, white space, misplaced padding).
std::optional<Bytes> Decode(std::string_view text);

}  // namespace online::base64
