// The social-network stand-in and the push service, served by carrom-server's HTTP listener
// next to the account backend. The machine has no real social network: this one keeps
// people (identities), their mutual friendships and their access tokens in the server's
// store, and answers the few Graph API reads the game makes in the Graph API's own JSON
// shapes, so the game's client code is the code it would be against the real one.
//
// Under the base path ("/"), with T an access token passed as the query parameter
// "access_token" or as "Authorization: Bearer T":
//   GET  graph/me/permissions                   {"data": [{"permission", "status"}, ...]}
//   GET  graph/me?fields=first_name,last_name,id   the fields asked for (default id, name)
//   GET  graph/me/friends?fields=...            {"data": [{fields}, ...], "summary":
//                                                {"total_count"}}, friends in the order made
//   GET  graph/{id}/picture?type=normal         a PNG (no token: pictures are public);
//                                                small and square 50 px, normal 100, large 200
// The stand-in's own calls, for the game's login dialog (form fields in POST bodies):
//   GET  social/identities                      {"data": [{"id", "first_name", "last_name"}]}
//   POST social/identities first_name, last_name   the new identity and its "login_key",
//                                                the secret that logs in as it (shown once)
//   POST social/login      id, login_key        {"access_token", "expires_in", "id", ...}
//   POST social/friends    friend_id (and T)    {"success": true}: T's identity and friend_id
//                                                are friends of each other
//   POST push/register     device               {"token"}: the device's push token (a
//                                                random one issued at its first registration)
// Errors are {"error": {"message", "type", "code"}} with a 4xx status, as the Graph API
// gives them. Tokens never reach a log line: the listener logs the path without its query,
// and outcomes name no token.
// Threads: Serve may run on several threads at once (the store is thread-safe).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/backend/backend.h"
#include "server/store/store.h"

namespace server::backend {
class RateLimiter;
}

namespace server::social {

struct SocialSettings {
  /// The part of the target before "graph/", "social/" and "push/".
  std::string basePath = "/";
  /// New identities and push registrations per peer address and minute; 0: no limit.
  int identitiesPerMinute = 60;
  int pushRegistrationsPerMinute = 600;
  std::function<store::TimePoint()> clock = [] { return store::Clock::now(); };
};

class SocialNetwork {
 public:
  SocialNetwork(store::Store& store, SocialSettings settings);
  ~SocialNetwork();

  /// The answer when `request` is one of the service's, else nullopt (another handler's).
  std::optional<backend::HttpResponse> Serve(const backend::HttpRequest& request);

  /// The social id that a live access token stands for; nullopt when it stands for none.
  /// The account backend's attach asks this before it links a social id to an account.
  std::optional<std::string> SocialIdOfToken(std::string_view accessToken);

 private:
  backend::HttpResponse Graph(const backend::HttpRequest& request, std::string_view path);
  backend::HttpResponse StandIn(const backend::HttpRequest& request, std::string_view path);
  backend::HttpResponse Push(const backend::HttpRequest& request, std::string_view path);

  store::Store& store_;
  SocialSettings settings_;
  std::unique_ptr<backend::RateLimiter> identityLimit_;
  std::unique_ptr<backend::RateLimiter> pushLimit_;
};

}  // namespace server::social
