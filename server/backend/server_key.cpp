/*
 * Keeps one RSA private key in a PEM file and decrypts with it. LoadOrCreate makes the data
 * folder, then either generates a key and writes it out, or checks the existing file's mode before
 * reading and parsing it. Both paths end in a ServerKey whose key the other methods only read.
 * File and key errors come back as text in error, while OpenSSL failures inside the helpers show
 * up as empty strings or null pointers that the callers test.
 */
#include "server/backend/server_key.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "online/crypto/base64.h"
#include "online/crypto/openssl_ptr.h"

namespace server::backend {
namespace {

using online::openssl::BigNum;
using online::openssl::Key;
using online::openssl::KeyContext;
using Bio = online::openssl::Ptr<BIO, BIO_free_all>;

// Reads errno, so call it straight after the failed system call, before another call can change
// the value.
std::string Errno(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

std::string ToPem(EVP_PKEY* key) {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
    return {};
  // The pointer leads into the BIO's own memory, so the text is copied into a string before the
  // BIO is freed on return.
  char* data = nullptr;
  long size = BIO_get_mem_data(bio.get(), &data);
  return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

// Null when the text holds no readable private key. The key may be of another type than RSA, which
// LoadOrCreate checks.
Key FromPem(const std::string& pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) return nullptr;
  return Key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

std::string NumberBase64(const EVP_PKEY* key, const char* name) {
  BIGNUM* raw = nullptr;
  // OpenSSL allocates the number because raw is null on entry; BigNum then owns and frees it.
  if (EVP_PKEY_get_bn_param(key, name, &raw) != 1) return {};
  BigNum number(raw);
  // The bytes are big-endian without leading zeros: an exponent of 65537 is 01 00 01, which
  // encodes as "AQAB".
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(BN_num_bytes(number.get())));
  BN_bn2bin(number.get(), bytes.data());
  return online::base64::Encode(bytes);
}

// Writes `text` to `path` through a temporary file of mode 0600 in the same folder.
bool WritePrivateFile(const std::string& path, const std::string& text, std::string& error) {
  const std::string temp = path + ".tmp";
  ::unlink(temp.c_str());
  // The mode applies only when open creates the file. Removing a leftover and asking for O_EXCL
  // makes sure that it is created here and does not keep older permissions.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Errno("cannot create", temp);
    return false;
  }
  // A short write counts as a failure. The fsync must come before the rename, or a crash could
  // leave the final name on a file whose data never reached the disk.
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
            ::fsync(fd) == 0;
  if (!ok) error = Errno("cannot write", temp);
  ::close(fd);
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    error = Errno("cannot rename the key into", path);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Errno("cannot read", path);
    return false;
  }
  char chunk[4096];
  ssize_t n;
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(n));
  ::close(fd);
  if (n < 0) error = Errno("cannot read", path);
  // Zero is the end of the file and a negative count is an error. An empty file therefore reads
  // successfully and is refused later, when its text does not parse as a key.
  return n == 0;
}

std::string OctalMode(mode_t mode) {
  char text[8];
  // The mask drops the file type bits, so 0100644 prints as "644".
  std::snprintf(text, sizeof text, "%03o", static_cast<unsigned>(mode & 0777));
  return text;
}

}  // namespace

struct ServerKey::Impl {
  Key key;
};

ServerKey::ServerKey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
ServerKey::~ServerKey() = default;

std::unique_ptr<ServerKey> ServerKey::Generate(int bits) {
  auto impl = std::make_unique<Impl>();
  impl->key = Key(EVP_RSA_gen(static_cast<unsigned>(bits)));
  if (!impl->key) return nullptr;
  // The constructor is private, so make_unique cannot be used.
  return std::unique_ptr<ServerKey>(new ServerKey(std::move(impl)));
}

std::unique_ptr<ServerKey> ServerKey::LoadOrCreate(const std::string& dataDir, std::string& error) {
  // The folders above the data folder are ordinary ones; the data folder itself is 0700.
  std::error_code ignored;
  std::filesystem::path parent = std::filesystem::path(dataDir).parent_path();
  // A failure is ignored because mkdir below then fails as well and reports it. A plain relative
  // name such as "data" has no parent to make.
  if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
  if (::mkdir(dataDir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = Errno("cannot create the data folder", dataDir);
    return nullptr;
  }
  const std::string path = dataDir + "/" + kFileName;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // Only a missing file leads to a new key. Any other failure stops, since a key that is merely
    // out of reach must not be replaced.
    if (errno != ENOENT) {
      error = Errno("cannot read", path);
      return nullptr;
    }
    // First start: a new 2048-bit key.
    std::unique_ptr<ServerKey> made = Generate(2048);
    const std::string pem = made ? ToPem(made->impl_->key.get()) : std::string();
    if (pem.empty()) {
      error = "cannot generate the RSA key";
      return nullptr;
    }
    // The new key is returned only once it is stored; otherwise the next start would make a
    // different pair and the public key already given out would stop working.
    if (!WritePrivateFile(path, pem, error)) return nullptr;
    return made;
  }
  // Any group or other permission bit counts: 0640 & 077 leaves 040 and is refused, 0600 leaves 0.
  if ((info.st_mode & 077) != 0) {
    error = "the private key " + path + " may be read by other users (mode " +
            OctalMode(info.st_mode) + "); run chmod 600 on it, or remove it to make a new key";
    return nullptr;
  }
  std::string pem;
  if (!ReadFile(path, pem, error)) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->key = FromPem(pem);
  if (!impl->key || EVP_PKEY_is_a(impl->key.get(), "RSA") != 1) {
    error = "the file " + path + " does not hold an RSA private key";
    return nullptr;
  }
  return std::unique_ptr<ServerKey>(new ServerKey(std::move(impl)));
}

std::string ServerKey::PublicKeyXml() const {
  return "<RSAKeyValue><Modulus>" + NumberBase64(impl_->key.get(), OSSL_PKEY_PARAM_RSA_N) +
         "</Modulus><Exponent>" + NumberBase64(impl_->key.get(), OSSL_PKEY_PARAM_RSA_E) +
         "</Exponent></RSAKeyValue>";
}

std::optional<std::string> ServerKey::Decrypt(std::string_view cipherBase64) const {
  std::optional<online::Bytes> cipher = online::base64::Decode(cipherBase64);
  if (!cipher || cipher->empty()) return std::nullopt;
  // Each call makes its own context, so concurrent calls share only the key.
  KeyContext ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, impl_->key.get(), nullptr));
  if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) != 1 ||
      EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha1()) != 1 ||
      EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha1()) != 1)
    return std::nullopt;
  std::size_t length = 0;
  // The call without an output buffer only asks for the largest possible size, 256 bytes for a
  // 2048-bit key. The second call sets length to the real size, say 32, and the resize cuts off
  // the rest.
  if (EVP_PKEY_decrypt(ctx.get(), nullptr, &length, cipher->data(), cipher->size()) != 1)
    return std::nullopt;
  std::string plain(length, '\0');
  if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                       cipher->data(), cipher->size()) != 1)
    return std::nullopt;
  plain.resize(length);
  return plain;
}

}  // namespace server::backend
