// An HttpClient whose answers the test writes: every request is kept, in order, with its
// handler; the test answers the oldest open one (on the main thread, as the real client
// delivers).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <string>
#include <utility>

#include "online/http/http_client.h"

namespace online::testing {

class ScriptedHttpClient : public HttpClient {
 public:
  struct Sent {
    HttpRequest request;
    HttpResponseHandler onDone;
  };

  void Send(HttpRequest request, HttpResponseHandler onDone) override {
    open.push_back({request, std::move(onDone)});
    sent.push_back(std::move(request));
  }

  /// The value of form field `name` of `request`, or "<none>".
  static std::string Field(const HttpRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.form)
      if (key == name) return value;
    return "<none>";
  }

  /// Answers the oldest open request with `response`.
  void Answer(HttpResponse response) {
    ASSERT_FALSE(open.empty()) << "no request is waiting for an answer";
    Sent next = std::move(open.front());
    open.pop_front();
    next.onDone(std::move(response));
  }
  void AnswerOk(std::string body) { Answer(HttpResponse{true, 200, std::move(body), {}}); }

  std::deque<HttpRequest> sent;  ///< every request, answered or not
  std::deque<Sent> open;         ///< the requests not answered yet
};

}  // namespace online::testing
