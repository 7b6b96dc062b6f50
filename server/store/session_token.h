// Access tokens: random text from OpenSSL's secure generator. The store keeps only a
// SHA-256 digest of a token, so a copy of the database does not hand out live sessions.
// Threads: any thread.
#pragma once

#include <string>
#include <string_view>

namespace server::store {

/// A fresh token: 48 lower-case hex digits (192 random bits); empty if OpenSSL fails.
std::string NewSessionToken();

/// The hex SHA-256 digest of a token, the form in which the store keys sessions.
std::string TokenDigest(std::string_view token);

/// Lower-case hex of bytes.
std::string ToHex(const unsigned char* bytes, std::size_t size);

}  // namespace server::store
