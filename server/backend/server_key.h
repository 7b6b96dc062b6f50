// The backend's RSA key pair. The client encrypts each new handshake key with the public
// half (RSA-OAEP with SHA-1 and MGF1-SHA-1, the "backendRsaPublicKey" setting in XML
// key-value form); the backend decrypts it with the private half.
//
// The private key (2048 bits, PEM) lives in the data folder, readable only by its user:
// the folder is made 0700, the key is written to a temporary file of mode 0600 and renamed
// into place, so a crash never leaves a half-written key. An existing key file that group
// or others may read is refused, not silently tightened: it may already have been copied,
// and the operator should decide whether to replace it.
// Dependencies: OpenSSL 3. Threads: a loaded key is read-only; Decrypt is safe from any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace server::backend {

class ServerKey {
 public:
  /// The key in `dataDir` ("backend_rsa_key.pem"), created on first use. Null with `error`
  /// set when the folder cannot be made, the key cannot be written or read, or its file
  /// is readable by others.
  static std::unique_ptr<ServerKey> LoadOrCreate(const std::string& dataDir, std::string& error);
  /// A key kept in memory only (tests).
  static std::unique_ptr<ServerKey> Generate(int bits);

  ~ServerKey();
  ServerKey(const ServerKey&) = delete;
  ServerKey& operator=(const ServerKey&) = delete;

  /// The public key: <RSAKeyValue><Modulus>..</Modulus><Exponent>..</Exponent></RSAKeyValue>.
  std::string PublicKeyXml() const;

  /// The plaintext of a Base64 RSA-OAEP ciphertext, or nullopt when the text is not
  /// Base64 or does not decrypt with this key.
  std::optional<std::string> Decrypt(std::string_view cipherBase64) const;

  static constexpr const char* kFileName = "backend_rsa_key.pem";

 private:
  struct Impl;
  explicit ServerKey(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace server::backend
