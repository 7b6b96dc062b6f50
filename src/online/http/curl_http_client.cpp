#include "online/http/curl_http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/job_queue.h"
#include "engine/log.h"

namespace online {

namespace {

constexpr const char* kTag = "http";
// Only these schemes, for the request and for every redirect it follows.
constexpr const char* kAllowedProtocols = "http,https";
// A status line longer than this is not quoted in the error.
constexpr std::size_t kMaxQuotedLine = 160;
// How long the worker sleeps in curl_multi_poll when nothing happens; Send and the
// destructor wake it at once.
constexpr int kIdlePollMs = 1000;

// One request on its way: the easy handle and everything it writes into.
struct Transfer {
  CURL* easy = nullptr;
  std::string postBody;  // must live as long as the handle: curl reads it in place
  curl_slist* headers = nullptr;  // the request's extra headers, likewise
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  HttpResponse response;
  HttpResponseHandler onDone;

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->response.body.size() + bytes > transfer->maxBytes) {
    transfer->tooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  transfer->response.body.append(data, bytes);
  return bytes;
}

// Sets up the easy handle of `transfer`; false when curl refused an option.
bool Configure(Transfer& transfer, const HttpRequest& request,
               const CurlHttpClient::Limits& limits) {
  CURL* easy = transfer.easy;
  bool ok = curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                              static_cast<curl_off_t>(request.maxResponseBytes)) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_USERAGENT, "carrom") == CURLE_OK;
  for (const auto& [name, value] : request.headers) {
    // A line break would start another header: such a header is not sent at all.
    if ((name + value).find_first_of("\r\n") != std::string::npos) return false;
    curl_slist* more = curl_slist_append(transfer.headers, (name + ": " + value).c_str());
    if (more == nullptr) return false;
    transfer.headers = more;
  }
  if (transfer.headers != nullptr)
    ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers) == CURLE_OK;
  if (request.method == HttpMethod::Post) {
    // A redirected POST would turn into a GET elsewhere: the backend never redirects.
    transfer.postBody = EncodeForm(request.form);
    ok = ok && curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.postBody.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                static_cast<curl_off_t>(transfer.postBody.size())) == CURLE_OK;
  } else {
    ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects) == CURLE_OK;
  }
  return ok;
}

}  // namespace

struct CurlHttpClient::Worker {
  Worker(engine::JobQueue& queue, Limits l) : jobs(queue), limits(l) {}

  // The worker's loop: takes new transfers, drives all of them, hands back the finished.
  void Run();
  // Hands the response of the finished transfer `easy` to the main thread.
  void Finish(CURL* easy, CURLcode result);
  // Hands `response` to `onDone` on the main thread, unless the client is gone by then.
  void Deliver(HttpResponseHandler onDone, HttpResponse response);

  engine::JobQueue& jobs;
  const Limits limits;
  // Main thread: the client is alive while this is set. Posted results hold `aliveToken`
  // and are dropped once it has expired, so no handler runs after the destructor.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  const std::weak_ptr<int> aliveToken = alive;
  CURLM* multi = nullptr;

  std::mutex mutex;  // guards `incoming` and `stopping`
  std::vector<std::unique_ptr<Transfer>> incoming;
  bool stopping = false;

  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;  // the worker's own
  std::thread thread;
};

void CurlHttpClient::Worker::Deliver(HttpResponseHandler onDone, HttpResponse response) {
  jobs.Post(
      [token = aliveToken, onDone = std::move(onDone), response = std::move(response)]() mutable {
        if (token.expired()) return;
        onDone(std::move(response));
      });
}

void CurlHttpClient::Worker::Finish(CURL* easy, CURLcode result) {
  auto found = active.find(easy);
  if (found == active.end()) return;
  std::unique_ptr<Transfer> transfer = std::move(found->second);
  active.erase(found);
  curl_multi_remove_handle(multi, easy);

  HttpResponse& response = transfer->response;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  response.status = status;
  if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    response.error = fmt::format("response larger than {} bytes", transfer->maxBytes);
    response.body.clear();
  } else if (result != CURLE_OK) {
    response.error = transfer->errorBuffer[0] != '\0' ? std::string(transfer->errorBuffer)
                                                      : std::string(curl_easy_strerror(result));
  } else if (status < 200 || status > 299) {
    response.error = StatusError(status, response.body);
  } else {
    response.ok = true;
  }
  Deliver(std::move(transfer->onDone), std::move(response));
}

void CurlHttpClient::Worker::Run() {
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> added;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (stopping) break;
      added.swap(incoming);
    }
    for (std::unique_ptr<Transfer>& transfer : added) {
      CURL* easy = transfer->easy;
      if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        HttpResponse failed;
        failed.error = "cannot start the transfer";
        Deliver(std::move(transfer->onDone), std::move(failed));
        continue;
      }
      active.emplace(easy, std::move(transfer));
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      Finish(easy, result);
    }
    curl_multi_poll(multi, nullptr, 0, kIdlePollMs, nullptr);
  }
  // Cancelled: transfers still running end here and report nothing.
  for (auto& [easy, transfer] : active) curl_multi_remove_handle(multi, easy);
  active.clear();
}

CurlHttpClient::CurlHttpClient(engine::JobQueue& mainThread)
    : CurlHttpClient(mainThread, Limits{}) {}

CurlHttpClient::CurlHttpClient(engine::JobQueue& mainThread, Limits limits)
    : worker_(std::make_unique<Worker>(mainThread, limits)) {
  // Reference-counted and thread-safe in the libcurl we build against (7.84 and later).
  curl_global_init(CURL_GLOBAL_DEFAULT);
  worker_->multi = curl_multi_init();
  if (worker_->multi == nullptr) {
    engine::log::Error(kTag, "cannot start the HTTP client: no curl multi handle");
    return;
  }
  worker_->thread = std::thread([worker = worker_.get()] { worker->Run(); });
}

CurlHttpClient::~CurlHttpClient() {
  worker_->alive.reset();
  if (worker_->thread.joinable()) {
    {
      std::lock_guard<std::mutex> lock(worker_->mutex);
      worker_->stopping = true;
    }
    curl_multi_wakeup(worker_->multi);
    worker_->thread.join();
  }
  worker_->incoming.clear();
  if (worker_->multi != nullptr) curl_multi_cleanup(worker_->multi);
  curl_global_cleanup();
}

void CurlHttpClient::Send(HttpRequest request, HttpResponseHandler onDone) {
  auto transfer = std::make_unique<Transfer>();
  transfer->maxBytes = request.maxResponseBytes;
  transfer->easy = curl_easy_init();
  const bool ok = worker_->multi != nullptr && transfer->easy != nullptr &&
                  Configure(*transfer, request, worker_->limits);
  if (!ok) {
    HttpResponse failed;
    failed.error = "cannot set up the request";
    worker_->Deliver(std::move(onDone), std::move(failed));
    return;
  }
  transfer->onDone = std::move(onDone);
  {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->incoming.push_back(std::move(transfer));
  }
  curl_multi_wakeup(worker_->multi);
}

std::string EncodeForm(const FormFields& fields) {
  auto escape = [](const std::string& text) {
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr) return std::string();
    std::string out(escaped);
    curl_free(escaped);
    return out;
  };
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += escape(name);
    body += '=';
    body += escape(value);
  }
  return body;
}

std::string StatusError(long status, const std::string& body) {
  std::string error = fmt::format("HTTP {}", status);
  std::string line = body.substr(0, body.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  bool printable = !line.empty() && line.size() <= kMaxQuotedLine;
  for (char c : line) printable = printable && c >= 0x20 && c < 0x7f;
  if (printable) error += ": " + line;
  return error;
}

}  // namespace online
