// The social tests' server: a real carrom-server on free loopback ports, whose social
// network the stand-in SDK and the login dialog talk to.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "server/server.h"

namespace social::testing {

// The server with its data in `folder`, at a cheap password cost; null (and `error`) when
// it cannot start.
inline std::unique_ptr<server::RunningServer> StartSocialServer(const std::filesystem::path& folder,
                                                                std::string& error) {
  server::Options options;
  options.dataDir = folder.string();
  options.httpPort = 0;
  options.gamePort = 0;
  options.store.passwordCost.log2N = 10;
  return server::RunningServer::Start(options, error);
}

}  // namespace social::testing
