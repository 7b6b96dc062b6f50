// DBUtils: random strings for the handshake key and the account password. Each character
// is drawn uniformly from the 62 letters and digits ("A".."Z", "0".."9", "a".."z") with
// OpenSSL's cryptographically secure generator; bytes that would favour the first
// characters (256 is not a multiple of 62) are thrown away and drawn again.
// Dependencies: OpenSSL (RAND_bytes). Threads: any.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace online::DBUtils {

/// The 62 characters a random string is made of, in the order of the draw.
inline constexpr std::string_view kKeyAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";

/// `length` random characters of kKeyAlphabet; nullopt when the system's random source
/// failed (never a weaker string in its place).
std::optional<std::string> GetUniqueKeyLinq(std::size_t length);

}  // namespace online::DBUtils
