// The health check that every carrom-server answers on its backend's port, "GET
// <base path>healthz": 200 with what the process holds while it serves, 503 when a part
// it needs is out of reach (the cluster's Redis). For load balancers and operators.
#pragma once

#include <optional>

#include "server/backend/backend.h"

namespace server {
namespace game {
class GameServer;
}
namespace cluster {
class Cluster;
}

/// The answer to `request` when it asks for the health check; none otherwise.
std::optional<backend::HttpResponse> HealthCheck(const backend::HttpRequest& request,
                                                 const std::string& basePath,
                                                 const game::GameServer& game,
                                                 cluster::Cluster* cluster);

}  // namespace server
