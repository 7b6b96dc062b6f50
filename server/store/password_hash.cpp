/*
 * Turns a password into a self-describing scrypt text and checks a password against such a text.
 * Hashing draws a random salt, derives a key and joins cost, salt and key with '$'; verifying
 * splits and parses those fields, derives again with the stored salt and cost, and compares the
 * two keys. Both paths must pass CostInRange before Derive, which shifts by log2N without checking
 * it. The calls share no state.
 */
#include "server/store/password_hash.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <charconv>
#include <cstdint>
#include <vector>

#include "engine/log.h"
#include "server/store/session_token.h"

namespace server::store {
namespace {

constexpr std::size_t kSaltBytes = 16;
// VerifyPassword demands exactly this length, so changing it makes each stored hash with the old
// key length stop matching. The salt length is free to change, since verifying uses whatever salt
// the text carries.
constexpr std::size_t kKeyBytes = 32;
// Bounds of the cost read back from a stored hash: a corrupt or planted row must not make
// one sign-in take gigabytes or minutes.
constexpr int kMaxLog2N = 20;
constexpr int kMaxR = 32;
constexpr int kMaxP = 16;
constexpr std::uint64_t kMaxMemory = std::uint64_t{256} << 20;  // scrypt's 128 * r * N bytes

bool Derive(std::string_view password, const std::vector<unsigned char>& salt,
            const PasswordHashCost& cost, unsigned char* out, std::size_t outSize) {
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "SCRYPT", nullptr);
  if (kdf == nullptr) return false;
  EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
  // The context keeps its own reference to the algorithm, so this one can go at once, whether or
  // not the context was created.
  EVP_KDF_free(kdf);
  if (ctx == nullptr) return false;
  std::uint64_t n = std::uint64_t{1} << cost.log2N;
  auto r = static_cast<std::uint32_t>(cost.r);
  auto p = static_cast<std::uint32_t>(cost.p);
  // scrypt needs 128 * r * N bytes; OpenSSL's default ceiling of 32 MiB would refuse the
  // upper end of the accepted costs, ours is checked before.
  std::uint64_t maxmem = kMaxMemory + (std::uint64_t{1} << 20);
  std::string pass(password);
  // The array holds pointers to these locals, not copies, so they must stay alive until
  // EVP_KDF_derive has returned.
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, pass.data(), pass.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT,
                                        const_cast<unsigned char*>(salt.data()), salt.size()),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_N, &n),
      OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_R, &r),
      OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_P, &p),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_MAXMEM, &maxmem),
      OSSL_PARAM_construct_end()};
  bool ok = EVP_KDF_derive(ctx, out, outSize, params) == 1;
  EVP_KDF_CTX_free(ctx);
  // Wipes the local copy of the password; a plain memset on a string about to die could be
  // optimised away.
  OPENSSL_cleanse(pass.data(), pass.size());
  return ok;
}

bool CostInRange(const PasswordHashCost& cost) {
  // The single bounds come first, so the shift is by 1 to 20 and the product stays at or below
  // 2^32. With r = 8, log2N = 18 needs exactly 256 MiB and passes, while 19 is refused although it
  // is within kMaxLog2N.
  return cost.log2N >= 1 && cost.log2N <= kMaxLog2N && cost.r >= 1 && cost.r <= kMaxR &&
         cost.p >= 1 && cost.p <= kMaxP &&
         (std::uint64_t{128} * static_cast<std::uint64_t>(cost.r) << cost.log2N) <= kMaxMemory;
}

std::optional<std::vector<unsigned char>> FromHex(std::string_view hex) {
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> out(hex.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, value, 16);
    // from_chars stops quietly at the first character that is no digit, so the end must be checked
    // too: "4g" parses as 4 with one character left over.
    if (ec != std::errc() || end != hex.data() + 2 * i + 2) return std::nullopt;
    out[i] = static_cast<unsigned char>(value);
  }
  return out;
}

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Splits "a$b$c" into its fields.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('$', start);
    // At the last field `end` is npos and the huge length is clamped by substr to the rest of the
    // text. Empty fields are kept, and an empty text gives one empty field.
    fields.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

}  // namespace

std::string HashPassword(std::string_view password, const PasswordHashCost& cost) {
  if (!CostInRange(cost)) {
    engine::log::Error("store", "password hash cost out of range");
    return {};
  }
  std::vector<unsigned char> salt(kSaltBytes);
  unsigned char key[kKeyBytes];
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1 ||
      !Derive(password, salt, cost, key, sizeof key)) {
    engine::log::Error("store", "password hashing failed in OpenSSL");
    return {};
  }
  return "scrypt$" + std::to_string(cost.log2N) + "$" + std::to_string(cost.r) + "$" +
         std::to_string(cost.p) + "$" + ToHex(salt.data(), salt.size()) + "$" +
         ToHex(key, sizeof key);
}

bool VerifyPassword(std::string_view password, std::string_view stored) {
  std::vector<std::string_view> f = Fields(stored);
  if (f.size() != 6 || f[0] != "scrypt") return false;
  auto log2N = ParseInt(f[1]), r = ParseInt(f[2]), p = ParseInt(f[3]);
  auto salt = FromHex(f[4]);
  auto expected = FromHex(f[5]);
  // The key length is checked here because the comparison below reads kKeyBytes from the stored
  // key.
  if (!log2N || !r || !p || !salt || !expected || expected->size() != kKeyBytes) return false;
  PasswordHashCost cost{*log2N, *r, *p};
  if (!CostInRange(cost)) return false;
  unsigned char key[kKeyBytes];
  if (!Derive(password, *salt, cost, key, sizeof key)) return false;
  return CRYPTO_memcmp(key, expected->data(), kKeyBytes) == 0;
}

}  // namespace server::store
