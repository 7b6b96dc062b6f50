// "purchaseStriker": buys a striker of the catalogue for the signed-in account. The price
// is the catalogue's, never one the client names; the gold and the ownership change
// together, and an account short of gold (or owning it already) changes nothing.
// "setStrikerInUse": records the striker the account plays with, one it owns or the
// default, so that a new device of the account puts the same one in its hand.
#include "server/backend/endpoints.h"

namespace server::backend {
namespace {

// Striker ids are short catalogue keys ("s004").
constexpr std::size_t kStrikerIdBytes = 64;

// A call of the signed-in account's own token and password that names a striker.
struct StrikerCall {
  AccountCall opened;
  std::string strikerId;
};

std::optional<StrikerCall> OpenStrikerCall(const EndpointContext& context,
                                           const HttpRequest& request, HttpResponse& refusal) {
  std::optional<AccountCall> opened =
      OpenAccountCall(context, request, TokenBinding::ToThisAccount, refusal);
  if (!opened) return std::nullopt;
  std::optional<std::string> strikerId =
      StringField(opened->sealed.data, "strikerId", kStrikerIdBytes, refusal);
  if (!strikerId) return std::nullopt;
  return StrikerCall{std::move(*opened), std::move(*strikerId)};
}

}  // namespace

nlohmann::json OwnedStrikersJson(store::Store& store, store::AccountId id) {
  store::Result<std::vector<std::string>> owned = store.OwnedItems(id);
  return owned.ok() ? nlohmann::json(owned.value) : nlohmann::json::array();
}

HttpResponse PurchaseStriker(const EndpointContext& context, const HttpRequest& request) {
  HttpResponse refusal;
  std::optional<StrikerCall> opened = OpenStrikerCall(context, request, refusal);
  if (!opened) return refusal;
  const SealedCall& call = opened->opened.sealed;
  const store::AccountId account = opened->opened.account.id;
  const std::string* strikerId = &opened->strikerId;
  const auto price = context.settings.strikerPrices.find(*strikerId);
  if (price == context.settings.strikerPrices.end()) return Refuse(404, "no such striker");

  store::Result<store::Counters> counters =
      context.store.Purchase(account, *strikerId, price->second);
  if (counters.status == store::Status::Refused) return Refuse(409, "not enough gold");
  if (counters.status == store::Status::AlreadyOwned) return Refuse(409, "already owned");
  if (!counters.ok()) return RefuseStore(counters.status);
  return Seal(call.session.handshakeKey, call.token,
              {{"gold", counters.value.gold},
               {"strikerId", *strikerId},
               {"ownedStrikers", OwnedStrikersJson(context.store, account)}},
              "account " + std::to_string(account) + " bought " + *strikerId);
}

std::string StrikerInUse(const EndpointContext& context, const store::Account& account) {
  return account.strikerInUse.empty() ? context.settings.defaultStrikerId : account.strikerInUse;
}

HttpResponse SetStrikerInUse(const EndpointContext& context, const HttpRequest& request) {
  HttpResponse refusal;
  std::optional<StrikerCall> opened = OpenStrikerCall(context, request, refusal);
  if (!opened) return refusal;
  const SealedCall& call = opened->opened.sealed;
  const store::AccountId account = opened->opened.account.id;
  const std::string* strikerId = &opened->strikerId;
  // The store keeps the default as no choice at all, so a later change of the default
  // striker reaches the accounts that never chose another.
  const bool isDefault = *strikerId == context.settings.defaultStrikerId;
  store::Status status =
      context.store.SetStrikerInUse(account, isDefault ? std::string_view() : *strikerId);
  if (status == store::Status::NotOwned) return Refuse(409, "striker not owned");
  if (status != store::Status::Ok) return RefuseStore(status);
  return Seal(call.session.handshakeKey, call.token, {{"strikerInUse", *strikerId}},
              "account " + std::to_string(account) + " plays with " + *strikerId);
}

}  // namespace server::backend
