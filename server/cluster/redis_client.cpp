/*
 * Runs Redis commands over hiredis and feeds published messages to a callback. Command goes
 * through Impl::Run, which holds a mutex from sending to reply and replaces a broken connection
 * once. Subscribe starts a thread in Impl::Listen with its own connection, since a subscribed
 * connection waits for messages instead of serving ordinary commands. The two paths share the
 * address and Open, and the `stopping` flag ends the second one without touching the first.
 * hiredis replies are copied into RedisReply and freed here, so callers hold no hiredis memory.
 */
#include "server/cluster/redis_client.h"

#include <hiredis.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "engine/log.h"

namespace server::cluster {
namespace {

constexpr std::string_view kTag = "redis";
constexpr timeval kConnectTimeout{2, 0};
// A command waits this long for its reply before the connection counts as broken.
constexpr timeval kCommandTimeout{5, 0};

struct ContextDeleter {
  void operator()(redisContext* c) const {
    if (c) redisFree(c);
  }
};
using Context = std::unique_ptr<redisContext, ContextDeleter>;

// A non-empty path selects the Unix socket, otherwise host and port are used. hiredis returns null
// only when it cannot allocate; other failures come as a context with `err` set, whose text must
// be copied before the context is freed on return.
Context Open(const RedisAddress& address, std::string& error) {
  Context c(address.path.empty()
                ? redisConnectWithTimeout(address.host.c_str(), address.port, kConnectTimeout)
                : redisConnectUnixWithTimeout(address.path.c_str(), kConnectTimeout));
  if (!c) {
    error = "out of memory";
    return nullptr;
  }
  if (c->err) {
    error = c->errstr;
    return nullptr;
  }
  redisSetTimeout(c.get(), kCommandTimeout);
  return c;
}

// Makes a deep copy, calling itself for nested arrays, so the hiredis reply can be freed right
// after. Texts are taken by length and may hold zero bytes. Null and the types not listed stay
// kNil.
RedisReply Convert(const redisReply* r) {
  RedisReply out;
  if (!r) return out;
  switch (r->type) {
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
      out.kind = RedisReply::Kind::kString;
      out.text.assign(r->str, r->len);
      break;
    case REDIS_REPLY_ERROR:
      out.kind = RedisReply::Kind::kError;
      out.text.assign(r->str, r->len);
      break;
    case REDIS_REPLY_INTEGER:
      out.kind = RedisReply::Kind::kInteger;
      out.integer = r->integer;
      break;
    case REDIS_REPLY_ARRAY:
      out.kind = RedisReply::Kind::kArray;
      for (std::size_t i = 0; i < r->elements; ++i) out.elements.push_back(Convert(r->element[i]));
      break;
    default:
      break;
  }
  return out;
}

// hiredis writes with write(2): a Redis that went away would end the whole process with
// SIGPIPE. The signal is blocked on this thread for the call, and one raised meanwhile is
// taken before the mask goes back.
class NoSigpipe {
 public:
  // The former mask is kept, so these objects can nest: a command run from a message callback
  // leaves SIGPIPE blocked on the subscriber's thread, as it was before.
  NoSigpipe() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~NoSigpipe() {
    const timespec none{0, 0};
    // With a zero timeout this returns the signal's number while one is pending and -1 when none
    // is left, so it does not wait.
    while (sigtimedwait(&pipe_, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  NoSigpipe(const NoSigpipe&) = delete;
  NoSigpipe& operator=(const NoSigpipe&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_;
};

RedisReply Failure(std::string text) {
  RedisReply out;
  out.kind = RedisReply::Kind::kError;
  out.text = std::move(text);
  return out;
}

}  // namespace

std::string RedisAddress::Describe() const {
  return path.empty() ? "redis://" + host + ":" + std::to_string(port) : "unix://" + path;
}

bool ParseRedisUrl(const std::string& url, RedisAddress& address, std::string& error) {
  address = {};
  if (url.rfind("unix://", 0) == 0) {
    address.path = url.substr(7);
    if (address.path.empty()) {
      error = "unix:// needs the socket's path";
      return false;
    }
    return true;
  }
  if (url.rfind("redis://", 0) != 0) {
    error = "a Redis address is redis://HOST:PORT or unix://PATH, not " + url;
    return false;
  }
  std::string rest = url.substr(8);
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  const std::size_t colon = rest.rfind(':');
  // Without a colon, `colon` is npos and substr takes the whole rest as the host.
  address.host = rest.substr(0, colon);
  if (colon != std::string::npos) {
    const std::string port = rest.substr(colon + 1);
    int value = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
      error = "not a port in " + url;
      return false;
    }
    address.port = value;
  }
  // Refuses forms that would need more than a host and a port, such as "user@host" or "host/2",
  // since this parser has nowhere to put the extra part.
  if (address.host.empty() || address.host.find('/') != std::string::npos ||
      address.host.find('@') != std::string::npos) {
    error = "not a host in " + url;
    return false;
  }
  return true;
}

struct RedisClient::Impl {
  RedisAddress address;
  std::mutex mutex;  // one command at a time on `commands`
  Context commands;
  std::atomic<bool> stopping{false};
  std::thread subscriber;

  // The argument arrays point into `words`, which must stay unchanged until the call returns; the
  // separate lengths let a word hold zero bytes. The mutex is held through both attempts, so a
  // slow command holds up the other threads' commands.
  RedisReply Run(const std::vector<std::string>& words) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const std::string& w : words) {
      argv.push_back(w.data());
      lengths.push_back(w.size());
    }
    std::lock_guard lock(mutex);
    NoSigpipe noSigpipe;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!commands) {
        std::string error;
        commands = Open(address, error);
        if (!commands) return Failure("cannot reach Redis at " + address.Describe() + ": " + error);
      }
      auto* reply = static_cast<redisReply*>(redisCommandArgv(
          commands.get(), static_cast<int>(argv.size()), argv.data(), lengths.data()));
      // An error that Redis itself answers is a reply too and is returned at once; only a null,
      // meaning that the connection failed, leads to another attempt.
      if (reply) {
        RedisReply out = Convert(reply);
        freeReplyObject(reply);
        return out;
      }
      // The connection broke (Redis restarted, a time-out): once more on a new one.
      engine::log::Warning(kTag, "connection to {} lost: {}", address.Describe(),
                           commands->errstr);
      // A hiredis context cannot be used again after an error, so it is dropped, and the next
      // attempt or the next command opens a new one.
      commands.reset();
    }
    return Failure("Redis at " + address.Describe() + " does not answer");
  }

  // The subscriber's thread: (re)connects, subscribes, and reads until stopped.
  void Listen(std::vector<std::string> channels,
              std::function<void(const std::string&, const std::string&)> onMessage,
              std::promise<void>& subscribed) {
    NoSigpipe noSigpipe;  // for the whole life of this thread
    // Kept across reconnections because a promise can be fulfilled only once; a second set_value
    // would throw when Redis confirms the subscription again.
    bool confirmed = false;
    bool lostLogged = false;
    while (!stopping) {
      std::string error;
      Context c = Open(address, error);
      if (!c) {
        if (!lostLogged) engine::log::Warning(kTag, "subscriber cannot connect: {}", error);
        lostLogged = true;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        continue;
      }
      std::vector<std::string> words = {"SUBSCRIBE"};
      words.insert(words.end(), channels.begin(), channels.end());
      std::vector<const char*> argv;
      std::vector<std::size_t> lengths;
      for (const std::string& w : words) {
        argv.push_back(w.data());
        lengths.push_back(w.size());
      }
      redisAppendCommandArgv(c.get(), static_cast<int>(argv.size()), argv.data(), lengths.data());
      // The append only fills the output buffer. One write may send just a part, so this repeats
      // until `done` says the buffer is empty or the write fails.
      int done = 0;
      while (!done && redisBufferWrite(c.get(), &done) == REDIS_OK) {
      }
      if (lostLogged) engine::log::Info(kTag, "subscriber connected again");
      lostLogged = false;
      while (!stopping) {
        void* raw = nullptr;
        // The reader is emptied before the socket is polled: one read can bring several messages,
        // and polling first would leave the later ones lying until more bytes arrive. A null `raw`
        // means no complete reply is buffered.
        if (redisGetReplyFromReader(c.get(), &raw) != REDIS_OK) break;
        if (raw) {
          auto* reply = static_cast<redisReply*>(raw);
          // ["message", channel, payload]; the subscribe confirmations are skipped.
          if (reply->type == REDIS_REPLY_ARRAY && reply->elements == 3 &&
              reply->element[0]->type == REDIS_REPLY_STRING &&
              std::string_view(reply->element[0]->str, reply->element[0]->len) == "message") {
            // The callback runs here, between reads, so a slow one delays the messages after it.
            // It gets copies, as the reply is freed next.
            onMessage(std::string(reply->element[1]->str, reply->element[1]->len),
                      std::string(reply->element[2]->str, reply->element[2]->len));
          } else if (!confirmed) {
            confirmed = true;
            subscribed.set_value();
          }
          freeReplyObject(reply);
          continue;
        }
        // Nothing buffered: wait for the socket, waking up now and then to see `stopping`.
        pollfd fd{c->fd, POLLIN, 0};
        const int ready = ::poll(&fd, 1, 200);
        if (ready < 0) break;
        if (ready == 0) continue;
        if (redisBufferRead(c.get()) != REDIS_OK) break;
      }
      if (!stopping) {
        engine::log::Warning(kTag, "subscriber lost its connection to {}", address.Describe());
        lostLogged = true;
        std::this_thread::sleep_for(std::chrono::seconds(1));
      }
    }
  }
};

RedisClient::RedisClient(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

RedisClient::~RedisClient() {
  StopSubscriber();
}

// `stopping` is not cleared again, so the subscription cannot be restarted, while commands go on
// working. Must not be called from the message callback, where the thread would be joining itself.
// The join may take a while, as the flag is seen only after a poll of up to 200 ms, a one-second
// pause or a connection attempt.
void RedisClient::StopSubscriber() {
  impl_->stopping = true;
  if (impl_->subscriber.joinable()) impl_->subscriber.join();
}

std::unique_ptr<RedisClient> RedisClient::Connect(const RedisAddress& address,
                                                  std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->address = address;
  impl->commands = Open(address, error);
  if (!impl->commands) {
    error = "cannot reach Redis at " + address.Describe() + ": " + error;
    return nullptr;
  }
  // An open connection does not prove that commands are accepted, for instance when Redis wants a
  // password, so one is tried before the client is handed out.
  RedisReply pong = impl->Run({"PING"});
  if (!pong.ok()) {
    error = "Redis at " + address.Describe() + " refuses: " + pong.text;
    return nullptr;
  }
  return std::unique_ptr<RedisClient>(new RedisClient(std::move(impl)));
}

RedisReply RedisClient::Command(const std::vector<std::string>& words) {
  return impl_->Run(words);
}

void RedisClient::Subscribe(std::vector<std::string> channels,
                            std::function<void(const std::string&, const std::string&)> onMessage) {
  // Shared with the thread because the wait below may give up after 5 seconds and return, while
  // the thread still has to fulfil the promise later.
  auto subscribed = std::make_shared<std::promise<void>>();
  std::future<void> confirmed = subscribed->get_future();
  // A second call would assign to a thread that is still joinable, which ends the program. The
  // thread uses `this`, so the destructor joins it before `impl_` goes.
  impl_->subscriber = std::thread([this, channels = std::move(channels),
                                   onMessage = std::move(onMessage), subscribed]() mutable {
    impl_->Listen(std::move(channels), std::move(onMessage), *subscribed);
  });
  // Messages published before Redis confirms the subscription would be lost.
  if (confirmed.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
    engine::log::Warning(kTag, "the subscription is not confirmed yet");
}

}  // namespace server::cluster
