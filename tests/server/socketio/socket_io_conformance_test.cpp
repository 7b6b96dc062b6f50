// Our two ends against the official Socket.IO 4 implementations (npm's socket.io and
// socket.io-client, run by Node.js; tests/server/socketio/peers/install-peers puts them
// in the build folder). A missing peer fails these tests: they must never pass unseen.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "server/socketio/node_peer.h"
#include "server/socketio/socket_io_test_support.h"

namespace server::socketio {
namespace {

using online::wire::SocketIoClientEvent;
using namespace std::chrono_literals;
using testing::FastClientOptions;
using testing::NodePeer;
using testing::RecordingClient;
using testing::ServerRecord;
using testing::WaitUntil;
using Kind = SocketIoClientEvent::Kind;

// Starts the official server with the given heartbeat and returns its port, or 0.
int StartOfficialServer(NodePeer& peer) {
  if (!peer.Running()) return 0;
  const auto line = peer.WaitForLine("port ", 10s);
  // Skips the five characters of "port ", so "port 40123" gives 40123; 0 can stand for failure
  // because the callers treat it as no server.
  return line ? std::stoi(line->substr(5)) : 0;
}

TEST(SocketIoConformance, OurClientTalksToTheOfficialServerThroughItsPings) {
  NodePeer peer("official_server.js", {"100", "100"});
  ASSERT_TRUE(peer.Running()) << peer.Error();
  const int port = StartOfficialServer(peer);
  ASSERT_NE(port, 0) << "the official server did not start (is socket.io installed?)";

  RecordingClient c(FastClientOptions());
  ASSERT_TRUE(c.client.Connect("ws://127.0.0.1:" + std::to_string(port)));
  // Waiting for the later event means the connection notice is already recorded, so the next
  // checks can use fixed positions 0 and 1.
  ASSERT_TRUE(c.WaitFor(Kind::kEvent, 1, "OnConnected"));
  EXPECT_EQ(c.seen.at(0).kind, Kind::kConnected);
  EXPECT_EQ(c.seen.at(1).Data()["id"], c.client.Sid()) << "the server's socket.id is our sid";
  ASSERT_TRUE(peer.WaitForLine("connection " + c.client.Sid(), 5s));

  ASSERT_TRUE(c.client.Emit("echo", {{"token", "t"}, {"n", 1.5}}));
  ASSERT_TRUE(c.WaitFor(Kind::kEvent, 1, "echoed"));
  // Searched by name, since other entries may sit before the echo.
  const auto echoed = std::find_if(c.seen.begin(), c.seen.end(), [](const auto& e) { return e.name == "echoed"; });
  EXPECT_EQ(echoed->Data(), nlohmann::json({{"token", "t"}, {"n", 1.5}}));

  // Ten rounds of 100 ms pings answered: the server keeps the connection.
  std::this_thread::sleep_for(1s);
  c.Drain();
  EXPECT_EQ(c.Count(Kind::kDisconnected), 0u);
  EXPECT_EQ(c.client.ConnectionCount(), 1);
  ASSERT_TRUE(c.client.Emit("echo", nlohmann::json::array({"two", "args"})));
  // The count covers the whole recording, so 2 means the first echo plus this one.
  ASSERT_TRUE(c.WaitFor(Kind::kEvent, 2, "echoed"));
  EXPECT_EQ(c.seen.back().args, nlohmann::json::array({"two", "args"}));
  // Passing means waiting the full 200 ms. A disconnect printed during the earlier sleep would be
  // caught too, because nothing has read the peer's output since the connection line.
  EXPECT_FALSE(peer.WaitForLine("disconnect", 200ms)) << "the official server dropped us";
}

TEST(SocketIoConformance, TheOfficialServerTimesOutASilentClientWhichReconnects) {
  NodePeer peer("official_server.js", {"100", "100"});
  ASSERT_TRUE(peer.Running()) << peer.Error();
  const int port = StartOfficialServer(peer);
  ASSERT_NE(port, 0) << "the official server did not start (is socket.io installed?)";

  auto options = FastClientOptions();
  // The client stays connected but leaves pings unanswered, so with 100 ms for both heartbeat
  // values the server should give up after roughly 200 ms.
  options.answerPings = false;
  RecordingClient c(options);
  ASSERT_TRUE(c.client.Connect("ws://127.0.0.1:" + std::to_string(port)));
  ASSERT_TRUE(c.WaitFor(Kind::kConnected));
  ASSERT_TRUE(peer.WaitForLine("disconnect ping timeout", 5s));
  EXPECT_TRUE(c.WaitFor(Kind::kDisconnected));
  // The first connection is still counted, so the second one is the reconnect.
  EXPECT_TRUE(c.WaitFor(Kind::kConnected, 2)) << "a new connection after the time-out";
}

TEST(SocketIoConformance, TheOfficialClientTalksToOurServer) {
  ServerRecord record;
  SocketIoServerOptions options;
  options.pingIntervalMs = 100;
  options.pingTimeoutMs = 100;
  // Declared before it is created because the handler captures the variable by reference and uses
  // it only when a reply arrives, after the assignment. The record comes earlier still, so it
  // outlives the server that reports to it.
  std::unique_ptr<SocketIoServer> server;
  server = std::make_unique<SocketIoServer>(options, record.Handlers({}, [&](ConnectionId id, const ServerRecord::Event& e) {
    if (e.name == "reply") server->Send(id, "bye", nullptr);
  }));
  ASSERT_TRUE(server->Start());

  NodePeer peer("official_client.js", {"http://127.0.0.1:" + std::to_string(server->Port())});
  ASSERT_TRUE(peer.Running()) << peer.Error();
  const auto connected = peer.WaitForLine("connect", 10s);
  ASSERT_TRUE(connected) << "the official client did not connect (is socket-io-client installed?)";
  ASSERT_EQ(*connected, "connect " + record.Sids().at(0)) << "it took the sid of our acknowledgement";

  // Several heartbeats go by before the first event: the official client answers them.
  std::this_thread::sleep_for(700ms);
  // With a 100 ms interval and a 100 ms timeout, a silent client would be overdue well within the
  // 700 ms sleep, so an empty list shows that the heartbeats were answered.
  EXPECT_TRUE(record.Disconnected().empty());
  ASSERT_TRUE(server->Send(record.Connected().at(0), "welcome", {{"room", "R1"}, {"seat", 2}}));
  ASSERT_TRUE(peer.WaitForLine("welcome", 5s));
  // WaitForLine stops reading at its match, so the welcome line is the last one kept. The
  // comparison is on exact text, including key order and spacing.
  EXPECT_EQ(peer.Lines().back(), R"(welcome {"room":"R1","seat":2})");
  // The printed line says nothing about when the client's reply reaches the server, so the record
  // is polled before its first event is read.
  ASSERT_TRUE(WaitUntil([&] { return !record.Events().empty(); }, 5s));
  const auto reply = record.Events().at(0);
  EXPECT_EQ(reply.name, "reply");
  EXPECT_EQ(reply.args.at(0)["got"], nlohmann::json({{"room", "R1"}, {"seat", 2}}));
  EXPECT_EQ(reply.args.at(0)["from"], "official client");
  // The handler answers "reply" with "bye", which lets the script finish. A timeout yields no
  // value and a signal yields 128 or more, so either one fails this check as well.
  EXPECT_EQ(peer.Wait(5s), 0) << "the official client saw our goodbye and left";
  // The process ending and the server noticing it are separate moments, hence another wait;
  // exactly one disconnect is expected.
  EXPECT_TRUE(WaitUntil([&] { return record.Disconnected().size() == 1; }, 5s));
  server->Stop();
}

}  // namespace
}  // namespace server::socketio
