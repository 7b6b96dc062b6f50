/*
 * Routes requests by path prefix and holds the push registration call and the token lookup. Serve
 * strips the base path and one of three prefixes, then hands the rest of the path to Graph,
 * StandIn or Push; nullopt leaves the request to another handler. Push validates the form, spends
 * rate allowance and only then asks the store for a token. Its limiter and the store calls take
 * their time from settings_.clock.
 */
#include "server/social/social_network.h"

#include <exception>

#include "server/backend/rate_limiter.h"
#include "server/limits.h"
#include "server/social/social_http.h"
#include "server/store/session_token.h"

namespace server::social {
namespace {

// The part of the request's path after `prefix`, or nullopt when it lies elsewhere.
std::optional<std::string_view> After(const std::string& target, const std::string& prefix) {
  // Without a '?', find gives npos and substr keeps the whole target. With the prefix "/push/",
  // "/push/register?x=1" yields "register", a view into target that must not outlive it.
  std::string_view path = std::string_view(target).substr(0, target.find('?'));
  if (path.size() < prefix.size() || path.substr(0, prefix.size()) != prefix) return std::nullopt;
  return path.substr(prefix.size());
}

// The bounds are spelled out in Push's 400 message, so a changed limit needs a new text there too.
bool IsDeviceId(std::string_view id) {
  if (id.size() < 8 || id.size() > limits::kPushDeviceIdBytes) return false;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// The limiters read settings_, not the moved-from parameter, so settings_ must stay declared
// before them in the class.
SocialNetwork::SocialNetwork(store::Store& store, SocialSettings settings)
    : store_(store),
      settings_(std::move(settings)),
      identityLimit_(std::make_unique<backend::RateLimiter>(settings_.identitiesPerMinute)),
      pushLimit_(std::make_unique<backend::RateLimiter>(settings_.pushRegistrationsPerMinute)) {}

// Defined here because the header only forward-declares RateLimiter, and unique_ptr needs the
// complete type to delete it.
SocialNetwork::~SocialNetwork() = default;

std::optional<backend::HttpResponse> SocialNetwork::Serve(const backend::HttpRequest& request) {
  try {
    if (auto path = After(request.target, settings_.basePath + "graph/"))
      return Graph(request, *path);
    if (auto path = After(request.target, settings_.basePath + "social/"))
      return StandIn(request, *path);
    if (auto path = After(request.target, settings_.basePath + "push/"))
      return Push(request, *path);
  } catch (const std::exception&) {
    // Only a programming error or memory running out gets here; the request fails alone.
    return GraphError(500, "internal error", "OAuthException", 2, "internal error");
  }
  return std::nullopt;
}

std::optional<std::string> SocialNetwork::SocialIdOfToken(std::string_view accessToken) {
  if (accessToken.empty() || accessToken.size() > limits::kSocialAccessTokenBytes)
    return std::nullopt;
  store::Result<store::SocialIdentity> identity =
      store_.SocialIdentityOfToken(accessToken, settings_.clock());
  // An unknown token, an expired one and a store failure look the same to the caller.
  if (!identity.ok()) return std::nullopt;
  return identity.value.id;
}

backend::HttpResponse SocialNetwork::Push(const backend::HttpRequest& request,
                                          std::string_view path) {
  if (path != "register")
    return GraphError(404, "Unknown path components: /" + std::string(path), "OAuthException", 2500,
                      "no such push call");
  if (request.method != "POST")
    return GraphError(405, "use POST for push/register", "OAuthException", 100, "not a POST");
  std::optional<backend::Form> form = backend::ParseForm(request.body);
  if (!form) return GraphError(400, "malformed form", "OAuthException", 100, "malformed form");
  auto device = form->find("device");
  if (device == form->end() || !IsDeviceId(device->second))
    return GraphError(400, "device must be 8 to 64 letters, digits, '-' or '_'", "OAuthException",
                      100, "refused a malformed device id");
  // Placed after the form checks, so malformed requests use up no allowance, and before the store
  // write.
  if (!pushLimit_->Allow(request.peer, settings_.clock()))
    return GraphError(429, "too many registrations from this address; try again in a minute",
                      "OAuthException", 4, "push registrations over the rate limit");
  // Made before it is known whether the device is registered; for a known device the store returns
  // its older token and this one is dropped.
  const std::string fresh = store::NewSessionToken();
  if (fresh.empty())
    return GraphError(503, "no random token", "OAuthException", 2, "no random token");
  store::Result<std::string> token =
      store_.RegisterPushDevice(device->second, fresh, settings_.clock());
  if (!token.ok())
    return GraphError(503, "the store is unavailable", "OAuthException", 2,
                      "push registration: " + std::string(store::StatusName(token.status)));
  return JsonAnswer({{"token", token.value}},
                    token.value == fresh ? "issued a push token" : "renewed a device's push token");
}

}  // namespace server::social
