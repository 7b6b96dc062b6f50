// The HTTP/1.1 listener of the account backend, on Boost.Beast. It only carries bytes:
// each request, read whole within its limits, goes to the handler on a small worker pool
// (the handler may take tens of milliseconds on a password hash, and must not hold up a
// network thread), and the answer is posted back to the connection and written.
//
// Defences, each from server/limits.h or the options: a header and a body limit (431, 413),
// one deadline for a whole request from the previous answer (a slow sender is closed), a
// write deadline, a cap on open connections and on requests waiting for a worker (503),
// TCP_NODELAY on every connection. Bytes that are not HTTP get a 400 and the connection
// closes; nothing a peer sends affects other connections. Keep-alive is honoured.
// One log line per request: method, endpoint, status, the handler's outcome, time taken.
//
// Beast and Asio stay inside http_listener.cpp: each unit that includes them costs about
// a gigabyte of memory to compile.
// Threads: Start and Stop from one thread; the handler runs on the worker threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/backend/backend.h"
#include "server/limits.h"

namespace server::http {

struct ListenerOptions {
  /// The address to listen on: "127.0.0.1" for this machine only, "0.0.0.0" for all.
  std::string address = "127.0.0.1";
  /// 0 picks a free port; HttpListener::Port() tells which.
  std::uint16_t port = 0;
  int ioThreads = 2;
  int workerThreads = 4;
  std::chrono::milliseconds requestTimeout = limits::kHttpRequestTimeout;
  std::chrono::milliseconds writeTimeout = limits::kHttpWriteTimeout;
  std::size_t headerLimit = limits::kHttpHeaderBytes;
  std::size_t bodyLimit = limits::kHttpBodyBytes;
  std::size_t maxConnections = limits::kHttpConnections;
  std::size_t maxQueued = limits::kBackendQueuedRequests;
};

using Handler = std::function<backend::HttpResponse(const backend::HttpRequest&)>;

class HttpListener {
 public:
  /// Listens and serves on threads of its own. Null with `error` set when the address
  /// cannot be bound.
  static std::unique_ptr<HttpListener> Start(const ListenerOptions& options, Handler handler,
                                             std::string& error);
  ~HttpListener();  // stops

  /// The port actually bound.
  std::uint16_t Port() const;
  /// Stops accepting, drops open connections, finishes the requests on the workers and
  /// joins every thread. Idempotent.
  void Stop();

  struct Impl;

 private:
  explicit HttpListener(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace server::http
