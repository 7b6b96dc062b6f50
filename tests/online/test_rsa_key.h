// A throwaway RSA key pair made in the test process: the public half in the settings' XML
// form (what the game is configured with), the private half to open what the game sends,
// as the account backend does (OAEP with SHA-1 and MGF1-SHA-1).
#pragma once

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <optional>
#include <string>
#include <vector>

#include "online/crypto/base64.h"

namespace online::testing {

class TestRsaKey {
 public:
  explicit TestRsaKey(unsigned bits = 512)
      : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits))) {
    if (key_ != nullptr)
      xml_ = "<RSAKeyValue><Modulus>" + Number(OSSL_PKEY_PARAM_RSA_N) + "</Modulus><Exponent>" +
             Number(OSSL_PKEY_PARAM_RSA_E) + "</Exponent></RSAKeyValue>";
  }
  TestRsaKey(const TestRsaKey&) = delete;
  TestRsaKey& operator=(const TestRsaKey&) = delete;
  ~TestRsaKey() { EVP_PKEY_free(key_); }

  bool ok() const { return key_ != nullptr; }
  /// The public key as the "backendRsaPublicKey" setting holds it.
  const std::string& PublicXml() const { return xml_; }

  /// The text of the Base64 ciphertext `base64`, or nullopt when it does not open.
  std::optional<std::string> Decrypt(const std::string& base64) const {
    std::optional<Bytes> sealed = base64::Decode(base64);
    if (!sealed || key_ == nullptr) return std::nullopt;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, key_, nullptr);
    std::optional<std::string> text;
    std::size_t size = 0;
    if (ctx != nullptr && EVP_PKEY_decrypt_init(ctx) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha1()) == 1 &&
        EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha1()) == 1 &&
        EVP_PKEY_decrypt(ctx, nullptr, &size, sealed->data(), sealed->size()) == 1) {
      std::vector<unsigned char> out(size);
      if (EVP_PKEY_decrypt(ctx, out.data(), &size, sealed->data(), sealed->size()) == 1)
        text = std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size));
    }
    EVP_PKEY_CTX_free(ctx);
    return text;
  }

 private:
  // A number of the key as big-endian Base64.
  std::string Number(const char* name) const {
    BIGNUM* n = nullptr;
    if (EVP_PKEY_get_bn_param(key_, name, &n) != 1) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(BN_num_bytes(n)));
    BN_bn2bin(n, bytes.data());
    BN_free(n);
    return base64::Encode(bytes);
  }

  EVP_PKEY* key_ = nullptr;
  std::string xml_;
};

}  // namespace online::testing
