/*
 * Accepts TCP connections and runs each as a loop: read the header, read the body, pass the
 * request to the worker pool, log and write the answer, then read again or close. Network steps
 * run on the io_context's threads and the handler on the pool, so a request crosses threads twice.
 * Connections share the listener's state, of which the two atomic counters enforce the caps on
 * open connections and queued requests. Pending operations hold a shared pointer to their
 * connection, which therefore lives until the last of them ends. Start queues the first accept
 * before it launches the threads, and Stop ends those threads before it waits for the pool.
 */
#include "server/http/http_listener.h"

// Asio's headers need <utility> first with g++ 12 and Boost 1.74.
#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace server::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr const char* kLogTag = "backend";

// What a peer chose to put in its request line, made safe for one log line.
std::string LogSafe(std::string_view text, std::size_t maxBytes = 64) {
  // The result is at most maxBytes characters plus "...": a 70-byte target gives its first 64 and
  // the dots. Line breaks, control bytes and bytes from 0x7f up become '?', so a peer cannot start
  // a log line of its own.
  std::string out;
  for (char c : text.substr(0, maxBytes)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (text.size() > maxBytes) out += "...";
  return out;
}

}  // namespace

// Member order matters, because destruction runs backwards. Handlers still held by ioc are
// destroyed with it and may release the last pointer to a Connection, whose destructor decrements
// `connections`; the counter must therefore be declared before ioc. The acceptor is built from ioc
// and so comes after it.
struct HttpListener::Impl {
  ListenerOptions options;
  Handler handler;
  std::atomic<std::size_t> connections{0};
  std::atomic<std::size_t> queued{0};
  asio::io_context ioc;
  tcp::acceptor acceptor{ioc};
  asio::thread_pool workers;
  std::vector<std::thread> ioThreads;
  bool stopped = false;

  Impl(const ListenerOptions& o, Handler h)
      : options(o),
        handler(std::move(h)),
        workers(static_cast<std::size_t>(std::max(1, o.workerThreads))) {}

  void Accept();
};

namespace {

// One connection: read a request, hand it to a worker, write the answer, again while the
// peer keeps the connection alive. Every step runs on the connection's strand.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, HttpListener::Impl& listener)
      : stream_(std::move(socket)), listener_(listener) {
    // Counted here and released in the destructor, so a connection takes up its place until its
    // last handler lets go, even while a worker still runs its request.
    ++listener_.connections;
    beast::error_code ec;
    stream_.socket().set_option(tcp::no_delay(true), ec);
    // Fails if the peer has already gone; the connection then goes on as "unknown" and its first
    // read reports the error.
    auto endpoint = stream_.socket().remote_endpoint(ec);
    peer_ = ec ? "unknown" : endpoint.address().to_string();
  }
  ~Connection() { --listener_.connections; }

  void Start() {
    // Moves from the accept handler to the connection's strand. shared_from_this needs an owning
    // shared_ptr, so this cannot be done in the constructor.
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->ReadHeader(); });
  }

 private:
  void ReadHeader() {
    // A parser reads one message only, so each request gets a fresh one. buffer_ is kept, since it
    // may already hold the first bytes of the next request.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(listener_.options.headerLimit));
    parser_->body_limit(listener_.options.bodyLimit);
    // Set once for header and body together, since ReadBody does not renew it: with 15 seconds, a
    // header that takes 10 leaves 5 for the body.
    stream_.expires_after(listener_.options.requestTimeout);
    bhttp::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
  }

  void OnHeader(beast::error_code ec) {
    if (ec) return Fail(ec);
    // A client that waits for "100 Continue" before sending a body gets it.
    auto expect = parser_->get().find(bhttp::field::expect);
    if (expect != parser_->get().end() && beast::iequals(expect->value(), "100-continue")) {
      // Kept in a member because async_write refers to the message until it completes; the body is
      // read only after that.
      continue_.emplace(bhttp::status::continue_, parser_->get().version());
      bhttp::async_write(stream_, *continue_,
                         [self = shared_from_this()](beast::error_code e, std::size_t) {
                           if (e) return self->Close();
                           self->ReadBody();
                         });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    bhttp::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnBody(ec); });
  }

  void OnBody(beast::error_code ec) {
    if (ec) return Fail(ec);
    auto& message = parser_->get();
    // The worker gets its own copies, as the parser's fields are views into a message that the
    // connection owns. The body is moved out, which is fine because the next request builds a new
    // parser.
    backend::HttpRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    request.contentType = std::string(message[bhttp::field::content_type]);
    request.authorization = std::string(message[bhttp::field::authorization]);
    request.body = std::move(message.body());
    request.peer = peer_;
    keepAlive_ = message.keep_alive();
    version_ = message.version();
    stream_.expires_never();  // the worker's time is not the peer's

    // Incrementing before comparing gives each connection a distinct count, so two cannot both
    // take the last place. With a cap of 1024, the request that makes it 1025 gives its place back
    // and is answered here without reaching a worker.
    if (++listener_.queued > listener_.options.maxQueued) {
      --listener_.queued;
      backend::HttpResponse busy;
      busy.status = 503;
      busy.body = "the server is busy; try again shortly\n";
      busy.outcome = "busy";
      return Answer(request, std::move(busy), SteadyClock::now());
    }
    // `started` is taken when the request is queued, so the logged time includes the wait for a
    // free worker.
    asio::post(listener_.workers, [self = shared_from_this(), request = std::move(request),
                                   started = SteadyClock::now()]() mutable {
      backend::HttpResponse response;
      // An exception that left a pool thread would end the whole program; here it costs one
      // request a 500, and its text is not sent to the peer.
      try {
        response = self->listener_.handler(request);
      } catch (const std::exception&) {
        response.status = 500;
        response.body = "internal error\n";
        response.outcome = "internal error";
      }
      // The place is freed once the handler returns, so a peer that reads its answer slowly does
      // not count against maxQueued.
      --self->listener_.queued;
      // Back to the strand, because the stream and the response_ member must not be touched from a
      // worker thread.
      asio::post(self->stream_.get_executor(),
                 [self, request = std::move(request), response = std::move(response),
                  started]() mutable { self->Answer(request, std::move(response), started); });
    });
  }

  void Answer(const backend::HttpRequest& request, backend::HttpResponse response,
              SteadyClock::time_point started) {
    const auto ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count();
    // The query string is cut off before logging: "/a?b=c" is logged as "/a".
    engine::log::Info(kLogTag, "{} {} -> {} {} ({:.1f} ms, {})", LogSafe(request.method, 8),
                      LogSafe(request.target.substr(0, request.target.find('?'))), response.status,
                      response.outcome, ms, peer_);
    Write(response.status, response.contentType, std::move(response.body), keepAlive_);
  }

  void Write(int status, const std::string& contentType, std::string body, bool keepAlive) {
    // The response lives in a member because the write outlasts this call. One at a time is
    // enough: the next request is read only after this write completes.
    response_.emplace(static_cast<bhttp::status>(status), version_);
    response_->set(bhttp::field::server, "carrom-server");
    response_->set(bhttp::field::content_type, contentType);
    response_->keep_alive(keepAlive);
    response_->body() = std::move(body);
    // Sets Content-Length from the body, so it has to follow the assignment of the body.
    response_->prepare_payload();
    stream_.expires_after(listener_.options.writeTimeout);
    bhttp::async_write(stream_, *response_,
                       [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                         if (ec || !keepAlive) return self->Close();
                         self->ReadHeader();
                       });
  }

  // A request that could not be read: a clear answer where one can still be given,
  // then the connection closes (what follows in its bytes cannot be trusted).
  void Fail(beast::error_code ec) {
    // The peer has gone or the operation was cancelled, so there is nobody to answer and nothing
    // worth a log line.
    if (ec == bhttp::error::end_of_stream || ec == asio::error::eof ||
        ec == asio::error::connection_reset || ec == asio::error::operation_aborted)
      return Close();
    if (ec == beast::error::timeout) {
      engine::log::Info(kLogTag, "closed a connection that sent no whole request in time ({})",
                        peer_);
      return Close();
    }
    int status = 400;
    const char* reason = "malformed HTTP request";
    if (ec == bhttp::error::body_limit) {
      status = 413;
      reason = "request body too large";
    } else if (ec == bhttp::error::header_limit) {
      status = 431;
      reason = "request header too large";
    }
    engine::log::Info(kLogTag, "refused a request: {} ({})", reason, peer_);
    // Versions are coded as major times ten plus minor, so 11 is HTTP/1.1. The failed request has
    // not set version_, which still holds the previous request's version or the initial 11.
    if (version_ == 0) version_ = 11;
    Write(status, "text/plain; charset=utf-8", std::string(reason) + "\n", false);
  }

  void Close() {
    // Errors are ignored: the peer may have closed the socket first, and it is closed here in
    // either case.
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
  }

  beast::tcp_stream stream_;
  HttpListener::Impl& listener_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  std::optional<bhttp::response<bhttp::empty_body>> continue_;
  std::optional<bhttp::response<bhttp::string_body>> response_;
  std::string peer_;
  bool keepAlive_ = false;
  unsigned version_ = 11;
};

}  // namespace

void HttpListener::Impl::Accept() {
  // Each accepted socket gets a strand of its own, so connections run in parallel on the network
  // threads while the handlers of any one never overlap.
  acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
    if (!ec) {
      // Only one accept is pending at a time and the Connection constructor counts itself before
      // the next begins, so the cap cannot be overrun by a race.
      if (connections.load() >= options.maxConnections) {
        engine::log::Warning(kLogTag, "too many connections; closed a new one");
        beast::error_code ignored;
        socket.close(ignored);
      } else {
        std::make_shared<Connection>(std::move(socket), *this)->Start();
      }
    }
    Accept();
  });
}

HttpListener::HttpListener(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Destroying a std::thread that is still joinable ends the program, so the threads must be joined
// before impl_ goes.
HttpListener::~HttpListener() {
  Stop();
}

std::unique_ptr<HttpListener> HttpListener::Start(const ListenerOptions& options, Handler handler,
                                                  std::string& error) {
  auto impl = std::make_unique<Impl>(options, std::move(handler));
  beast::error_code ec;
  auto address = asio::ip::make_address(options.address, ec);
  if (ec) {
    error = "not an IP address: " + options.address;
    return nullptr;
  }
  tcp::endpoint endpoint(address, options.port);
  // Each step runs only if the ones before it succeeded, so ec keeps the first failure for the
  // message below.
  impl->acceptor.open(endpoint.protocol(), ec);
  if (!ec) impl->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) impl->acceptor.bind(endpoint, ec);
  if (!ec) impl->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on " + options.address + ":" + std::to_string(options.port) + ": " +
            ec.message();
    return nullptr;
  }
  // Must come before the threads start: run() returns at once when the io_context has no work, and
  // the pending accept is that work.
  impl->Accept();
  // The threads hold a pointer into *impl, which stays valid when the unique_ptr is moved into the
  // HttpListener.
  for (int i = 0; i < std::max(1, options.ioThreads); ++i)
    impl->ioThreads.emplace_back([ioc = &impl->ioc] { ioc->run(); });
  return std::unique_ptr<HttpListener>(new HttpListener(std::move(impl)));
}

// Asks the socket and not the options, so a requested port 0 yields the one the system chose.
// After Stop the acceptor is closed and this gives 0.
std::uint16_t HttpListener::Port() const {
  beast::error_code ec;
  auto endpoint = impl_->acceptor.local_endpoint(ec);
  return ec ? 0 : endpoint.port();
}

// Must not be called from the handler or a network thread, which would then wait for itself. The
// acceptor is closed only after the network threads are joined, when no accept handler can be
// using it.
void HttpListener::Stop() {
  if (!impl_ || impl_->stopped) return;
  impl_->stopped = true;
  // The network threads stop first, so nothing new reaches the workers; the requests on
  // the workers then finish, and their answers are dropped with the connections.
  impl_->ioc.stop();
  for (auto& thread : impl_->ioThreads) thread.join();
  beast::error_code ec;
  impl_->acceptor.close(ec);
  impl_->workers.join();
}

}  // namespace server::http
