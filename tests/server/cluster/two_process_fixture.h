// Two game servers of one cluster in this process, on the social fixture's store and a real
// Redis: `server_` (the fixture's, where its players connect) and `other_`.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "server/cluster/cluster.h"
#include "server/cluster/test_redis.h"
#include "server/game/social_server_fixture.h"

namespace server::game::testing {

class TwoProcessSocialTest : public SocialServerTest {
 protected:
  void StartCluster() {
    ASSERT_TRUE(redis_.Running()) << redis_.Error();
    for (auto* cluster : {&clusterA_, &clusterB_}) {
      cluster::ClusterSettings settings;
      settings.url = redis_.Url();
      std::string error;
      *cluster = cluster::Cluster::Connect(settings, error);
      ASSERT_NE(*cluster, nullptr) << error;
    }
    GameSettings settings;
    settings.port = 0;
    std::string error;
    settings.cluster = clusterA_.get();
    server_ = GameServer::Start(*store_, settings, error);
    ASSERT_NE(server_, nullptr) << error;
    settings.cluster = clusterB_.get();
    other_ = GameServer::Start(*store_, settings, error);
    ASSERT_NE(other_, nullptr) << error;
  }

  // A player logged in on the other process (the fixture connects to `server_`).
  Player LoggedInOnOther(const std::string& key, const std::string& fbId,
                         const std::string& fbName) {
    std::swap(server_, other_);
    Player player = LoggedIn(key, fbId, fbName);
    std::swap(server_, other_);
    return player;
  }

  void TearDown() override {
    other_.reset();
    SocialServerTest::TearDown();
    clusterA_.reset();
    clusterB_.reset();
  }

  cluster::testing::TestRedis redis_;
  std::unique_ptr<cluster::Cluster> clusterA_, clusterB_;
  std::unique_ptr<GameServer> other_;
};

}  // namespace server::game::testing
