// Password hashes: scrypt (OpenSSL's EVP_KDF) with a random 16-byte salt per password.
// A hash is kept as one self-describing text, "scrypt$LOG2N$R$P$SALT$KEY" (salt and key in
// hex), so a stored hash keeps verifying after the cost for new hashes is raised.
// Threads: any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server::store {

/// scrypt's cost: N = 2^log2N, block size r, parallelism p. The default takes tens of
/// milliseconds and 16 MiB per hash; tests lower it.
struct PasswordHashCost {
  int log2N = 14;
  int r = 8;
  int p = 1;
};

/// A new salted hash of `password`; empty only when OpenSSL fails (logged).
std::string HashPassword(std::string_view password, const PasswordHashCost& cost);

/// True when `password` matches `stored`. A malformed stored text, or one whose cost lies
/// outside the range we ever write, never matches. The comparison takes constant time.
bool VerifyPassword(std::string_view password, std::string_view stored);

}  // namespace server::store
