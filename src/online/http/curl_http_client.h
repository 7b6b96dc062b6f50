// CurlHttpClient: HttpClient on libcurl. One worker thread drives every transfer through
// a curl multi handle; each finished transfer is posted to the main thread's job queue,
// where its handler runs. The main thread never blocks on the network.
//
// Limits on every transfer: a connect time-out, a total time-out, a cap on the response
// size (HttpRequest::maxResponseBytes), only http and https (redirects too; a GET follows
// at most a few redirects, a POST none). A status outside 200-299 is a failure whose
// error names the status and, when it is short, the first line of the body.
// Destruction cancels every transfer still running, joins the worker and drops results
// that were posted but not yet handled: no handler runs after the client is gone. The
// client must be destroyed before the job queue it posts to.
// Dependencies: libcurl, engine (JobQueue, Log). Threads: construction, Send and
// destruction on the main thread; the transfers on the client's worker.
#pragma once

#include <memory>
#include <string>

#include "online/http/http_client.h"

namespace engine {
class JobQueue;
}

namespace online {

class CurlHttpClient : public HttpClient {
 public:
  struct Limits {
    long connectTimeoutMs = 10'000;  ///< to reach the server
    long totalTimeoutMs = 30'000;    ///< for the whole transfer
    long maxRedirects = 5;           ///< GET only
  };

  explicit CurlHttpClient(engine::JobQueue& mainThread);
  CurlHttpClient(engine::JobQueue& mainThread, Limits limits);
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;
  ~CurlHttpClient() override;

  void Send(HttpRequest request, HttpResponseHandler onDone) override;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

/// The application/x-www-form-urlencoded text of `fields`: every name and value escaped
/// by libcurl (all but letters, digits and "-._~" as %XX), joined with "=" and "&".
std::string EncodeForm(const FormFields& fields);

/// The error line of a finished transfer with a status outside 200-299: "HTTP 404", and
/// ": " with the body's first line when that is short and printable.
std::string StatusError(long status, const std::string& body);

}  // namespace online
