// The account backend: the HTTP endpoints that the game's DBScript calls, as plain code
// (a request in, a response out) with no sockets, so tests drive it directly and the HTTP
// listener (server/http/) only carries bytes.
//
// Endpoints under the base path (POST with URL-encoded form fields unless marked), with
// the fields of the sealed "data" and of the sealed answer's "data":
//   handShake        data: Base64 RSA-OAEP of {"key": K}    answer: {"token"} only
//   signUp           {"password"}                           the account (below)
//   signIn           {"userId", "password"}                 the account
//   attachFB         {"userId", "password", "fbId", "fbName", "firebaseToken",
//                     "fbAccessToken"}                       the account and "challengeList"
//   deductCoins      {"userId", "password", "amount"}       {"gold"}
//   logout           {"userId", "password"}                 {}
//   purchaseStriker  {"userId", "password", "strikerId"}    {"gold", "strikerId", "ownedStrikers"}
//   setStrikerInUse  {"userId", "password", "strikerId"}    {"strikerInUse"}
//   getPartiesStats  GET, no form                           plain {"parties": [...]}
// The account: "userId" (a number), "socketServerURL" (sign-up and sign-in), "gold",
// "gems", "won", "lost", "teamWon", "teamLost", "totalMatchesPlayed", and (sign-up and
// sign-in) "ownedStrikers", the striker ids the account bought, and "strikerInUse", the
// one it plays with (the default striker until another is chosen), so a new device agrees.
// An attach links "fbId" only when "fbAccessToken" is a live access token of the social
// network that stands for that very id (socialIdOfToken); otherwise 403 and nothing changes,
// so a client cannot take over the friends and challenges of a social id it merely names.
// Only a striker the account owns can be put in use (409 otherwise; the default always can).
// A striker's price is the catalogue's (strikerPrices); a purchase the account cannot pay
// for is refused (409) and changes nothing.
// "Sealed" is the Base64 AES text (online/crypto/crypto_utility.h) under the client's
// current handshake key, which the token's session holds; an answer is the sealed JSON
// {"token": T, "data": {...}} and the client takes T over as its token. A refusal is a
// non-2xx status with a short plain-text reason, and changes nothing.
//
// Tokens: the handshake makes one, bound to the client's key and to no account; sign-up
// and sign-in replace it by one bound to the account (ending the account's other
// sessions); logout ends it and answers a fresh unbound one. The other answers carry the
// token unchanged: the game server accepts the same token on its socket, and replacing it
// on every answer would race the socket's requests in flight and strand a client whose
// answer was lost until its next handshake. Replacing it where its meaning changes is what
// keeps a token seen before sign-in from ever standing for an account.
// Access: every sealed request needs a live token. The endpoints that name a "userId" need
// that account's password and a token bound to that account; sign-up and sign-in bind it.
// Threads: Handle may run on several threads at once (the store is thread-safe).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/store.h"

namespace server::backend {

class ServerKey;
class RateLimiter;

struct HttpRequest {
  std::string method;  // "GET", "POST", ...
  std::string target;  // the path with any query, "/signIn"
  std::string contentType;
  std::string body;
  std::string peer;  // the peer's address, for the rate limits
  std::string authorization;  // the Authorization header ("Bearer T"); never logged
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
  /// What happened, for the request's log line: short and free of secrets.
  std::string outcome;
};

struct BackendSettings {
  /// The part of the target before the endpoint names: "/" or "/api/".
  std::string basePath = "/";
  /// The game server's WebSocket address that sign-up and sign-in hand out.
  std::string gameUrl = "ws://127.0.0.1:3000";
  /// Per peer address and minute; 0 turns the limit off.
  int handshakesPerMinute = 600;
  int signUpsPerMinute = 60;
  /// Striker id -> price in gold of every striker for sale; others cannot be bought.
  std::map<std::string, std::int64_t> strikerPrices;
  /// The striker every account owns without buying it.
  std::string defaultStrikerId = "s001";
  /// The time of a request (tests move it on).
  std::function<store::TimePoint()> clock = [] { return store::Clock::now(); };
  /// The social id that a social-network access token stands for, asked by "attachFB"
  /// before it links a social id; nullopt when the token stands for none. Unset: no
  /// social network is reachable and every attach is refused.
  std::function<std::optional<std::string>(std::string_view accessToken)> socialIdOfToken;
};

class Backend {
 public:
  Backend(store::Store& store, const ServerKey& key, BackendSettings settings);
  ~Backend();

  /// The answer to one request.
  HttpResponse Handle(const HttpRequest& request);

  /// The endpoint name of a target ("signIn"), or empty when it lies outside the base path.
  std::string EndpointOf(const std::string& target) const;

 private:
  store::Store& store_;
  const ServerKey& key_;
  BackendSettings settings_;
  std::unique_ptr<RateLimiter> handshakeLimit_;
  std::unique_ptr<RateLimiter> signUpLimit_;
};

}  // namespace server::backend
