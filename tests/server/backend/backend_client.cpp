/*
 * Carries out the game's side of the sealed account protocol over HTTP, and apart from that a bare
 * TCP exchange. HandShake has to succeed before Call, because it supplies the AES key and the
 * first token; from then on each successful Call replaces the token the next one sends. Both go
 * through Post and so through Perform, which reuses one curl handle and keeps the reply in last.
 * Since key, token, last and the handle are shared without a lock, calls on one client must follow
 * one another.
 */
#include "server/backend/backend_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <random>

#include "online/crypto/aes_cipher.h"
#include "online/crypto/rsa_cipher.h"

namespace server::testing {
namespace {

// Curl may deliver a body in several pieces, so each is appended. Returning a count other than the
// one received would make curl abort the transfer.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// Curl allocates the escaped text, so it is copied and then released with curl_free. A failed
// escape gives an empty string.
std::string Escape(const std::string& text) {
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  std::string out = escaped ? escaped : "";
  curl_free(escaped);
  return out;
}

}  // namespace

// Escaping keeps a value from breaking the form: "a+b" under the name data becomes "data=a%2Bb",
// where a bare plus would be read back as a space.
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    out += Escape(name) + "=" + Escape(value);
  }
  return out;
}

std::string RandomKey(std::size_t length) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937 random{std::random_device{}()};
  // Both bounds are included, so 0 to 61 covers the 62 characters and never reaches the literal's
  // closing null.
  std::uniform_int_distribution<int> pick(0, 61);
  std::string key;
  for (std::size_t i = 0; i < length; ++i) key += kAlphabet[pick(random)];
  return key;
}

BackendClient::BackendClient(std::string baseUrl, std::string publicKeyXml)
    : baseUrl_(std::move(baseUrl)), publicKeyXml_(std::move(publicKeyXml)) {
  // Curl's global setup has to come before the first handle and run once per process, even when
  // clients are created on several threads.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  curl_ = curl_easy_init();
}

BackendClient::~BackendClient() {
  curl_easy_cleanup(static_cast<CURL*>(curl_));
}

// Options stay on the handle between requests, so the method and the reply's address are set anew
// each time. Curl does not copy the POST body, which must therefore outlive curl_easy_perform.
HttpReply BackendClient::Perform(const std::string& endpoint, const std::string* body) {
  CURL* curl = static_cast<CURL*>(curl_);
  HttpReply reply;
  const std::string url = baseUrl_ + endpoint;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_TCP_NODELAY, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  if (body) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  CURLcode code = curl_easy_perform(curl);
  // An HTTP refusal such as 401 still counts as CURLE_OK, so its status and body are kept. Only a
  // failed transfer leaves the status at 0.
  if (code != CURLE_OK) {
    reply.error = curl_easy_strerror(code);
  } else {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  }
  last = reply;
  return reply;
}

HttpReply BackendClient::Post(const std::string& endpoint, const std::string& body) {
  return Perform(endpoint, &body);
}

HttpReply BackendClient::Get(const std::string& endpoint) {
  return Perform(endpoint, nullptr);
}

// The request is sealed with the RSA public key, the answer with the AES key just sent. The new
// key stays local until the answer has proved valid, so a failed handshake leaves the old key and
// token in place.
long BackendClient::HandShake() {
  std::string newKey = RandomKey();
  auto sealed = online::RSA::Encrypt(nlohmann::json{{"key", newKey}}.dump(), publicKeyXml_);
  if (!sealed.ok()) return -1;
  HttpReply reply = Post("handShake", FormEncode({{"data", sealed.value}}));
  if (reply.status != 200) return reply.status;
  auto text = online::AESTest::Decrypt(reply.body, newKey);
  if (!text.ok()) return -1;
  nlohmann::json answer = nlohmann::json::parse(text.value, nullptr, false);
  if (!answer.is_object() || !answer.contains("token") || !answer["token"].is_string()) return -1;
  key = newKey;
  token = answer["token"].get<std::string>();
  return 200;
}

// A refusal returns before token is touched, so the caller can go on with the old one. The answer
// is likewise written only on success, and becomes null when the message has no "data".
long BackendClient::Call(const std::string& endpoint, const nlohmann::json& data,
                         nlohmann::json* answer) {
  auto sealed = online::AESTest::Encrypt(data.dump(), key);
  if (!sealed.ok()) return -1;
  HttpReply reply = Post(endpoint, FormEncode({{"data", sealed.value}, {"token", token}}));
  if (reply.status != 200) return reply.status;
  auto text = online::AESTest::Decrypt(reply.body, key);
  if (!text.ok()) return -1;
  // With exceptions turned off, malformed JSON gives a discarded value, which fails the object
  // test below and ends as -1.
  nlohmann::json message = nlohmann::json::parse(text.value, nullptr, false);
  if (!message.is_object() || !message.contains("token") || !message["token"].is_string())
    return -1;
  token = message["token"].get<std::string>();
  if (answer) *answer = message.contains("data") ? message["data"] : nlohmann::json();
  return 200;
}

RawReply RawExchange(unsigned short port, const std::string& bytes,
                     std::chrono::milliseconds wait) {
  RawReply reply;
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) ::close(fd);
    return reply;
  }
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
    // closed connection into an error instead of a SIGPIPE that would end the test process.
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the server may close before it has read everything
    sent += static_cast<std::size_t>(n);
  }
  // The deadline is fixed before reading, so a server that trickles bytes cannot stretch the wait:
  // with 500 ms, data arriving at 480 ms leaves 20 ms for the rest.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  char chunk[4096];
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    // Zero means the server closed in order and a negative result an error such as a reset; both
    // are reported as closed.
    if (n <= 0) {
      reply.closed = true;
      break;
    }
    reply.bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return reply;
}

}  // namespace server::testing
