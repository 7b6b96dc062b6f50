// A client of the account backend for the tests and the benchmark: libcurl for HTTP (one
// handle per client, so its connection is kept alive) and the game's own ciphers, speaking
// what the game's DBScript speaks.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace server::testing {

struct HttpReply {
  long status = 0;  // 0 when no answer came (curl's error is in `error`)
  std::string body;
  std::string error;
};

/// "a=1&b=2" with every name and value percent-encoded.
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

/// A string of `length` characters from A-Z, 0-9 and a-z, as the game makes its keys.
std::string RandomKey(std::size_t length = 10);

class BackendClient {
 public:
  BackendClient(std::string baseUrl, std::string publicKeyXml);
  ~BackendClient();
  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;

  HttpReply Post(const std::string& endpoint, const std::string& body);
  HttpReply Get(const std::string& endpoint);

  /// A handshake with a fresh key; the status, with `key` and `token` taken over on 200.
  long HandShake();
  /// A sealed request with `data` under the current key and token. On 200 the answer's
  /// "data" goes to `answer` (when given) and its "token" becomes the token. A 200 whose
  /// body does not open gives -1.
  long Call(const std::string& endpoint, const nlohmann::json& data,
            nlohmann::json* answer = nullptr);

  std::string key;
  std::string token;
  HttpReply last;  // the last reply as it came

 private:
  HttpReply Perform(const std::string& endpoint, const std::string* body);
  std::string baseUrl_;
  std::string publicKeyXml_;
  void* curl_;
};

}  // namespace server::testing

namespace server::testing {

/// What a raw TCP exchange got back.
struct RawReply {
  std::string bytes;    // everything the server sent
  bool closed = false;  // the server closed the connection within the wait
};

/// Connects to 127.0.0.1:`port`, sends `bytes` as they are and reads until the server
/// closes or `wait` has passed.
RawReply RawExchange(unsigned short port, const std::string& bytes, std::chrono::milliseconds wait);

}  // namespace server::testing
