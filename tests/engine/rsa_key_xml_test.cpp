/*
 * Checks ParseRsaKeyXml from both sides: a table of texts that must give the same modulus and
 * exponent, and a table that must give no value at all. The numbers are compared as the base64
 * text between the tags, not as decoded bytes.
 */
#include "engine/rsa_key_xml.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RsaKeyXml, ReadsBothNumbersInEitherOrderWithWhiteSpaceAroundTags) {
  struct Case {
    const char* name;
    const char* xml;
  };
  // White space is trimmed inside the Modulus element too: the third text has line breaks and
  // spaces around qg== and must still return just those four characters.
  const Case cases[] = {
      {"compact", "<RSAKeyValue><Modulus>qg==</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>"},
      {"swapped", "<RSAKeyValue><Exponent>AQAB</Exponent><Modulus>qg==</Modulus></RSAKeyValue>"},
      {"pretty-printed",
       "\n<RSAKeyValue>\n  <Modulus>\n    qg==\n  </Modulus>\n  <Exponent>AQAB</Exponent>\n"
       "</RSAKeyValue>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<RsaKeyXml> key = ParseRsaKeyXml(c.xml);
    // Has to end the test on failure, because the next lines dereference the optional.
    ASSERT_TRUE(key);
    EXPECT_EQ(key->modulus, "qg==");
    EXPECT_EQ(key->exponent, "AQAB");
  }
}

TEST(RsaKeyXml, AnythingElseIsRefused) {
  // The value qg= has three characters where base64 comes in groups of four, and q g== shows that
  // white space is dropped only at the ends.
  const char* refused[] = {
      "",
      "-----BEGIN PUBLIC KEY-----\nMFwwDQYJKoZIhvcNAQEBBQADSwAwSAJBAKo=\n-----END PUBLIC KEY-----",
      "<RSAKeyValue><Modulus>qg==</Modulus></RSAKeyValue>",
      "<RSAKeyValue><Exponent>AQAB</Exponent></RSAKeyValue>",
      "<RSAKeyValue><Modulus></Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",
      "<RSAKeyValue><Modulus>qg=</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",
      "<RSAKeyValue><Modulus>q g==</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",
      "<RSAKeyValue><Modulus>qg==</Modulus><Exponent>AQAB</Exponent>",
      "<RSAKeyValue><Modulus>qg==</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>trailing",
      "<RSAKeyValue><Modulus>qg==</Exponent><Exponent>AQAB</Modulus></RSAKeyValue>",
      ("<RSAKeyValue><Modulus>qg==</Modulus><Modulus>qg==</Modulus><Exponent>AQAB</Exponent>"
       "</RSAKeyValue>"),
      "<RSAKeyValue><Modulus a=\"1\">qg==</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",
      // A private key's parts pasted in place of the public key.
      "<RSAKeyValue><Modulus>qg==</Modulus><Exponent>AQAB</Exponent><D>AQAB</D></RSAKeyValue>",
  };
  for (const char* xml : refused) EXPECT_FALSE(ParseRsaKeyXml(xml)) << xml;
}

}  // namespace
}  // namespace engine
