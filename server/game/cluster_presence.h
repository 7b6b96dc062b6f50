// Friend presence shared by the processes of a cluster: each process keeps its own
// connections in memory and writes them to the cluster's Redis as well, so that a friend
// online on another process is found there. A player found on another process gets the
// cluster's number for his connection (remote_seats.h), and what is sent to it goes to his
// process, which sends it on.
#pragma once

#include <memory>

#include "server/game/remote_seats.h"
#include "server/game/social_presence.h"

namespace server::cluster {
class Cluster;
}

namespace server::game {

/// The presence of one process alone without `cluster`, else the cluster's.
std::unique_ptr<SocialPresence> MakePresence(cluster::Cluster* cluster, RemoteSeats& remote);

}  // namespace server::game
