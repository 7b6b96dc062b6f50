// "deductCoins": takes gold from the signed-in account, never below zero.
#include <climits>

#include "server/backend/endpoints.h"
#include "server/limits.h"

namespace server::backend {
namespace {

// The whole number in the field `name`, or nullopt when there is none.
std::optional<long long> WholeNumber(const nlohmann::json& data, const char* name) {
  if (!data.contains(name)) return std::nullopt;
  const nlohmann::json& value = data.at(name);
  if (const auto* i = value.get_ptr<const nlohmann::json::number_integer_t*>()) return *i;
  if (const auto* u = value.get_ptr<const nlohmann::json::number_unsigned_t*>())
    if (*u <= static_cast<unsigned long long>(LLONG_MAX)) return static_cast<long long>(*u);
  return std::nullopt;
}

}  // namespace

HttpResponse DeductCoins(const EndpointContext& context, const HttpRequest& request) {
  HttpResponse refusal;
  std::optional<AccountCall> opened =
      OpenAccountCall(context, request, TokenBinding::ToThisAccount, refusal);
  if (!opened) return refusal;
  const SealedCall* call = &opened->sealed;
  const store::Account* account = &opened->account;

  // A whole positive number: a negative amount would be a way to print gold.
  std::optional<long long> amount = WholeNumber(call->data, "amount");
  if (!amount || *amount <= 0 || *amount > limits::kDeductAmount)
    return Refuse(
        400, "amount must be a whole number from 1 to " + std::to_string(limits::kDeductAmount));
  store::Counters delta;
  delta.gold = -*amount;
  store::Result<store::Counters> counters = context.store.AddToCounters(account->id, delta);
  if (counters.status == store::Status::Refused) return Refuse(409, "not enough gold");
  if (!counters.ok()) return RefuseStore(counters.status);
  return Seal(
      call->session.handshakeKey, call->token, {{"gold", counters.value.gold}},
      "deducted " + std::to_string(-delta.gold) + " from account " + std::to_string(account->id));
}

}  // namespace server::backend
