// "signUp", "signIn" and "logout": the calls that bind a token to an account or end it.
// Binding replaces the token (RenewSession), so the handshake's token, which travelled
// before any password did, never stands for an account.
#include "server/backend/endpoints.h"
#include "server/backend/rate_limiter.h"
#include "server/limits.h"

namespace server::backend {
namespace {

// The answer of a sign-up or sign-in: the token, now bound, with the account.
HttpResponse SignedIn(const EndpointContext& context, const SealedCall& call,
                      const store::Account& account, const char* outcome) {
  store::Result<std::string> token =
      context.store.RenewSession(call.token, account.id, context.now);
  if (!token.ok())
    return token.status == store::Status::NotFound ? Refuse(401, "unknown or expired token")
                                                   : RefuseStore(token.status);
  nlohmann::json data = AccountJson(account);
  data["socketServerURL"] = context.settings.gameUrl;
  data["ownedStrikers"] = OwnedStrikersJson(context.store, account.id);
  data["strikerInUse"] = StrikerInUse(context, account);
  return Seal(call.session.handshakeKey, token.value, std::move(data),
              std::string(outcome) + " account " + std::to_string(account.id));
}

}  // namespace

HttpResponse SignUp(const EndpointContext& context, const HttpRequest& request) {
  HttpResponse refusal;
  std::optional<SealedCall> call = OpenSealed(context, request, refusal);
  if (!call) return refusal;
  std::optional<std::string> password =
      StringField(call->data, "password", limits::kPasswordBytes, refusal);
  if (!password) return refusal;
  if (!context.signUpLimit.Allow(request.peer, context.now))
    return Refuse(429, "too many sign-ups from this address; try again in a minute");

  store::Result<store::AccountId> id = context.store.CreateAccount(*password);
  if (!id.ok()) return RefuseStore(id.status);
  store::Result<store::Account> account = context.store.GetAccount(id.value);
  if (!account.ok()) return RefuseStore(account.status);
  return SignedIn(context, *call, account.value, "created");
}

HttpResponse SignIn(const EndpointContext& context, const HttpRequest& request) {
  HttpResponse refusal;
  std::optional<AccountCall> opened =
      OpenAccountCall(context, request, TokenBinding::NoneOrThisAccount, refusal);
  if (!opened) return refusal;
  return SignedIn(context, opened->sealed, opened->account, "signed in");
}

HttpResponse Logout(const EndpointContext& context, const HttpRequest& request) {
  HttpResponse refusal;
  std::optional<AccountCall> opened =
      OpenAccountCall(context, request, TokenBinding::ToThisAccount, refusal);
  if (!opened) return refusal;
  const SealedCall* call = &opened->sealed;
  const store::Account* account = &opened->account;
  // The signed-in token ends; the answer carries a fresh one bound to no account, so the
  // client keeps its handshake key and may sign in again without a new handshake.
  store::Status ended = context.store.EndSession(call->token);
  if (ended != store::Status::Ok && ended != store::Status::NotFound) return RefuseStore(ended);
  store::Result<std::string> token =
      context.store.BeginSession(call->session.handshakeKey, context.now);
  if (!token.ok()) return RefuseStore(token.status);
  return Seal(call->session.handshakeKey, token.value, nlohmann::json::object(),
              "logged out account " + std::to_string(account->id));
}

}  // namespace server::backend
