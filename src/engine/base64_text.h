// The form of standard Base64 text (the "A-Z a-z 0-9 + /" alphabet, "=" padding, no line
// breaks): whether a text has it, and how many bytes it stands for.
//
// The encoding and decoding themselves are OpenSSL's (online/crypto/base64.h). This check sits in
// the engine so that settings can refuse a malformed value without a crypto library, and
// the decoder uses it to refuse what OpenSSL's block decoder would take silently: it
// decodes "=" padding as zero bytes and stops early at a "-".
// Threads: any; nothing here holds state.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine::base64 {

/// The number of bytes that `text` decodes to, or nullopt when it is not whole Base64: a
/// length that is not a multiple of 4, a character outside the alphabet (white space
/// included), or "=" anywhere but as the last one or two characters. "" is 0 bytes.
std::optional<std::size_t> DecodedSize(std::string_view text);

}  // namespace engine::base64
