// "getPartiesStats": the election's wins per party, plain JSON for anyone; win counts are
// texts holding integers, as the election screen reads them.
#include "server/backend/endpoints.h"

namespace server::backend {

HttpResponse PartiesStats(const EndpointContext& context, const HttpRequest&) {
  store::Result<std::vector<store::PartyWins>> stats = context.store.PartiesStats();
  if (!stats.ok()) return RefuseStore(stats.status);
  nlohmann::json parties = nlohmann::json::array();
  for (const store::PartyWins& party : stats.value)
    parties.push_back(
        {{"partyName", party.partyName}, {"winCount", std::to_string(party.winCount)}});
  HttpResponse response;
  response.contentType = "application/json";
  response.body = nlohmann::json{{"parties", std::move(parties)}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
  response.outcome = std::to_string(stats.value.size()) + " parties";
  return response;
}

}  // namespace server::backend
