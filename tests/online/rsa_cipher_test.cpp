/*
 * Encrypts messages with RSA::Encrypt and has the openssl command-line tool undo them, so the
 * cipher is judged by an independent implementation. The tool generates the key pairs once per
 * suite; MakeKey rewrites the public half as the XML that Encrypt takes, while the private half
 * stays in a PEM file that ToolDecrypt names on each run. The later tests pin the message length
 * limits, the keys that are refused, and the lookup of the key in the settings when no key is
 * passed.
 */
#include "online/crypto/rsa_cipher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/file_test_support.h"
#include "engine/settings.h"
#include "online/openssl_tool.h"

namespace online {
namespace {

using testing::RunOpenssl;
using testing::ToolRun;

// Fits the 22-byte limit of the 512-bit key, so both test keys can carry it.
constexpr const char* kHandshakeMessage = R"({"key":"Xy7Qp2LmZ9"})";  // 20 bytes

// A private key made by `openssl genpkey`, and its public half in the setting's XML form
// (the numbers put into Base64 by the tool as well).
struct TestKey {
  int bits = 0;
  std::string pemFile;
  std::string xml;
};

// An odd digit count gets a leading zero: the exponent "10001" becomes "010001" and so the three
// bytes 01 00 01.
std::string HexToBytes(std::string hex) {
  if (hex.size() % 2) hex = "0" + hex;
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// With -A the tool writes one unbroken line, so no line breaks end up inside the XML elements.
std::string ToolBase64(const std::string& bytes) {
  return RunOpenssl({"base64", "-A"}, bytes).out;
}

// Failures are reported with EXPECT and ADD_FAILURE because ASSERT macros need a void function. On
// unexpected tool output the key comes back with an empty xml. The bit count in the file name
// keeps the two keys of one folder apart.
TestKey MakeKey(const engine::testing::TempDir& dir, int bits) {
  TestKey key;
  key.bits = bits;
  key.pemFile = (dir / ("key" + std::to_string(bits) + ".pem")).string();
  ToolRun made = RunOpenssl({"genpkey", "-algorithm", "RSA", "-pkeyopt",
                             "rsa_keygen_bits:" + std::to_string(bits), "-out", key.pemFile});
  EXPECT_EQ(made.exitCode, 0) << "openssl (scripts/bootstrap installs it): " << made.err;
  // "Modulus=HEX" and "Exponent: 65537 (0x10001)".
  std::string modulus = RunOpenssl({"rsa", "-in", key.pemFile, "-noout", "-modulus"}).out;
  std::string text = RunOpenssl({"pkey", "-in", key.pemFile, "-noout", "-text_pub"}).out;
  std::size_t eq = modulus.find('=');
  // If "Exponent:" is missing, the inner find gives npos and the outer search from there gives
  // npos too, so one check covers both.
  std::size_t open = text.find("(0x", text.find("Exponent:"));
  if (eq == std::string::npos || open == std::string::npos) {
    ADD_FAILURE() << "unexpected openssl output: " << modulus << text;
    return key;
  }
  // The 3 skips "(0x": for "(0x10001)" with open at 0, the bracket closes at 8 and 8 - 0 - 3 = 5
  // digits are taken.
  std::string exponentHex = text.substr(open + 3, text.find(')', open) - open - 3);
  modulus = modulus.substr(eq + 1, modulus.find('\n') - eq - 1);
  key.xml = "<RSAKeyValue><Modulus>" + ToolBase64(HexToBytes(modulus)) + "</Modulus><Exponent>" +
            ToolBase64(HexToBytes(exponentHex)) + "</Exponent></RSAKeyValue>";
  return key;
}

// The tool's decryption of our Base64 ciphertext with the private key and the given OAEP
// digest.
ToolRun ToolDecrypt(const TestKey& key, const std::string& base64, const char* digest = "sha1") {
  // pkeyutl reads the raw ciphertext from its input, so the Base64 is taken off first.
  ToolRun raw = RunOpenssl({"base64", "-d", "-A"}, base64);
  EXPECT_EQ(raw.exitCode, 0) << raw.err;
  return RunOpenssl({"pkeyutl", "-decrypt", "-inkey", key.pemFile, "-pkeyopt",
                     "rsa_padding_mode:oaep", "-pkeyopt", std::string("rsa_oaep_md:") + digest},
                    raw.out);
}

// The folder must outlive the tests, because ToolDecrypt passes the path of a PEM file in it to
// the tool. The keys are shared, so tests must leave them unchanged.
class RsaCipher : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<engine::testing::TempDir>();
    key512_ = MakeKey(*dir_, 512);
    key2048_ = MakeKey(*dir_, 2048);
  }
  static void TearDownTestSuite() { dir_.reset(); }

  static std::unique_ptr<engine::testing::TempDir> dir_;
  static TestKey key512_;
  static TestKey key2048_;
};
std::unique_ptr<engine::testing::TempDir> RsaCipher::dir_;
TestKey RsaCipher::key512_;
TestKey RsaCipher::key2048_;

// The expected lengths follow from the key size: 512 bits are 64 bytes, or 22 groups of three with
// padding, giving 88 characters; 2048 bits are 256 bytes, 86 groups and 344 characters.
TEST_F(RsaCipher, TheOpensslToolDecryptsOursWithOaepSha1AndEveryCallDiffers) {
  struct Case {
    const TestKey* key;
    std::size_t base64Length;
  };
  for (const Case& c : {Case{&key512_, 88}, Case{&key2048_, 344}}) {
    SCOPED_TRACE(c.key->bits);
    const std::string longest(RSA::MaxMessageBytes(c.key->bits / 8), 'k');
    // The middle message is 13 bytes of UTF-8 (8 + 1 + 4), which shows that text outside ASCII
    // comes back byte for byte.
    for (const std::string& message :
         {std::string(kHandshakeMessage), std::string("ключ 🎯"), longest}) {
      SCOPED_TRACE(message);
      CryptoResult<std::string> first = RSA::Encrypt(message, c.key->xml);
      CryptoResult<std::string> second = RSA::Encrypt(message, c.key->xml);
      ASSERT_TRUE(first.ok() && second.ok()) << first.Message() << second.Message();
      EXPECT_EQ(first.value.size(), c.base64Length);
      EXPECT_NE(first.value, second.value) << "OAEP draws a fresh seed each time";
      for (const std::string& cipherText : {first.value, second.value}) {
        ToolRun plain = ToolDecrypt(*c.key, cipherText);
        EXPECT_EQ(plain.exitCode, 0) << plain.err;
        EXPECT_EQ(plain.out, message);
      }
      // Another OAEP digest does not undo it: the padding really is SHA-1's.
      EXPECT_NE(ToolDecrypt(*c.key, first.value, "sha256").exitCode, 0);
    }
  }
}

// The limit is the key length in bytes less two 20-byte SHA-1 digests and 2 more bytes: 64 - 42 =
// 22 and 256 - 42 = 214.
TEST_F(RsaCipher, AMessageLongerThanTheKeyCarriesIsRefused) {
  EXPECT_EQ(RSA::MaxMessageBytes(64), 22u);
  EXPECT_EQ(RSA::MaxMessageBytes(256), 214u);
  struct Case {
    const TestKey* key;
    std::string message;
    bool ok;
  };
  std::string e11, e12;
  for (int i = 0; i < 11; ++i) e11 += "é";  // 22 bytes
  e12 = e11 + "é";                          // 24 bytes: the limit counts bytes, not letters
  // Each key is tried exactly at its limit and just past it.
  const Case cases[] = {
      {&key512_, std::string(22, 'a'), true},
      {&key512_, std::string(23, 'a'), false},
      {&key512_, e11, true},
      {&key512_, e12, false},
      {&key2048_, std::string(214, 'a'), true},
      {&key2048_, std::string(215, 'a'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key->bits) + " bits, " + std::to_string(c.message.size()));
    CryptoResult<std::string> result = RSA::Encrypt(c.message, c.key->xml);
    EXPECT_EQ(result.ok(), c.ok) << result.Message();
    if (!c.ok) {
      EXPECT_EQ(result.error, CryptoError::kTooLong);
    }
  }
}

TEST_F(RsaCipher, AKeyThatIsMissingOrUnusableIsRefused) {
  const std::string valid = key512_.xml;
  std::string privateParts = valid;
  // The rest of the XML is a usable key, so the refusal comes from the private element alone.
  privateParts.insert(privateParts.find("</RSAKeyValue>"), "<D>AQAB</D>");
  const std::string pem = RunOpenssl({"pkey", "-in", key512_.pemFile, "-pubout"}).out;
  const char* tooShort =  // a 256-bit modulus: OAEP with SHA-1 needs more than 42 bytes
      "<RSAKeyValue><Modulus>wAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAE=</Modulus>"
      "<Exponent>AQAB</Exponent></RSAKeyValue>";
  const std::string keys[] = {"", "not a key", pem, privateParts, tooShort};
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    CryptoResult<std::string> result = RSA::Encrypt(kHandshakeMessage, key);
    EXPECT_EQ(result.error, CryptoError::kBadKey) << result.Message();
    EXPECT_TRUE(result.value.empty());
  }
}

// Encrypt is handed no settings here; it uses the Settings object alive at the time of the call,
// so the order of construction matters.
TEST_F(RsaCipher, WithoutAKeyArgumentTheSettingHoldsTheKey) {
  EXPECT_EQ(RSA::Encrypt(kHandshakeMessage).error, CryptoError::kBadKey) << "no settings";
  engine::testing::TempDir dir;
  engine::testing::WriteText(dir / "defaults.json", R"({"backendRsaPublicKey": ""})");
  {
    // The inner block ends this object's life before the next Settings is built.
    engine::Settings unset(dir / "defaults.json", {}, {});
    EXPECT_EQ(RSA::Encrypt(kHandshakeMessage).error, CryptoError::kBadKey);
  }
  // The last argument overrides the empty value from defaults.json.
  engine::Settings settings(dir / "defaults.json", {}, {{RSA::kPublicKeySetting, key2048_.xml}});
  CryptoResult<std::string> result = RSA::Encrypt(kHandshakeMessage);
  ASSERT_TRUE(result.ok()) << result.Message();
  EXPECT_EQ(ToolDecrypt(key2048_, result.value).out, kHandshakeMessage);
}

}  // namespace
}  // namespace online
