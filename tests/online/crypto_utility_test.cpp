#include "online/crypto/crypto_utility.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "online/crypto/aes_cipher.h"
#include "online/crypto/base64.h"
#include "online/openssl_tool.h"
#include "online/crypto/utf8_text.h"

namespace online {
namespace {

using CoreUtils::Utilities::CryptoUtility;
using testing::RunOpenssl;
using testing::ToolRun;

// Ten characters from the handshake key's alphabet, and a room-key-like password with the
// characters that Base64 and shells treat specially.
constexpr const char* kHandshakeKey = "Xy7Qp2LmZ9";
constexpr const char* kRoomKey = "r00m/Key+=$'\"!";

std::string LongBroadcast() {
  std::string text = R"({"command":"OnStrike","data":[)";
  for (int i = 0; i < 120; ++i) {
    if (i) text += ',';
    text += R"({"position":{"x":-1.2345678,"y":0.0,"z":9.87654},"isPotted":false})";
  }
  return text + "]}";
}

struct Sample {
  const char* name;
  std::string text;
};

// Texts around the block size (a whole block gains a whole block of padding), non-ASCII
// text, and one long enough that a line-wrapping Base64 encoder would break it.
const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = {
      {"handshake JSON", R"({"key":"Xy7Qp2LmZ9"})"}, {"one byte", "x"},
      {"one whole block", "0123456789abcdef"},       {"non-ASCII", "Gagné ♛ «Königin» 日本語 🎯 ½"},
      {"long broadcast", LongBroadcast()},
  };
  return samples;
}

ToolRun OpensslEnc(const std::string& input, const std::string& password, bool decrypt) {
  std::vector<std::string> args = {"enc",   "-aes-256-cbc",    "-md", "md5", "-nosalt", "-a", "-A",
                                   "-pass", "pass:" + password};
  if (decrypt) args.push_back("-d");
  return RunOpenssl(args, input);
}

std::string Hex(const Bytes& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (std::uint8_t b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

TEST(CryptoUtility, OpensslToolDecryptsOursAndWeDecryptItsOwn) {
  struct Password {
    std::string ours;   // as the game holds it (UTF-8)
    std::string tools;  // the same password bytes for the tool
  };
  // A password outside ASCII is one byte per UTF-16 unit: é is U+00E9, € is U+20AC.
  const Password passwords[] = {
      {kHandshakeKey, kHandshakeKey}, {kRoomKey, kRoomKey}, {"clé€", "cl\xE9\xAC"}};
  for (const auto& [password, toolPassword] : passwords) {
    for (const Sample& s : Samples()) {
      SCOPED_TRACE(std::string(s.name) + " / " + password);
      CryptoResult<std::string> ours = AESTest::Encrypt(s.text, password);
      ASSERT_TRUE(ours.ok()) << ours.Message();
      EXPECT_EQ(ours.value.find('\n'), std::string::npos);

      ToolRun decrypted = OpensslEnc(ours.value, toolPassword, /*decrypt=*/true);
      ASSERT_EQ(decrypted.exitCode, 0)
          << "openssl (scripts/bootstrap installs it): " << decrypted.err;
      EXPECT_EQ(decrypted.out, s.text);

      ToolRun theirs = OpensslEnc(s.text, toolPassword, /*decrypt=*/false);
      ASSERT_EQ(theirs.exitCode, 0) << theirs.err;
      CryptoResult<std::string> back = AESTest::Decrypt(theirs.out, password);
      ASSERT_TRUE(back.ok()) << back.Message();
      EXPECT_EQ(back.value, s.text);
      // No salt and a derived IV: the cipher is a function of text and password.
      EXPECT_EQ(ours.value, theirs.out);
      EXPECT_EQ(AESTest::Encrypt(s.text, password).value, ours.value);
    }
  }
  EXPECT_NE(AESTest::Encrypt("same text", kHandshakeKey).value,
            AESTest::Encrypt("same text", "Xy7Qp2LmZ8").value);
}

TEST(CryptoUtility, KeyAndIvAreOpensslsDerivationOfThePasswordBytes) {
  struct Case {
    const char* password;     // as the game holds it (UTF-8)
    std::string opensslPass;  // the same password bytes for the tool
    std::string salt;         // hex; empty for none
  };
  const Case cases[] = {
      {"Xy7Qp2LmZ9", "Xy7Qp2LmZ9", ""},
      {"a", "a", ""},
      {"a much longer pass phrase than one MD5 block",
       "a much longer pass phrase than one MD5 block", ""},
      // One byte per UTF-16 unit, its low 8 bits: é is U+00E9, € is U+20AC.
      {"é€", "\xE9\xAC", ""},
      {"Xy7Qp2LmZ9", "Xy7Qp2LmZ9", "0102030405060708"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    std::vector<std::string> args = {"enc",   "-aes-256-cbc",         "-md", "md5", "-P",
                                     "-pass", "pass:" + c.opensslPass};
    Bytes salt;
    if (c.salt.empty()) {
      args.push_back("-nosalt");
    } else {
      args.insert(args.end(), {"-S", c.salt});
      for (std::size_t i = 0; i < c.salt.size(); i += 2)
        salt.push_back(static_cast<std::uint8_t>(std::stoi(c.salt.substr(i, 2), nullptr, 16)));
    }
    ToolRun tool = RunOpenssl(args);
    ASSERT_EQ(tool.exitCode, 0) << tool.err;

    Bytes key, iv;
    ASSERT_TRUE(CryptoUtility::DeriveKeyAndIV(CryptoUtility::RawBytesFromString(c.password), salt,
                                              1, key, iv));
    EXPECT_NE(tool.out.find("key=" + Hex(key) + "\n"), std::string::npos) << tool.out;
    EXPECT_NE(tool.out.find("iv =" + Hex(iv) + "\n"), std::string::npos) << tool.out;
  }
}

TEST(CryptoUtility, PasswordBytesAreTheLowByteOfEachUtf16Unit) {
  struct Case {
    const char* text;
    Bytes bytes;
  };
  const Case cases[] = {
      {"Ab9", {'A', 'b', '9'}},     {"é", {0xE9}}, {"€", {0xAC}},
      {"🎯", {0x3C, 0xAF}},           // U+1F3AF is the pair D83C DFAF
      {"a\xFFz", {'a', 0xFD, 'z'}},  // a byte that is not UTF-8 reads as U+FFFD
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CryptoUtility::RawBytesFromString(c.text), c.bytes) << c.text;
  }
}

TEST(CryptoUtility, DecryptionDropsALeadingByteOrderMarkAndRepairsBytesThatAreNotUtf8) {
  struct Case {
    const char* name;
    std::string sent;      // what the peer encrypted
    std::string received;  // what Decrypt gives
  };
  const Case cases[] = {
      {"leading mark", "\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}"},
      {"only the first mark", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
      {"mark inside the text", "x\xEF\xBB\xBFy", "x\xEF\xBB\xBFy"},
      {"cut character", "{\"a\":\"\xC3\"}", "{\"a\":\"\xEF\xBF\xBD\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolRun theirs = OpensslEnc(c.sent, kHandshakeKey, /*decrypt=*/false);
    ASSERT_EQ(theirs.exitCode, 0) << theirs.err;
    CryptoResult<std::string> text = AESTest::Decrypt(theirs.out, kHandshakeKey);
    ASSERT_TRUE(text.ok()) << text.Message();
    EXPECT_EQ(text.value, c.received);
  }
  // What we send is UTF-8 too: the peer reads the same replacement character.
  CryptoResult<std::string> sent = AESTest::Encrypt("a\xC3", kHandshakeKey);
  ToolRun read = OpensslEnc(sent.value, kHandshakeKey, /*decrypt=*/true);
  EXPECT_EQ(read.out, "a\xEF\xBF\xBD");
}

TEST(CryptoUtility, EmptyArgumentsAreArgumentErrorsThatNameThem) {
  const Bytes key(32, 7), iv(16, 9), block(16, 1);
  struct Case {
    const char* name;
    CryptoResult<std::string> result;
    const char* argument;
  };
  const auto bytes = [](CryptoResult<Bytes> r) { return CryptoResult<std::string>::From(r); };
  const Case cases[] = {
      {"encrypt empty text", CryptoUtility::Encrypt("", kHandshakeKey), "plainText"},
      {"encrypt with empty password", CryptoUtility::Encrypt("x", ""), "passphrase"},
      {"decrypt empty text", CryptoUtility::Decrypt("", kHandshakeKey), "cipherText"},
      {"decrypt with empty password", CryptoUtility::Decrypt("AAAA", ""), "passphrase"},
      {"bytes: empty text", bytes(CryptoUtility::EncryptStringToBytes("", key, iv)), "plainText"},
      {"bytes: empty key", bytes(CryptoUtility::EncryptStringToBytes("x", {}, iv)), "Key"},
      {"bytes: AES-128 key", bytes(CryptoUtility::EncryptStringToBytes("x", Bytes(16), iv)), "Key"},
      {"bytes: empty IV", bytes(CryptoUtility::EncryptStringToBytes("x", key, {})), "IV"},
      {"bytes: empty ciphertext", CryptoUtility::DecryptStringFromBytes({}, key, iv), "cipherText"},
      {"bytes: decrypt, empty key", CryptoUtility::DecryptStringFromBytes(block, {}, iv), "Key"},
      {"bytes: decrypt, short IV", CryptoUtility::DecryptStringFromBytes(block, key, Bytes(8)),
       "IV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result.error, CryptoError::kArgument);
    EXPECT_EQ(c.result.detail, c.argument);
    EXPECT_EQ(c.result.Message(), std::string("argument error: ") + c.argument);
  }
}

TEST(CryptoUtility, BadCiphertextsFailWithTheirReason) {
  const std::string text = R"({"token":"abc","userId":12345})";  // two blocks
  const std::string good = AESTest::Encrypt(text, kHandshakeKey).value;
  const Bytes bytes = *base64::Decode(good);
  ASSERT_EQ(bytes.size(), 32u);
  Bytes lastByteChanged = bytes;
  lastByteChanged.back() ^= 0x55;
  std::string dashed = good;
  dashed[8] = '-';  // OpenSSL's stream decoder would end the text here without an error

  struct Case {
    const char* name;
    std::string input;
    std::string password;
    CryptoError error;
  };
  const Case cases[] = {
      {"not Base64", "this is not Base64!!", kHandshakeKey, CryptoError::kBadBase64},
      {"a dash inside", dashed, kHandshakeKey, CryptoError::kBadBase64},
      {"a line break inside", good.substr(0, 20) + "\n" + good.substr(20), kHandshakeKey,
       CryptoError::kBadBase64},
      {"padding missing", good.substr(0, good.size() - 1), kHandshakeKey, CryptoError::kBadBase64},
      {"cut inside a block", base64::Encode(Bytes(bytes.begin(), bytes.end() - 5)), kHandshakeKey,
       CryptoError::kBadLength},
      {"one block short", base64::Encode(Bytes(bytes.begin(), bytes.begin() + 16)), kHandshakeKey,
       CryptoError::kBadPadding},
      {"last byte changed", base64::Encode(lastByteChanged), kHandshakeKey,
       CryptoError::kBadPadding},
      {"wrong password", good, "Xy7Qp2LmZ8", CryptoError::kBadPadding},
      {"room key for a handshake key", good, kRoomKey, CryptoError::kBadPadding},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CryptoResult<std::string> result = AESTest::Decrypt(c.input, c.password);
    EXPECT_EQ(result.error, c.error) << result.Message();
    EXPECT_TRUE(result.value.empty());
    EXPECT_FALSE(result.detail.empty());
  }
}

// Random damage to a real ciphertext, random bytes and random passwords: never a crash,
// and whatever decrypts is well-formed UTF-8 that is not the original (or, for an
// untouched ciphertext under its own password, exactly the original).
TEST(CryptoUtility, DamagedInputNeverCrashesAndNeverYieldsIllFormedText) {
  const std::string text = Samples()[3].text;
  const std::string good = AESTest::Encrypt(text, kHandshakeKey).value;
  std::mt19937 random(16);
  int decrypted = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string input = good;
    std::string password = kHandshakeKey;
    switch (i % 3) {
      case 0:  // a few characters changed
        for (int n = 0; n < 1 + i % 4; ++n)
          input[random() % input.size()] = "AZaz09+/=-"[random() % 10];
        break;
      case 1:  // random bytes of a random length
        input.resize(random() % 64);
        for (char& ch : input) ch = static_cast<char>(random());
        break;
      default:  // another password
        password[random() % password.size()] = static_cast<char>('A' + random() % 26);
        break;
    }
    CryptoResult<std::string> result = AESTest::Decrypt(input, password);
    if (!result.ok()) continue;
    ++decrypted;
    EXPECT_EQ(utf8::Sanitize(result.value), result.value);
    if (input != good || password != kHandshakeKey) {
      EXPECT_NE(result.value, text);
    }
  }
  // Damage to the first blocks survives the padding check: some of the decodings ran.
  EXPECT_GT(decrypted, 0);
}

}  // namespace
}  // namespace online
