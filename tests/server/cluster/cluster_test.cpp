// The cluster's shared state on a real Redis: addresses, the matchmaking queues' scripts,
// room records, presence, the relay between processes and a process that dies.
#include "server/cluster/cluster.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "server/cluster/redis_client.h"
#include "server/cluster/test_redis.h"

namespace server::cluster {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

TEST(RedisUrl, ReadsTcpAndUnixAddressesAndRefusesTheRest) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    int port;
    const char* path;
  };
  const Case cases[] = {
      {"redis://127.0.0.1:6380", true, "127.0.0.1", 6380, ""},
      {"redis://cache.internal", true, "cache.internal", 6379, ""},
      {"redis://localhost:6379/", true, "localhost", 6379, ""},
      {"unix:///run/redis/redis.sock", true, "", 6379, "/run/redis/redis.sock"},
      {"unix://", false, "", 0, ""},
      {"redis://:6379", false, "", 0, ""},
      {"redis://host:0", false, "", 0, ""},
      {"redis://host:70000", false, "", 0, ""},
      {"redis://host:12ab", false, "", 0, ""},
      {"redis://user:secret@host:1", false, "", 0, ""},
      {"http://host:6379", false, "", 0, ""},
  };
  for (const Case& c : cases) {
    RedisAddress address;
    std::string error;
    EXPECT_EQ(ParseRedisUrl(c.url, address, error), c.ok) << c.url;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.url;
      continue;
    }
    EXPECT_EQ(address.host, c.host) << c.url;
    EXPECT_EQ(address.path, c.path) << c.url;
    if (address.path.empty()) {
      EXPECT_EQ(address.port, c.port) << c.url;
    }
  }
}

TEST(RedisClient, ANoServerAddressIsAnErrorNotAHang) {
  RedisAddress address;
  std::string error;
  ASSERT_TRUE(ParseRedisUrl("unix:///nonexistent/redis.sock", address, error));
  EXPECT_EQ(RedisClient::Connect(address, error), nullptr);
  EXPECT_NE(error.find("cannot reach Redis"), std::string::npos) << error;
}

class ClusterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(redis.Running()) << redis.Error(); }

  std::unique_ptr<Cluster> Join(std::chrono::milliseconds deadAfter = 3s) {
    ClusterSettings settings;
    settings.url = redis.Url();
    settings.heartbeat = 50ms;
    settings.deadAfter = deadAfter;
    std::string error;
    std::unique_ptr<Cluster> cluster = Cluster::Connect(settings, error);
    EXPECT_NE(cluster, nullptr) << error;
    if (cluster) cluster->Start([](const std::string&, const json&) {}, [] { return json{}; });
    return cluster;
  }

  static std::string Waiter(const Cluster& on, int connection) {
    return json{{"process", on.ProcessId()}, {"connection", connection}}.dump();
  }

  testing::TestRedis redis;
};

TEST_F(ClusterTest, AQueueCompletesARoomWithItsOldestLiveWaitersAcrossProcesses) {
  auto a = Join(), b = Join();
  ASSERT_TRUE(a && b);
  // Four-player queue: three wait (two processes), the fourth completes the room.
  EXPECT_EQ(a->Enqueue("4:0:0", Waiter(*a, 1), 3)->size(), 0u);
  EXPECT_EQ(b->Enqueue("4:0:0", Waiter(*b, 1), 3)->size(), 0u);
  EXPECT_EQ(a->Enqueue("4:0:0", Waiter(*a, 2), 3)->size(), 0u);
  // Another table's queue is another queue.
  EXPECT_EQ(b->Enqueue("4:1:0", Waiter(*b, 9), 3)->size(), 0u);
  std::optional<std::vector<json>> room = b->Enqueue("4:0:0", Waiter(*b, 2), 3);
  ASSERT_TRUE(room);
  ASSERT_EQ(room->size(), 3u);
  EXPECT_EQ((*room)[0]["process"], a->ProcessId());
  EXPECT_EQ((*room)[0]["connection"], 1);
  EXPECT_EQ((*room)[1]["process"], b->ProcessId());
  EXPECT_EQ((*room)[2]["connection"], 2);
  // The queue is empty again: the next waiter waits.
  EXPECT_EQ(a->Enqueue("4:0:0", Waiter(*a, 3), 3)->size(), 0u);
}

TEST_F(ClusterTest, TheBotWaitTakesTheWholeQueueOnlyWhileItsWaiterStillWaits) {
  auto a = Join(), b = Join();
  ASSERT_TRUE(a && b);
  const std::string first = Waiter(*a, 1), second = Waiter(*b, 1);
  a->Enqueue("4:0:0", first, 3);
  b->Enqueue("4:0:0", second, 3);
  std::vector<json> taken = a->TakeQueueWith("4:0:0", first);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[1]["process"], b->ProcessId());
  // The second waiter's bot wait ends later: it was seated already, nothing is taken.
  EXPECT_TRUE(b->TakeQueueWith("4:0:0", second).empty());
  // A waiter who left is out of the queue.
  const std::string third = Waiter(*a, 3);
  a->Enqueue("2:0:0", third, 1);
  a->Dequeue("2:0:0", third);
  EXPECT_TRUE(a->TakeQueueWith("2:0:0", third).empty());
  EXPECT_EQ(b->Enqueue("2:0:0", Waiter(*b, 4), 1)->size(), 0u);
}

TEST_F(ClusterTest, AWaiterOfAProcessThatDiedIsNeverSeated) {
  auto a = Join(), b = Join(200ms);
  ASSERT_TRUE(a && b);
  b->Enqueue("2:0:0", Waiter(*b, 1), 1);
  const std::string gone = b->ProcessId();
  // The process is gone, and its heartbeat with it.
  b->Stop();
  ASSERT_FALSE(a->IsAlive(gone));
  EXPECT_EQ(a->Enqueue("2:0:0", Waiter(*a, 1), 1)->size(), 0u) << "seated with a dead waiter";
  EXPECT_TRUE(a->IsAlive(a->ProcessId()));
}

TEST_F(ClusterTest, ARoomRecordFindsItsOwnerFromAnySeatUntilTheRoomIsForgotten) {
  auto a = Join(), b = Join();
  ASSERT_TRUE(a && b);
  a->RecordRoom("room1", {{"owner", a->ProcessId()}, {"players", 2}}, {"sidA", "sidB"});
  std::optional<json> found = b->RoomOfSeat("sidB");
  ASSERT_TRUE(found);
  EXPECT_EQ((*found)["owner"], a->ProcessId());
  EXPECT_EQ((*found)["id"], "room1");
  // A rejoin moves the seat to its new socket id.
  a->MoveSeat("sidB", "sidB2", "room1");
  EXPECT_FALSE(b->RoomOfSeat("sidB"));
  EXPECT_TRUE(b->RoomOfSeat("sidB2"));
  a->ForgetRoom("room1", {"sidA", "sidB2"});
  EXPECT_FALSE(b->RoomOfSeat("sidA"));
  EXPECT_FALSE(b->RoomOfSeat("sidB2"));
}

TEST_F(ClusterTest, MessagesReachTheirProcessInTheOrderSentAndNoOther) {
  ClusterSettings settings;
  settings.url = redis.Url();
  std::string error;
  auto a = Cluster::Connect(settings, error), b = Cluster::Connect(settings, error);
  ASSERT_TRUE(a && b) << error;
  std::mutex mutex;
  std::vector<int> toA, toB;
  a->Start([&](const std::string&, const json& m) {
    std::lock_guard lock(mutex);
    toA.push_back(m["n"]);
  }, [] { return json{}; });
  b->Start([&](const std::string& from, const json& m) {
    std::lock_guard lock(mutex);
    EXPECT_EQ(from, a->ProcessId());
    toB.push_back(m["n"]);
  }, [] { return json{}; });
  for (int n = 0; n < 200; ++n) ASSERT_TRUE(a->SendTo(b->ProcessId(), {{"n", n}}));
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < end) {
    {
      std::lock_guard lock(mutex);
      if (toB.size() == 200) break;
    }
    std::this_thread::sleep_for(5ms);
  }
  std::lock_guard lock(mutex);
  ASSERT_EQ(toB.size(), 200u);
  for (int n = 0; n < 200; ++n) EXPECT_EQ(toB[static_cast<std::size_t>(n)], n);
  EXPECT_TRUE(toA.empty());
}

TEST_F(ClusterTest, PresenceListsTheLiveProcessesEntriesOnly) {
  auto a = Join(), b = Join(200ms);
  ASSERT_TRUE(a && b);
  a->PutPresence("fb-alice", "a:1", {{"connection", 1}});
  b->PutPresence("fb-alice", "b:1", {{"connection", 1}});
  EXPECT_EQ(a->PresenceOf("fb-alice").size(), 2u);
  b->DropPresence("fb-alice", "b:1");
  EXPECT_EQ(a->PresenceOf("fb-alice").size(), 1u);
  b->PutPresence("fb-alice", "b:2", {{"connection", 2}});
  b->Stop();
  std::this_thread::sleep_for(300ms);
  std::vector<json> left = a->PresenceOf("fb-alice");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["process"], a->ProcessId());
}

}  // namespace
}  // namespace server::cluster
