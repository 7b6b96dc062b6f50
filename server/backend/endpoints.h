// The endpoints of the account backend, one function each, grouped in files by what they
// touch: the handshake, the account (sign-up, sign-in, logout), coins, the social attach
// and the election's statistics. backend.h lists what each reads and answers.
#pragma once

#include "server/backend/sealed_call.h"

namespace server::backend {

HttpResponse HandShake(const EndpointContext& context, const HttpRequest& request);
HttpResponse SignUp(const EndpointContext& context, const HttpRequest& request);
HttpResponse SignIn(const EndpointContext& context, const HttpRequest& request);
HttpResponse Logout(const EndpointContext& context, const HttpRequest& request);
HttpResponse DeductCoins(const EndpointContext& context, const HttpRequest& request);
HttpResponse AttachFB(const EndpointContext& context, const HttpRequest& request);
HttpResponse PurchaseStriker(const EndpointContext& context, const HttpRequest& request);
HttpResponse SetStrikerInUse(const EndpointContext& context, const HttpRequest& request);
/// The striker ids an account owns, in buying order, as a JSON array (empty on a failure).
nlohmann::json OwnedStrikersJson(store::Store& store, store::AccountId id);
/// The striker an account plays with: the one it chose, or the default striker.
std::string StrikerInUse(const EndpointContext& context, const store::Account& account);
HttpResponse PartiesStats(const EndpointContext& context, const HttpRequest& request);

}  // namespace server::backend
