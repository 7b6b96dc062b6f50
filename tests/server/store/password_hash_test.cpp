#include "server/store/password_hash.h"

#include <gtest/gtest.h>

namespace server::store {
namespace {

constexpr PasswordHashCost kCheap{4, 8, 1};

TEST(PasswordHashTest, OnlyTheSamePasswordMatches) {
  std::string hash = HashPassword("Zq7pW2xK9m", kCheap);
  ASSERT_FALSE(hash.empty());
  EXPECT_TRUE(VerifyPassword("Zq7pW2xK9m", hash));
  for (const char* other : {"", "Zq7pW2xK9", "Zq7pW2xK9mm", "zq7pW2xK9m", "Zq7pW2xK9m\n"})
    EXPECT_FALSE(VerifyPassword(other, hash)) << other;
  // A second hash of the same password has its own salt.
  EXPECT_NE(HashPassword("Zq7pW2xK9m", kCheap), hash);
}

TEST(PasswordHashTest, TheDefaultCostIsWrittenIntoTheHash) {
  std::string hash = HashPassword("pw", PasswordHashCost{});
  EXPECT_EQ(hash.rfind("scrypt$14$8$1$", 0), 0u) << hash;
  EXPECT_TRUE(VerifyPassword("pw", hash));
}

// The RFC 7914 test vector (P "password", S "NaCl", N 1024, r 8, p 16): the first 32 bytes
// of its 64-byte output. Proves the text format drives a real scrypt.
TEST(PasswordHashTest, MatchesThePublishedScryptVector) {
  const std::string stored =
      "scrypt$10$8$16$4e61436c$"
      "fdbabe1c9d3472007856e7190d01e9fe7c6ad7cbc8237830e77376634b373162";
  EXPECT_TRUE(VerifyPassword("password", stored));
  EXPECT_FALSE(VerifyPassword("passwore", stored));
}

TEST(PasswordHashTest, MalformedOrOutOfRangeStoredHashesNeverMatch) {
  std::string good = HashPassword("pw", kCheap);
  std::string key = good.substr(good.rfind('$') + 1);
  const std::string cases[] = {
      "",
      "pw",  // a password kept in the clear
      "scrypt",
      "scrypt$4$8$1$00",                   // fields missing
      "pbkdf2$4$8$1$00$" + key,            // another scheme
      "scrypt$4$8$1$zz$" + key,            // salt not hex
      "scrypt$4$8$1$0$" + key,             // odd hex
      "scrypt$4$8$1$00$" + key.substr(2),  // key too short
      "scrypt$40$8$1$00$" + key,           // a cost that would take ages
      "scrypt$0$8$1$00$" + key,
      "scrypt$4$0$1$00$" + key,
      "scrypt$4$8$99$00$" + key,
      "scrypt$-4$8$1$00$" + key,
      "scrypt$4x$8$1$00$" + key,
      good + "$",
  };
  for (const std::string& stored : cases) EXPECT_FALSE(VerifyPassword("pw", stored)) << stored;
}

}  // namespace
}  // namespace server::store
