// "getPartiesStats": the election's wins per party, plain JSON for anyone; win counts are
// texts holding integers, as the election screen reads them. Every party of the election
// is listed, with "0" before its first win, so the screen has all of them to show; any
// other name the store holds follows in its place by name.
#include <map>

#include "server/backend/endpoints.h"
#include "server/store/election_parties.h"

namespace server::backend {

HttpResponse PartiesStats(const EndpointContext& context, const HttpRequest&) {
  store::Result<std::vector<store::PartyWins>> stats = context.store.PartiesStats();
  if (!stats.ok()) return RefuseStore(stats.status);
  std::map<std::string, std::int64_t> wins;
  for (std::string_view party : store::kElectionParties) wins[std::string(party)] = 0;
  for (const store::PartyWins& party : stats.value) wins[party.partyName] = party.winCount;
  nlohmann::json parties = nlohmann::json::array();
  for (const auto& [name, count] : wins)
    parties.push_back({{"partyName", name}, {"winCount", std::to_string(count)}});
  HttpResponse response;
  response.contentType = "application/json";
  response.body = nlohmann::json{{"parties", std::move(parties)}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
  response.outcome = std::to_string(wins.size()) + " parties";
  return response;
}

}  // namespace server::backend
