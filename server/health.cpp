/*
 * Answers any request whose path is the base path plus "healthz" with a JSON report of the game's
 * room and waiting counts, and turns it into a 503 when a cluster is given but not healthy.
 */
#include "server/health.h"

#include <nlohmann/json.hpp>

#include "server/cluster/cluster.h"
#include "server/game/game_server.h"

namespace server {

// A null `cluster` leaves out "process" and "redis", and the status stays "ok".
std::optional<backend::HttpResponse> HealthCheck(const backend::HttpRequest& request,
                                                 const std::string& basePath,
                                                 const game::GameServer& game,
                                                 cluster::Cluster* cluster) {
  // Without a '?', find gives npos and substr keeps the whole target.
  const std::string path = request.target.substr(0, request.target.find('?'));
  if (path != basePath + "healthz") return std::nullopt;
  backend::HttpResponse response;
  response.contentType = "application/json";
  nlohmann::json body = {{"status", "ok"}, {"rooms", game.Rooms()}, {"waiting", game.Waiting()}};
  if (cluster) {
    body["process"] = cluster->ProcessId();
    const bool reachable = cluster->Healthy();
    body["redis"] = reachable ? "ok" : "unreachable";
    if (!reachable) {
      body["status"] = "degraded";
      response.status = 503;
    }
  }
  response.body = body.dump();
  response.outcome = body["status"];
  return response;
}

}  // namespace server
