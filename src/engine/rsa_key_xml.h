// The XML key-value form of an RSA public key, the form of the "backendRsaPublicKey"
// setting:
//   <RSAKeyValue><Modulus>BASE64</Modulus><Exponent>BASE64</Exponent></RSAKeyValue>
// Both numbers are unsigned and big-endian, in standard Base64 (engine/base64_text.h).
// The two elements may come in either order and white space may surround any tag or value
// (a key pasted from a pretty-printed file). Nothing else is taken: no attributes, no
// comments, no other elements, so a private key's parts (P, Q, D, ...) pasted by mistake
// are refused rather than shipped with the build.
// Only the text is read here; online/crypto/rsa_cipher.h turns it into a key.
// Threads: any; nothing here holds state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The Base64 texts of a public key's two numbers, each non-empty.
struct RsaKeyXml {
  std::string modulus;
  std::string exponent;
};

/// The key in `xml`, or nullopt when `xml` is not exactly the form above.
std::optional<RsaKeyXml> ParseRsaKeyXml(std::string_view xml);

}  // namespace engine
