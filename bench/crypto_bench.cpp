// What the message ciphers cost: the password-based AES cipher runs on every "data" text
// sent to or received from the servers (key derivation included, as each call derives
// the key from the password), and RSA-OAEP once per handshake.
// Payloads: a sign-in answer (about 200 bytes) and a strike with every body's position
// (about 1.5 KB), the largest message of a match.
#include <benchmark/benchmark.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <string>

#include "online/crypto/aes_cipher.h"
#include "online/crypto/base64.h"
#include "online/crypto/rsa_cipher.h"

namespace {

constexpr const char* kHandshakeKey = "Xy7Qp2LmZ9";

std::string SignInAnswer() {
  return R"({"token":"c2VjcmV0LXRva2VuLXZhbHVlLTAxMjM0NTY3ODk","userId":12345,)"
         R"("socketServerURL":"ws://127.0.0.1:3000/","gold":1000,"gems":0,"won":0,)"
         R"("lost":0,"teamWon":0,"teamLost":0,"totalMatchesPlayed":0})";
}

std::string StrikeMessage() {
  std::string text = R"({"roomId":"room-0123456789","playerId":"12345","token":"abcdef",)"
                     R"("force":{"x":-123456.78,"y":0,"z":98765.43},"data":[)";
  for (int i = 0; i < 20; ++i) {
    if (i) text += ',';
    text += R"({"position":{"x":-1234567.9,"y":0,"z":987654.31},"isPotted":false})";
  }
  return text + "]}";
}

void BM_AesEncryptDecrypt(benchmark::State& state) {
  const std::string message = state.range(0) == 0 ? SignInAnswer() : StrikeMessage();
  for (auto _ : state) {
    online::CryptoResult<std::string> sent = online::AESTest::Encrypt(message, kHandshakeKey);
    online::CryptoResult<std::string> read = online::AESTest::Decrypt(sent.value, kHandshakeKey);
    benchmark::DoNotOptimize(read.value.data());
  }
  state.SetLabel(std::to_string(message.size()) + " bytes");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * message.size()));
}
BENCHMARK(BM_AesEncryptDecrypt)->Arg(0)->Arg(1);

// A fresh public key of `bits` in the setting's XML form.
std::string PublicKeyXml(int bits) {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits));
  std::string xml = "<RSAKeyValue>";
  for (const auto& [param, element] : {std::pair{OSSL_PKEY_PARAM_RSA_N, "Modulus"},
                                       std::pair{OSSL_PKEY_PARAM_RSA_E, "Exponent"}}) {
    BIGNUM* n = nullptr;
    EVP_PKEY_get_bn_param(key, param, &n);
    online::Bytes bytes(static_cast<std::size_t>(BN_num_bytes(n)));
    BN_bn2bin(n, bytes.data());
    BN_free(n);
    xml += std::string("<") + element + ">" + online::base64::Encode(bytes) + "</" + element + ">";
  }
  EVP_PKEY_free(key);
  return xml + "</RSAKeyValue>";
}

// The handshake: the key's XML is read and turned into a key on every call, as the
// handshake does once per start.
void BM_RsaEncryptHandshake(benchmark::State& state) {
  const std::string key = PublicKeyXml(static_cast<int>(state.range(0)));
  const std::string message = R"({"key":"Xy7Qp2LmZ9"})";
  for (auto _ : state) {
    online::CryptoResult<std::string> sent = online::RSA::Encrypt(message, key);
    benchmark::DoNotOptimize(sent.value.data());
  }
}
BENCHMARK(BM_RsaEncryptHandshake)->Arg(512)->Arg(2048);

}  // namespace
