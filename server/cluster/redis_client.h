// A small Redis client on hiredis, the one unit that calls it: commands on one connection
// (one at a time, from any thread), and a subscription on a connection of its own, read
// by a thread of its own that hands every message to a callback.
//
// Addresses: "redis://HOST:PORT" (PORT defaults to 6379) or "unix://PATH". A connection
// that breaks is opened again on the next command (and by the subscriber after a second),
// so a Redis restart costs the commands made while it was down, not the process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace server::cluster {

/// A reply as Redis gave it: a status or bulk string, an integer, an array, nil, or an
/// error (the command failed, or the connection did: `text` says which).
struct RedisReply {
  enum class Kind { kNil, kString, kInteger, kArray, kError };
  Kind kind = Kind::kNil;
  std::string text;
  std::int64_t integer = 0;
  std::vector<RedisReply> elements;
  bool ok() const { return kind != Kind::kError; }
};

struct RedisAddress {
  std::string host;  // empty for a Unix socket
  int port = 6379;
  std::string path;  // the Unix socket
  std::string Describe() const;
};

/// Reads "redis://HOST[:PORT]" or "unix://PATH"; false with `error` when it is neither.
bool ParseRedisUrl(const std::string& url, RedisAddress& address, std::string& error);

class RedisClient {
 public:
  /// Connects once to check the address; null with `error` when Redis cannot be reached.
  static std::unique_ptr<RedisClient> Connect(const RedisAddress& address, std::string& error);
  ~RedisClient();  // stops the subscriber
  RedisClient(const RedisClient&) = delete;
  RedisClient& operator=(const RedisClient&) = delete;

  /// Runs one command (its words, binary-safe) and waits for the reply.
  RedisReply Command(const std::vector<std::string>& words);

  /// Subscribes to `channels` on a connection of its own; `onMessage(channel, payload)` is
  /// called on the subscriber's thread, in the order Redis delivered them. Returns once Redis
  /// confirmed the subscription (or after 5 s). Call once.
  void Subscribe(std::vector<std::string> channels,
                 std::function<void(const std::string&, const std::string&)> onMessage);

  /// Ends the subscription and joins its thread (no callback runs after it). Idempotent.
  void StopSubscriber();

  struct Impl;

 private:
  explicit RedisClient(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace server::cluster
