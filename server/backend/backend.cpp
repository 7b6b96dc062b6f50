/*
 * Routes an HTTP request to its endpoint function by name. Handle strips query and base path,
 * searches a constant table, then passes the function a context built for that one call. The
 * store, key, settings and both rate limiters behind it outlive the call, so limits span requests.
 */
#include "server/backend/backend.h"

#include <exception>

#include "server/backend/endpoints.h"
#include "server/backend/rate_limiter.h"

namespace server::backend {
namespace {

using Endpoint = HttpResponse (*)(const EndpointContext&, const HttpRequest&);

struct Route {
  const char* name;
  const char* method;
  Endpoint endpoint;
};

constexpr Route kRoutes[] = {
    {"handShake", "POST", HandShake},
    {"signUp", "POST", SignUp},
    {"signIn", "POST", SignIn},
    {"attachFB", "POST", AttachFB},
    {"deductCoins", "POST", DeductCoins},
    {"logout", "POST", Logout},
    {"purchaseStriker", "POST", PurchaseStriker},
    {"setStrikerInUse", "POST", SetStrikerInUse},
    {"getPartiesStats", "GET", PartiesStats},
};

}  // namespace

// The limiters read settings_, not the moved-from parameter; this relies on settings_ being
// declared before them.
Backend::Backend(store::Store& store, const ServerKey& key, BackendSettings settings)
    : store_(store),
      key_(key),
      settings_(std::move(settings)),
      handshakeLimit_(std::make_unique<RateLimiter>(settings_.handshakesPerMinute)),
      signUpLimit_(std::make_unique<RateLimiter>(settings_.signUpsPerMinute)) {}

// Defined here because unique_ptr needs the complete RateLimiter, which the header only
// forward-declares.
Backend::~Backend() = default;

std::string Backend::EndpointOf(const std::string& target) const {
  std::string path = target.substr(0, target.find('?'));
  // With base "/api/", "/api/signIn?x=1" gives "signIn"; "/signIn" gives an empty name, which
  // matches no route and ends in 404.
  if (path.compare(0, settings_.basePath.size(), settings_.basePath) != 0) return {};
  return path.substr(settings_.basePath.size());
}

HttpResponse Backend::Handle(const HttpRequest& request) {
  const std::string name = EndpointOf(request.target);
  for (const Route& route : kRoutes) {
    if (name != route.name) continue;
    // Checked after the name, so a known endpoint with the wrong method gets 405, not 404.
    if (request.method != route.method)
      return Refuse(405, std::string("use ") + route.method + " for " + route.name);
    EndpointContext context{store_,           key_,          settings_,
                            *handshakeLimit_, *signUpLimit_, settings_.clock()};
    try {
      return route.endpoint(context, request);
    } catch (const std::exception&) {
      // Only a programming error or memory running out gets here; the request fails alone.
      return Refuse(500, "internal error");
    }
  }
  return Refuse(404, "no such endpoint");
}

}  // namespace server::backend
