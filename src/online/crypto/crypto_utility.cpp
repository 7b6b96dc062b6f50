/*
 * Turns a text and a password into one line of Base64 and back. Encryption derives the key and IV,
 * cleans the text to UTF-8, runs the cipher and encodes the result; decryption decodes the Base64
 * first, then derives, deciphers and decodes the text. Both directions share DerivePassphrase and
 * RunCipher, so a change in either alters what is written as well as what can be read. The first
 * step that fails ends the chain, and its error reaches the caller as a CryptoResult.
 */
#include "online/crypto/crypto_utility.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cassert>
#include <memory>

#include "online/crypto/base64.h"
#include "online/crypto/utf8_text.h"

namespace online::CoreUtils::Utilities {
namespace {

using Text = CryptoResult<std::string>;

constexpr std::size_t kSaltSize = 8;  // EVP_BytesToKey's only salt length
// OpenSSL's cipher calls take int lengths; longer texts go through in slices.
constexpr std::size_t kSlice = 1 << 20;

// Lets the context be freed on each early return of RunCipher.
struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// The argument among `Key` and `IV` that AES-256-CBC cannot use, or nullptr.
const char* BadKeyArgument(const Bytes& key, const Bytes& iv) {
  // OpenSSL gets bare pointers and reads 32 and 16 bytes from them, so a shorter vector would be
  // read past its end. When both sizes are wrong, "Key" is the one named.
  if (key.size() != CryptoUtility::kKeySize) return "Key";
  if (iv.size() != CryptoUtility::kIvSize) return "IV";
  return nullptr;
}

// `in` through AES-256-CBC in the direction `encrypt`, with PKCS#7 padding added or
// checked and removed. False when OpenSSL refuses; when decrypting, that is bad padding.
bool RunCipher(bool encrypt, std::span<const std::uint8_t> in, const Bytes& key, const Bytes& iv,
               Bytes& out) {
  CipherContext ctx(EVP_CIPHER_CTX_new());
  // Padding is on by default in a new context, which is why no call sets it.
  if (!ctx || EVP_CipherInit_ex2(ctx.get(), EVP_aes_256_cbc(), key.data(), iv.data(),
                                 encrypt ? 1 : 0, nullptr) != 1)
    return false;
  // Encrypting 5 bytes gives 16, and encrypting 16 gives 32, since a full last block gains a whole
  // block of padding. Decryption needs the spare block too, as an update may write up to one block
  // beyond its input length.
  out.assign(in.size() + CryptoUtility::kIvSize, 0);  // at most one block of padding more
  std::size_t written = 0;
  // The context carries the chaining value and any partial block from one update to the next, so
  // slices give the same bytes as one long call.
  for (std::size_t at = 0; at < in.size(); at += kSlice) {
    const int n = static_cast<int>(std::min(kSlice, in.size() - at));
    int count = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data() + written, &count, in.data() + at, n) != 1)
      return false;
    // The count can lag behind the input: when decrypting 32 bytes, the update yields 16 and holds
    // the last block back for the final call.
    written += static_cast<std::size_t>(count);
  }
  int count = 0;
  // Writes the padded last block, or checks and strips the padding. On failure `out` may already
  // hold part of the text, so callers must not use it.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &count) != 1) return false;
  out.resize(written + static_cast<std::size_t>(count));
  return true;
}

// Holds the choice of no salt and one round for both directions; other values would give a key
// that the peers do not derive.
bool DerivePassphrase(std::string_view passphrase, Bytes& key, Bytes& iv) {
  return CryptoUtility::DeriveKeyAndIV(CryptoUtility::RawBytesFromString(passphrase), {}, 1, key,
                                       iv);
}

}  // namespace

CryptoResult<std::string> CryptoUtility::Encrypt(std::string_view input,
                                                 std::string_view passphrase) {
  if (input.empty()) return Text::Failure(CryptoError::kArgument, "plainText");
  // An empty password would derive a key that anyone can compute: the text would travel
  // as good as unencrypted. No message may be sent before a handshake key exists.
  if (passphrase.empty()) return Text::Failure(CryptoError::kArgument, "passphrase");
  Bytes key, iv;
  if (!DerivePassphrase(passphrase, key, iv))
    return Text::Failure(CryptoError::kLibrary, "key derivation failed");
  CryptoResult<Bytes> cipherText = EncryptStringToBytes(input, key, iv);
  if (!cipherText.ok()) return Text::From(cipherText);
  return Text::Success(base64::Encode(cipherText.value));
}

CryptoResult<std::string> CryptoUtility::Decrypt(std::string_view inputBase64,
                                                 std::string_view passphrase) {
  if (inputBase64.empty()) return Text::Failure(CryptoError::kArgument, "cipherText");
  if (passphrase.empty()) return Text::Failure(CryptoError::kArgument, "passphrase");
  // Decoding comes before the derivation, so malformed text is turned down without any hashing.
  std::optional<Bytes> cipherText = base64::Decode(inputBase64);
  if (!cipherText) return Text::Failure(CryptoError::kBadBase64, "the ciphertext is not Base64");
  Bytes key, iv;
  if (!DerivePassphrase(passphrase, key, iv))
    return Text::Failure(CryptoError::kLibrary, "key derivation failed");
  return DecryptStringFromBytes(*cipherText, key, iv);
}

Bytes CryptoUtility::RawBytesFromString(std::string_view input) {
  Bytes bytes;
  bytes.reserve(input.size());
  for (char32_t c : utf8::CodePoints(input)) {
    if (c < 0x10000) {
      // Only the low byte stays: U+00E9 gives the single byte E9, not its two UTF-8 bytes, and
      // U+20AC gives AC.
      bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    } else {
      // A character beyond the first plane is two UTF-16 code units, a surrogate pair.
      const char32_t v = c - 0x10000;
      // For U+1F600, v is 0xF600, the pair is D83D DE00 and the bytes pushed are 3D and 00.
      bytes.push_back(static_cast<std::uint8_t>((0xD800 + (v >> 10)) & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>((0xDC00 + (v & 0x3FF)) & 0xFF));
    }
  }
  return bytes;
}

bool CryptoUtility::DeriveKeyAndIV(std::span<const std::uint8_t> data,
                                   std::span<const std::uint8_t> salt, int count, Bytes& key,
                                   Bytes& IV) {
  // The outputs are emptied first and filled only after success, so a caller never finds an old or
  // half-made key after false.
  key.clear();
  IV.clear();
  assert((salt.empty() || salt.size() == kSaltSize) && count >= 1);
  // Repeats the assertion's conditions for builds without assertions, and caps the length because
  // EVP_BytesToKey takes an int.
  if ((!salt.empty() && salt.size() != kSaltSize) || count < 1 ||
      data.size() > static_cast<std::size_t>(INT32_MAX))
    return false;
  Bytes k(kKeySize), iv(kIvSize);
  const int made =
      EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), salt.empty() ? nullptr : salt.data(),
                     data.data(), static_cast<int>(data.size()), count, k.data(), iv.data());
  // EVP_BytesToKey returns the key length, 32 here, or 0 on failure.
  if (made != static_cast<int>(kKeySize)) return false;
  key = std::move(k);
  IV = std::move(iv);
  return true;
}

CryptoResult<Bytes> CryptoUtility::EncryptStringToBytes(std::string_view plainText,
                                                        const Bytes& Key, const Bytes& IV) {
  using Result = CryptoResult<Bytes>;
  if (plainText.empty()) return Result::Failure(CryptoError::kArgument, "plainText");
  if (const char* bad = BadKeyArgument(Key, IV))
    return Result::Failure(CryptoError::kArgument, bad);
  // `bytes` points into this string, so it has to live until RunCipher returns.
  const std::string text = utf8::Sanitize(plainText);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  Bytes cipherText;
  if (!RunCipher(true, {bytes, text.size()}, Key, IV, cipherText))
    return Result::Failure(CryptoError::kLibrary, "AES encryption failed");
  return Result::Success(std::move(cipherText));
}

CryptoResult<std::string> CryptoUtility::DecryptStringFromBytes(
    std::span<const std::uint8_t> cipherText, const Bytes& Key, const Bytes& IV) {
  if (cipherText.empty()) return Text::Failure(CryptoError::kArgument, "cipherText");
  if (const char* bad = BadKeyArgument(Key, IV)) return Text::Failure(CryptoError::kArgument, bad);
  // Tested ahead of the cipher so that a cut-off text, say 17 bytes, is reported as a bad length
  // and not as bad padding. Zero bytes would pass this test, hence the separate check for empty
  // input above.
  if (cipherText.size() % kIvSize != 0)
    return Text::Failure(CryptoError::kBadLength, "the ciphertext is not whole 16-byte blocks");
  Bytes plain;
  if (!RunCipher(false, cipherText, Key, IV, plain))
    return Text::Failure(CryptoError::kBadPadding,
                         "bad padding (a wrong password or damaged data)");
  // A ciphertext that holds nothing but a padding block succeeds with no bytes of text.
  return Text::Success(utf8::Decode({reinterpret_cast<const char*>(plain.data()), plain.size()}));
}

}  // namespace online::CoreUtils::Utilities
