// HttpClient: the game's asynchronous HTTP requests (the account backend's form posts, and
// downloads such as pictures). A request is started on the main thread and its response is
// handed back on the main thread later; the caller never waits for the network.
// CurlHttpClient (curl_http_client.h) is the real one; tests put a scripted one in its place.
// Threads: main thread only (the work itself happens elsewhere).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace online {

/// URL-encoded form fields, in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod {
  Get,   // no body
  Post,  // the form fields as an application/x-www-form-urlencoded body
};

struct HttpRequest {
  /// Responses larger than this are refused: 4 MiB, far above any answer the backend gives
  /// and room for a picture.
  static constexpr std::size_t kDefaultMaxResponseBytes = 4u << 20;

  HttpMethod method = HttpMethod::Get;
  std::string url;  ///< http:// or https:// only
  FormFields form;  ///< Post only
  std::size_t maxResponseBytes = kDefaultMaxResponseBytes;
  /// Extra request headers ("Authorization", "Bearer T"). libcurl drops a custom
  /// Authorization header when a redirect leads to another host.
  std::vector<std::pair<std::string, std::string>> headers = {};
};

struct HttpResponse {
  bool ok = false;   ///< the transfer finished with a 2xx status
  long status = 0;   ///< the HTTP status; 0 when no answer arrived
  std::string body;  ///< the bytes received (also on a non-2xx status)
  /// When !ok: what went wrong, one line safe to log ("HTTP 403: unknown token",
  /// "Connection refused", "Operation timed out after 10000 milliseconds ...").
  std::string error;
};

/// Receives the response of one request, on the main thread.
using HttpResponseHandler = std::function<void(HttpResponse)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  /// Starts `request`. `onDone` runs exactly once on the main thread with the outcome,
  /// unless the client is destroyed first (then it never runs).
  virtual void Send(HttpRequest request, HttpResponseHandler onDone) = 0;
};

}  // namespace online
