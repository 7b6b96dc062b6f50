/*
 * Runs CurlHttpClient against small HTTP servers on the loopback interface and checks both what a
 * request puts on the wire and what response comes back. Tests that wait for an answer go through
 * Fetch, which sends the request and then runs the job queue on the test's own thread until the
 * callback has stored a response. Server handlers return a whole reply, or an empty string where
 * the test wants no answer. The queue is declared before the client, which posts its answers
 * there, so the client is destroyed first.
 */
#include "online/http/curl_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "engine/job_queue.h"
#include "online/loopback_http_server.h"

namespace online {
namespace {

using testing::LoopbackHttpServer;
using Clock = std::chrono::steady_clock;

// The path of a request's first line: "GET /path HTTP/1.1".
std::string PathOf(const std::string& request) {
  // For "GET /final HTTP/1.1" the first space is at 3, so the path starts at 4; the next space is
  // at 10, which gives a length of 6. Text without a space comes back whole, because npos + 1
  // wraps to 0.
  const std::size_t start = request.find(' ') + 1;
  return request.substr(start, request.find(' ', start) - start);
}

// Sends `request` and runs the job queue, as the frame loop does, until the answer came.
std::optional<HttpResponse> Fetch(HttpClient& client, engine::JobQueue& jobs, HttpRequest request,
                                  std::thread::id* handledOn = nullptr) {
  std::optional<HttpResponse> got;
  client.Send(std::move(request), [&](HttpResponse r) {
    if (handledOn != nullptr) *handledOn = std::this_thread::get_id();
    got = std::move(r);
  });
  // After ten seconds the result is nullopt, so a lost answer fails a test instead of hanging the
  // run.
  const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
  while (!got && Clock::now() < end) {
    // The callback runs inside this call, on the calling thread, so the loop can read `got`
    // without a lock.
    jobs.RunAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return got;
}

TEST(CurlHttpClient, PostsUrlEncodedFieldsAndHandsTheAnswerToTheMainThread) {
  LoopbackHttpServer server(
      [](const std::string&) { return LoopbackHttpServer::Response(200, "welcome"); });
  engine::JobQueue jobs;
  CurlHttpClient client(jobs);
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = server.Url("/carrom/signIn");
  // The values hold characters with a meaning of their own in a form body: '+' would be read as a
  // space, '&' and '=' would split fields. The last is é as two UTF-8 bytes.
  request.form = {{"data", "a+b/c=="}, {"token", "x y&z"}, {"name", "\xc3\xa9"}};
  std::thread::id handledOn;
  std::optional<HttpResponse> response = Fetch(client, jobs, request, &handledOn);

  ASSERT_TRUE(response.has_value());
  EXPECT_TRUE(response->ok) << response->error;
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->body, "welcome");
  EXPECT_EQ(handledOn, std::this_thread::get_id());
  ASSERT_EQ(server.Requests().size(), 1u);
  const std::string sent = server.Requests()[0];
  // With position 0, rfind can match only at the very start, so this is a prefix test.
  EXPECT_EQ(sent.rfind("POST /carrom/signIn HTTP/1.1\r\n", 0), 0u) << sent;
  EXPECT_NE(sent.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos)
      << sent;
  // The body begins four characters after the start of the blank line. A space goes out as %20,
  // not '+'.
  EXPECT_EQ(sent.substr(sent.find("\r\n\r\n") + 4),
            "data=a%2Bb%2Fc%3D%3D&token=x%20y%26z&name=%C3%A9");
}

// One request and the response it must give. For a failure `error` is compared as a prefix, so an
// empty one accepts whatever text is there, as long as there is some.
struct Outcome {
  const char* name;
  std::string path;
  std::size_t maxResponseBytes;
  bool ok;
  long status;
  std::string error;  // expected text at the start of the error
};

// One client serves the whole table, so the rows also show that a failed transfer leaves it usable
// for the next.
TEST(CurlHttpClient, StatusesSizesAndRedirectsEndAsSuccessOrAClearError) {
  const std::map<std::string, std::string> replies = {
      {"/forbidden", LoopbackHttpServer::Response(403, "unknown token\r\nsecond line")},
      {"/long-error", LoopbackHttpServer::Response(500, std::string(300, 'x'))},
      {"/binary-error", LoopbackHttpServer::Response(502, "\x01\x02 bad")},
      {"/missing", LoopbackHttpServer::Response(404, "")},
      {"/empty", LoopbackHttpServer::Response(204, "")},
      {"/big", LoopbackHttpServer::Response(200, std::string(3000, 'b'))},
      {"/moved", LoopbackHttpServer::Response(302, "", "Location: /final\r\n")},
      {"/final", LoopbackHttpServer::Response(200, "arrived")},
      {"/to-ftp", LoopbackHttpServer::Response(302, "", "Location: ftp://127.0.0.1/x\r\n")},
  };
  // An unknown path gets 400, a status no row expects, so a mistyped path shows up at once.
  LoopbackHttpServer server([&](const std::string& request) {
    auto found = replies.find(PathOf(request));
    return found != replies.end() ? found->second : LoopbackHttpServer::Response(400, "?");
  });
  // The cap is inclusive: the 3000 bytes of /big pass with a cap of 3000, while a cap of 1000
  // fails the request although its status stays 200. A refused redirect keeps its own status, 302.
  const Outcome outcomes[] = {
      {"status and first line", "/forbidden", 4096, false, 403, "HTTP 403: unknown token"},
      {"long line not quoted", "/long-error", 4096, false, 500, "HTTP 500"},
      {"binary line not quoted", "/binary-error", 4096, false, 502, "HTTP 502"},
      {"empty body", "/missing", 4096, false, 404, "HTTP 404"},
      {"2xx without body", "/empty", 4096, true, 204, ""},
      {"over the size cap", "/big", 1000, false, 200, "response larger than 1000 bytes"},
      {"within the size cap", "/big", 3000, true, 200, ""},
      {"redirect followed", "/moved", 4096, true, 200, ""},
      {"redirect to another scheme", "/to-ftp", 4096, false, 302, ""},
  };
  engine::JobQueue jobs;
  CurlHttpClient client(jobs);
  for (const Outcome& expected : outcomes) {
    SCOPED_TRACE(expected.name);
    HttpRequest request;
    request.url = server.Url(expected.path);
    request.maxResponseBytes = expected.maxResponseBytes;
    std::optional<HttpResponse> response = Fetch(client, jobs, request);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->ok, expected.ok) << response->error;
    EXPECT_EQ(response->status, expected.status);
    if (expected.ok) {
      EXPECT_EQ(response->error, "");
    } else {
      EXPECT_FALSE(response->error.empty());
      EXPECT_EQ(response->error.rfind(expected.error, 0), 0u) << response->error;
      // The prefix test above would also accept "HTTP 500: xxx", so these rows are compared in
      // full.
      if (expected.error == "HTTP 500" || expected.error == "HTTP 502") {
        EXPECT_EQ(response->error, expected.error) << "the line is not quoted";
      }
    }
  }
  EXPECT_EQ(Fetch(client, jobs, HttpRequest{HttpMethod::Get, server.Url("/moved"), {}, 4096})->body,
            "arrived");
}

TEST(CurlHttpClient, RefusesOtherSchemesAndReportsAnUnreachableServer) {
  engine::JobQueue jobs;
  CurlHttpClient client(jobs);
  int closedPort = 0;
  {
    LoopbackHttpServer gone([](const std::string&) { return std::string(); });
    closedPort = gone.port();
  }
  const std::string urls[] = {"file:///etc/hostname", "ftp://127.0.0.1/x",
                              "http://127.0.0.1:" + std::to_string(closedPort) + "/x"};
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    std::optional<HttpResponse> response =
        Fetch(client, jobs, HttpRequest{HttpMethod::Get, url, {}, 4096});
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->ok);
    // Status 0 means that no HTTP answer came, which sets these failures apart from a 4xx or 5xx.
    EXPECT_EQ(response->status, 0);
    EXPECT_TRUE(response->body.empty());
    EXPECT_FALSE(response->error.empty());
  }
}

TEST(CurlHttpClient, AServerThatNeverAnswersTimesOut) {
  LoopbackHttpServer server([](const std::string&) { return std::string(); });
  engine::JobQueue jobs;
  CurlHttpClient::Limits limits;
  limits.totalTimeoutMs = 300;
  CurlHttpClient client(jobs, limits);
  const Clock::time_point start = Clock::now();
  std::optional<HttpResponse> response =
      Fetch(client, jobs, HttpRequest{HttpMethod::Post, server.Url("/hang"), {}, 4096});
  ASSERT_TRUE(response.has_value());
  EXPECT_FALSE(response->ok);
  EXPECT_EQ(response->status, 0);
  EXPECT_NE(response->error.find("timed out"), std::string::npos) << response->error;
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST(CurlHttpClient, DestructionCancelsTransfersAndDropsUnhandledAnswers) {
  LoopbackHttpServer hanging([](const std::string&) { return std::string(); });
  LoopbackHttpServer quick(
      [](const std::string&) { return LoopbackHttpServer::Response(200, "done"); });
  engine::JobQueue jobs;
  int handled = 0;
  const Clock::time_point start = Clock::now();
  {
    CurlHttpClient client(jobs);
    client.Send(HttpRequest{HttpMethod::Get, hanging.Url("/hang"), {}, 4096},
                [&](HttpResponse) { ++handled; });
    client.Send(HttpRequest{HttpMethod::Get, quick.Url("/ok"), {}, 4096},
                [&](HttpResponse) { ++handled; });
    // The quick answer is posted but not handled before the client goes.
    const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
    // Pending() is polled because RunAll would run the callback and raise `handled` while the
    // client still exists.
    while (jobs.Pending() == 0 && Clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(jobs.Pending(), 1u);
  }
  // The time measured includes the client's destructor, which ran at the closing brace above.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5))
      << "the worker is not held by the hanging transfer";
  jobs.RunAll();
  EXPECT_EQ(handled, 0);
}

}  // namespace
}  // namespace online
