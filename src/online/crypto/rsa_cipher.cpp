/*
 * Encrypts a short text under an RSA public key given as XML and returns it as Base64. The
 * one-argument Encrypt reads the key from the settings and hands over to the other, which builds
 * an OpenSSL key, checks that the message fits and runs OAEP with SHA-1. The key is built anew on
 * each call and nothing is kept between calls. Owning pointers hold the OpenSSL objects, so the
 * early returns free them.
 */
#include "online/crypto/rsa_cipher.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <memory>
#include <optional>

#include "engine/rsa_key_xml.h"
#include "engine/settings.h"
#include "online/crypto/base64.h"
#include "online/crypto/openssl_ptr.h"
#include "online/crypto/utf8_text.h"

namespace online {
namespace {

using Text = CryptoResult<std::string>;

// OAEP's overhead: two digests (SHA-1, 20 bytes each) and two bytes.
constexpr std::size_t kOaepOverhead = 2 * 20 + 2;

using openssl::BigNum;
using openssl::Key;
using openssl::KeyContext;
using ParamBuilder = openssl::Ptr<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>;
using Params = openssl::Ptr<OSSL_PARAM, OSSL_PARAM_free>;

// A big-endian unsigned number from its Base64 text (already checked by the XML reader).
BigNum NumberFromBase64(const std::string& text) {
  std::optional<Bytes> bytes = base64::Decode(text);
  // Null stands for a failed decode as well as a failed BN_bin2bn; the caller tests for both at
  // once.
  if (!bytes) return nullptr;
  return BigNum(BN_bin2bn(bytes->data(), static_cast<int>(bytes->size()), nullptr));
}

// The public key in `xml`, or null when it is not the XML form or OpenSSL refuses it.
Key PublicKeyFromXml(std::string_view xml) {
  std::optional<engine::RsaKeyXml> parts = engine::ParseRsaKeyXml(xml);
  if (!parts) return nullptr;
  BigNum n = NumberFromBase64(parts->modulus);
  BigNum e = NumberFromBase64(parts->exponent);
  ParamBuilder builder(OSSL_PARAM_BLD_new());
  // The builder refers to n and e without copying them, so both must stay alive until
  // OSSL_PARAM_BLD_to_param has run.
  if (!n || !e || !builder ||
      OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
      OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1)
    return nullptr;
  Params params(OSSL_PARAM_BLD_to_param(builder.get()));
  KeyContext ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  // A bare pointer because EVP_PKEY_fromdata writes through its address; the returned Key takes
  // ownership.
  EVP_PKEY* key = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
    return nullptr;
  return Key(key);
}

}  // namespace

std::size_t RSA::MaxMessageBytes(std::size_t keyBytes) {
  // A 2048-bit key has 256 bytes and carries 214. The comparison keeps the unsigned subtraction
  // from wrapping for keys of 42 bytes or fewer.
  return keyBytes > kOaepOverhead ? keyBytes - kOaepOverhead : 0;
}

CryptoResult<std::string> RSA::Encrypt(std::string_view str) {
  if (!engine::Settings::HasInstance())
    return Text::Failure(CryptoError::kBadKey, "no settings hold the backend's RSA public key");
  // Read at each call, so a changed setting applies to the next message.
  const std::string key = engine::Settings::Instance().GetString(kPublicKeySetting);
  if (key.empty())
    return Text::Failure(CryptoError::kBadKey, "the backend's RSA public key is not set");
  return Encrypt(str, key);
}

CryptoResult<std::string> RSA::Encrypt(std::string_view str, std::string_view publicKeyXml) {
  Key key = PublicKeyFromXml(publicKeyXml);
  if (!key) return Text::Failure(CryptoError::kBadKey, "not an RSA public key in XML form");
  const int size = EVP_PKEY_get_size(key.get());
  // Compared as an int, so that a zero or negative size is turned away before the cast to size_t
  // below.
  if (size <= static_cast<int>(kOaepOverhead))
    return Text::Failure(CryptoError::kBadKey, "the RSA key is too short for OAEP with SHA-1");
  // The cleaned text is what gets encrypted and its length may differ from that of `str`, so the
  // limit is tested on it.
  const std::string text = utf8::Sanitize(str);
  if (text.size() > MaxMessageBytes(static_cast<std::size_t>(size)))
    return Text::Failure(CryptoError::kTooLong, "the message is longer than the RSA key can carry");

  KeyContext ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  // The padding mode goes first because the OAEP digest setter requires it. Both digests are
  // SHA-1, as kOaepOverhead assumes; another digest size would change the message limit too.
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) != 1 ||
      EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha1()) != 1 ||
      EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha1()) != 1)
    return Text::Failure(CryptoError::kLibrary, "RSA-OAEP set-up failed");
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t length = 0;
  // With a null output this call only reports the buffer size needed, 256 for a 2048-bit key.
  if (EVP_PKEY_encrypt(ctx.get(), nullptr, &length, in, text.size()) != 1)
    return Text::Failure(CryptoError::kLibrary, "RSA encryption failed");
  Bytes cipherText(length);
  // `length` goes in as the buffer's capacity and comes back as the bytes written. OAEP mixes in
  // random bytes, so the same text gives a different ciphertext each time.
  if (EVP_PKEY_encrypt(ctx.get(), cipherText.data(), &length, in, text.size()) != 1)
    return Text::Failure(CryptoError::kLibrary, "RSA encryption failed");
  cipherText.resize(length);
  return Text::Success(base64::Encode(cipherText));
}

}  // namespace online
