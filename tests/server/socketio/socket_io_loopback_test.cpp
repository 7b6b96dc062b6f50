// Our client against our server over loopback: the connect, events both ways, the
// heartbeat from either side, reconnection, sending to a set and hostile frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>
#include <string>

#include "server/socketio/socket_io_test_support.h"

namespace server::socketio {
namespace {

using online::wire::SocketIoClientEvent;
using online::wire::SocketIoClientOptions;
using namespace std::chrono_literals;
using testing::FastClientOptions;
using testing::LogCapture;
using testing::RecordingClient;
using testing::ServerRecord;
using testing::WaitUntil;
using Kind = SocketIoClientEvent::Kind;

// Fixture that puts a real server on the loopback address and hands each test a record of what its
// handlers saw. Members are destroyed in reverse order, so the server goes before the record its
// handlers point into. The clients a test makes are locals of the test body and are gone before
// either.
class SocketIoLoopback : public ::testing::Test {
 protected:
  // Starts a server with the given heartbeat; `onConnect` runs on the connection's strand.
  void StartServer(int pingIntervalMs = 25000, int pingTimeoutMs = 20000, bool sendPings = true,
                   std::function<void(ConnectionId, const std::string&)> onConnect = {},
                   std::function<void(ConnectionId, const ServerRecord::Event&)> onEvent = {}) {
    SocketIoServerOptions options;
    options.pingIntervalMs = pingIntervalMs;
    options.pingTimeoutMs = pingTimeoutMs;
    options.sendPings = sendPings;
    server = std::make_unique<SocketIoServer>(options, record.Handlers(std::move(onConnect), std::move(onEvent)));
    // The fatal assertions need a function that returns void, so StartServer hands nothing back
    // and tests read the port through Url().
    ASSERT_TRUE(server->Start());
    ASSERT_NE(server->Port(), 0);
  }
  // Asks the running server for its port at each call, so StartServer must come first, and a test
  // that stops or replaces the server keeps the address or port beforehand.
  std::string Url() const { return "ws://127.0.0.1:" + std::to_string(server->Port()); }

  ServerRecord record;  // outlives the server, whose threads call into it
  std::unique_ptr<SocketIoServer> server;
};

TEST_F(SocketIoLoopback, ConnectsAndCarriesEventsBothWaysInOrder) {
  StartServer(25000, 20000, true, [this](ConnectionId id, const std::string& sid) {
    // The handler reads `server` only when a client connects, by which time StartServer has filled
    // the pointer. Sending from inside the handler puts these 101 events ahead of anything the
    // test sends later.
    server->Send(id, "OnConnected", {{"id", sid}});
    for (int i = 0; i < 100; ++i) server->Send(id, "Count", {{"i", i}});
  });
  RecordingClient c(FastClientOptions());
  EXPECT_FALSE(c.client.Emit("early", nullptr)) << "nothing is sent before the connection";
  ASSERT_TRUE(c.client.Connect(Url()));
  // Waiting for the hundredth "Count" fixes the layout of `seen`: the connect at index 0,
  // "OnConnected" at 1, then count i at 2 + i, which makes 102 entries. WaitFor drains on this
  // thread, so `seen` can be read without a lock.
  ASSERT_TRUE(c.WaitFor(Kind::kEvent, 100, "Count"));
  ASSERT_GE(c.seen.size(), 102u);
  EXPECT_EQ(c.seen[0].kind, Kind::kConnected);
  EXPECT_EQ(c.seen[1].name, "OnConnected");
  EXPECT_EQ(c.seen[1].Data()["id"], c.client.Sid()) << "the Socket.IO sid of the acknowledgement";
  for (int i = 0; i < 100; ++i) EXPECT_EQ(c.seen[2 + i].Data()["i"], i);
  EXPECT_TRUE(c.client.IsConnected());

  ASSERT_TRUE(c.client.Emit("action", {{"token", "t"}, {"data", "abc"}}));
  ASSERT_TRUE(c.client.Emit("GetSynced"));
  ASSERT_TRUE(c.client.Emit("pair", nlohmann::json::array({1, "two"})));
  ASSERT_TRUE(WaitUntil([&] { return record.Events().size() == 3; }, 5s));
  // One copy is taken so that all the checks look at the same list. `args` is always the list of
  // arguments: a single object arrives wrapped in an array, an emit without data gives an empty
  // list, and an array is spread into one argument per element.
  const auto events = record.Events();
  EXPECT_EQ(events[0].name, "action");
  EXPECT_EQ(events[0].args, nlohmann::json::array({{{"token", "t"}, {"data", "abc"}}}));
  EXPECT_EQ(events[1].name, "GetSynced");
  EXPECT_TRUE(events[1].args.empty());
  EXPECT_EQ(events[2].args, nlohmann::json::array({1, "two"}));
  EXPECT_EQ(events[0].id, record.Connected().at(0));
}

TEST_F(SocketIoLoopback, PingsKeepAQuietConnectionOpen) {
  StartServer(40, 60);
  RecordingClient c(FastClientOptions());
  ASSERT_TRUE(c.client.Connect(Url()));
  ASSERT_TRUE(c.WaitFor(Kind::kConnected));
  // The wait is six times the 100 ms (40 + 60) after which an unanswered heartbeat ends a
  // connection. The connection count of 1 also rules out a drop followed by a quick reconnection.
  std::this_thread::sleep_for(600ms);  // some fifteen ping rounds
  c.Drain();
  EXPECT_EQ(c.Count(Kind::kDisconnected), 0u);
  EXPECT_EQ(c.client.ConnectionCount(), 1);
  EXPECT_TRUE(record.Disconnected().empty());
}

TEST_F(SocketIoLoopback, TheServerClosesAClientThatStopsAnsweringPings) {
  StartServer(50, 50);
  SocketIoClientOptions options = FastClientOptions();
  // The client stays connected but mute, so only the server's timeout can end the connection.
  // Reconnection is off so that the state after the drop is final and IsConnected() cannot turn
  // true again before it is checked.
  options.answerPings = false;
  options.reconnect = false;
  RecordingClient c(options);
  ASSERT_TRUE(c.client.Connect(Url()));
  ASSERT_TRUE(c.WaitFor(Kind::kConnected));
  ASSERT_TRUE(WaitUntil([&] { return !record.Disconnected().empty(); }, 3s));
  EXPECT_EQ(record.Disconnected()[0].second, "ping timeout");
  EXPECT_TRUE(c.WaitFor(Kind::kDisconnected));
  EXPECT_FALSE(c.client.IsConnected());
}

TEST_F(SocketIoLoopback, TheClientDropsASilentServerAndReconnects) {
  StartServer(50, 50, /*sendPings=*/false);
  RecordingClient c(FastClientOptions());
  ASSERT_TRUE(c.client.Connect(Url()));
  ASSERT_TRUE(c.WaitFor(Kind::kConnected));
  // No ping within interval + timeout (100 ms): the client gives up on the connection...
  ASSERT_TRUE(c.WaitFor(Kind::kDisconnected, 1, {}, 3s));
  // The server stays silent on later connections too, so more than one disconnect may be recorded
  // by now. The search takes the first, whose reason is the one under test.
  const auto it = std::find_if(c.seen.begin(), c.seen.end(), [](const auto& e) { return e.kind == Kind::kDisconnected; });
  EXPECT_EQ(it->name, "no ping from the server in time");
  // ...and makes a new one.
  EXPECT_TRUE(c.WaitFor(Kind::kConnected, 2, {}, 3s));
}

TEST_F(SocketIoLoopback, TheClientReconnectsAfterTheServerDropsTheConnection) {
  StartServer();
  RecordingClient c(FastClientOptions());
  ASSERT_TRUE(c.client.Connect(Url()));
  ASSERT_TRUE(c.WaitFor(Kind::kConnected));
  // The id is kept before the close, because Sid() answers for the current connection and changes
  // with the reconnection. WaitFor counts from the start of the test, so waiting for two connects
  // means the first one and one more.
  const std::string firstSid = c.client.Sid();
  server->Close(record.Connected().at(0));
  ASSERT_TRUE(c.WaitFor(Kind::kConnected, 2));
  EXPECT_EQ(c.Count(Kind::kDisconnected), 1u);
  EXPECT_NE(c.client.Sid(), firstSid) << "each connection gets a new id";
  ASSERT_EQ(record.Connected().size(), 2u);
  EXPECT_NE(record.Connected()[0], record.Connected()[1]);
  ASSERT_TRUE(c.client.Emit("after", nullptr));
  EXPECT_TRUE(WaitUntil([&] { return record.Events().size() == 1; }, 5s));
  EXPECT_EQ(record.Events().at(0).id, record.Connected()[1]);
}

TEST_F(SocketIoLoopback, TheClientReconnectsWhenTheServerComesBack) {
  StartServer();
  // The port is saved while the server runs. The client goes on retrying the address it was given,
  // so the second server must listen on the same one to be found.
  const std::uint16_t port = server->Port();
  RecordingClient c(FastClientOptions());
  ASSERT_TRUE(c.client.Connect(Url()));
  ASSERT_TRUE(c.WaitFor(Kind::kConnected));
  server->Stop();
  ASSERT_TRUE(c.WaitFor(Kind::kDisconnected));
  EXPECT_FALSE(c.client.Emit("lost", nullptr)) << "emitting while disconnected is refused";
  std::this_thread::sleep_for(300ms);  // a few refused attempts
  SocketIoServerOptions options;
  options.port = port;
  // The first server was stopped above and has given up the port. Its object is destroyed by this
  // assignment, before the new server's Start() tries to listen.
  server = std::make_unique<SocketIoServer>(options, record.Handlers());
  ASSERT_TRUE(server->Start());
  EXPECT_TRUE(c.WaitFor(Kind::kConnected, 2));
}

TEST_F(SocketIoLoopback, SendToASetReachesOnlyItsMembers) {
  StartServer();
  std::vector<std::unique_ptr<RecordingClient>> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(std::make_unique<RecordingClient>(FastClientOptions()));
    ASSERT_TRUE(clients.back()->client.Connect(Url()));
    ASSERT_TRUE(clients.back()->WaitFor(Kind::kConnected));
  }
  ASSERT_TRUE(WaitUntil([&] { return record.Connected().size() == 3; }, 5s));
  // Which connection id belongs to which client: each says its sid.
  for (auto& c : clients) ASSERT_TRUE(c->client.Emit("me", c->client.Sid()));
  ASSERT_TRUE(WaitUntil([&] { return record.Events().size() == 3; }, 5s));
  // Three connections deliver their "me" events in no fixed order, so position says nothing about
  // the sender. The sid in the arguments ties each client to the connection id the server uses.
  std::map<std::string, ConnectionId> idOfSid;
  for (const auto& e : record.Events()) idOfSid[e.args.at(0).get<std::string>()] = e.id;
  const ConnectionId room[] = {idOfSid[clients[0]->client.Sid()], idOfSid[clients[2]->client.Sid()], 999999};
  EXPECT_EQ(server->SendToSet(room, "OnBroadCastedData", {{"data", "x"}}), 2u) << "the unknown id is skipped";
  const ConnectionId all[] = {record.Connected()[0], record.Connected()[1], record.Connected()[2]};
  // The marker follows the broadcast on every connection and frames keep their order. Once a
  // client has seen it, a broadcast meant for that client would have been seen as well, so the
  // count of 0 for the middle client is final and needs no sleep.
  EXPECT_EQ(server->SendToSet(all, "Marker", nullptr), 3u);
  for (auto& c : clients) ASSERT_TRUE(c->WaitFor(Kind::kEvent, 1, "Marker"));
  EXPECT_EQ(clients[0]->Count(Kind::kEvent, "OnBroadCastedData"), 1u);
  EXPECT_EQ(clients[1]->Count(Kind::kEvent, "OnBroadCastedData"), 0u);
  EXPECT_EQ(clients[2]->Count(Kind::kEvent, "OnBroadCastedData"), 1u);
  EXPECT_EQ(server->ConnectedCount(), 3u);
}

TEST_F(SocketIoLoopback, HostileFramesAreDroppedWithOneLineAndTheConnectionSurvives) {
  StartServer();
  RecordingClient c(FastClientOptions());
  ASSERT_TRUE(c.client.Connect(Url()));
  ASSERT_TRUE(c.WaitFor(Kind::kConnected));
  LogCapture log;
  const std::string hostile[] = {
      "9",                                               // bad Engine.IO type
      "4",                                               // message without a packet
      "49[\"x\"]",                                       // bad Socket.IO type
      "42[\"truncated\"",                                // truncated JSON
      "42{\"not\":\"an array\"}",                        // event that is no array
      "42/elsewhere,[\"x\"]",                            // wrong namespace
      "451-[\"bin\",{\"_placeholder\":true,\"num\":0}]",  // binary event
      "42[\"big\",\"" + std::string(70 * 1024, 'x') + "\"]",  // over the frame limit
  };
  for (const auto& frame : hostile) ASSERT_TRUE(c.client.SendRawFrame(frame)) << frame.substr(0, 16);
  // Emit checks the size before sending, so this text never reaches the server and adds nothing to
  // the dropped lines. The oversized frame in the list gets there because SendRawFrame passes it
  // on unchecked.
  EXPECT_FALSE(c.client.Emit("tooLong", std::string(70 * 1024, 'x'))) << "over the server's maxPayload";
  // The valid event travels behind the hostile frames on the same connection. When it is recorded
  // the server has dealt with all eight, so the log can be counted at once.
  ASSERT_TRUE(c.client.Emit("valid", 1));
  ASSERT_TRUE(WaitUntil([&] { return record.Events().size() == 1; }, 5s));
  EXPECT_EQ(record.Events()[0].name, "valid");
  std::size_t dropped = 0;
  for (const auto& line : log.Lines()) {
    if (line.find("dropped") != std::string::npos) ++dropped;
  }
  EXPECT_EQ(dropped, std::size(hostile)) << "one line per dropped frame";
  EXPECT_TRUE(c.client.IsConnected());
  EXPECT_TRUE(record.Disconnected().empty());
}

TEST_F(SocketIoLoopback, AFloodOverTheMessageRateIsCutAndTheConnectionSurvives) {
  StartServer();
  SocketIoClientOptions options = FastClientOptions();
  // Room for 1000 outgoing messages lets the client accept all 400 emits, so what goes missing is
  // cut by the server and not refused by the client.
  options.maxOutgoing = 1000;
  RecordingClient c(options);
  ASSERT_TRUE(c.client.Connect(Url()));
  ASSERT_TRUE(c.WaitFor(Kind::kConnected));
  LogCapture log;
  for (int i = 0; i < 400; ++i) ASSERT_TRUE(c.client.Emit("flood", i));
  std::this_thread::sleep_for(1500ms);  // the bucket refills
  ASSERT_TRUE(c.client.Emit("after", nullptr));
  ASSERT_TRUE(WaitUntil([&] { return !record.Events().empty() && record.Events().back().name == "after"; }, 5s));
  // The last event is "after", which is not part of the flood, so it is taken off.
  const std::size_t received = record.Events().size() - 1;
  EXPECT_GE(received, 100u);  // the burst, less what the connect itself took
  EXPECT_LT(received, 400u);
  // Each run of dropped frames is reported once, with its count, when the connection may
  // send again. A slow machine can deliver the flood slowly enough for the bucket to refill
  // in the middle, which cuts it into two runs: count the frames, not the lines.
  std::size_t reported = 0, lines = 0;
  for (const auto& line : log.Lines()) {
    const auto at = line.find(" frames were dropped over the message rate");
    if (at == std::string::npos) continue;
    ++lines;
    // Cuts out the number in front of the matched text. In "tag: 250 frames were dropped..." the
    // match is at 8, the space before the number at 4, so the number starts at 5 and is 3
    // characters long, giving 250.
    const auto start = line.rfind(' ', at - 1) + 1;
    reported += std::stoul(line.substr(start, at - start));
  }
  EXPECT_EQ(reported, 400u - received) << "every dropped frame counted";
  EXPECT_LE(lines, 3u) << "a line per run of dropped frames, not one per frame";
  EXPECT_TRUE(c.client.IsConnected());
}

TEST_F(SocketIoLoopback, TheClientDropsAnOversizedFrameAndReadsTheNext) {
  StartServer(25000, 20000, true, [this](ConnectionId id, const std::string&) {
    // 65536 characters against the client's limit of 4096. "Small" goes second, so its arrival
    // shows that the client found the start of the next frame after skipping the huge one.
    server->Send(id, "Huge", std::string(64 * 1024, 'h'));
    server->Send(id, "Small", 1);
  });
  SocketIoClientOptions options = FastClientOptions();
  options.maxFrameBytes = 4096;
  RecordingClient c(options);
  LogCapture log;
  ASSERT_TRUE(c.client.Connect(Url()));
  ASSERT_TRUE(c.WaitFor(Kind::kEvent, 1, "Small"));
  EXPECT_EQ(c.Count(Kind::kEvent, "Huge"), 0u);
  EXPECT_EQ(log.CountContaining("longer than 4096 bytes dropped"), 1u);
  EXPECT_EQ(c.client.ConnectionCount(), 1);
}

TEST_F(SocketIoLoopback, AConnectToAnotherNamespaceIsRefused) {
  StartServer();
  SocketIoClientOptions options = FastClientOptions();
  options.nsp = "/admin";
  options.reconnect = false;
  RecordingClient c(options);
  // Connect() returning true means only that the attempt has begun. The refusal comes later as a
  // disconnect event, the first thing seen, with the reason in its name.
  ASSERT_TRUE(c.client.Connect(Url()));
  ASSERT_TRUE(c.WaitFor(Kind::kDisconnected));
  EXPECT_NE(c.seen[0].name.find("refused the namespace: Invalid namespace"), std::string::npos) << c.seen[0].name;
  EXPECT_EQ(c.Count(Kind::kConnected), 0u);
  EXPECT_TRUE(record.Connected().empty());
}

TEST_F(SocketIoLoopback, ClosingTheClientJoinsItsThreadAndTellsTheServer) {
  StartServer();
  auto c = std::make_unique<RecordingClient>(FastClientOptions());
  ASSERT_TRUE(c->client.Connect(Url()));
  ASSERT_TRUE(c->WaitFor(Kind::kConnected));
  // Close() leaves the events already queued in place, so one Drain() afterwards finds the
  // disconnect without waiting. The count of exactly one shows that closing is not reported twice.
  c->client.Close();
  EXPECT_FALSE(c->client.IsConnected());
  c->Drain();
  EXPECT_EQ(c->Count(Kind::kDisconnected), 1u);
  c.reset();
  EXPECT_TRUE(WaitUntil([&] { return record.Disconnected().size() == 1; }, 5s));
  EXPECT_EQ(server->ConnectedCount(), 0u);
}

TEST_F(SocketIoLoopback, AnAttemptThatCannotConnectIsRetriedThenReported) {
  StartServer();
  const std::string url = Url();
  server->Stop();  // nothing listens there now
  SocketIoClientOptions options = FastClientOptions();
  options.reconnectAttempts = 3;
  RecordingClient c(options);
  ASSERT_TRUE(c.client.Connect(url));
  // The failed attempts are not reported one by one: a single disconnect comes once the retries
  // are used up, and no connect precedes it.
  ASSERT_TRUE(c.WaitFor(Kind::kDisconnected, 1, {}, 5s));
  EXPECT_EQ(c.Count(Kind::kConnected), 0u);
  EXPECT_FALSE(c.client.Connect("ws://nowhere")) << "an address without a port";
}

}  // namespace
}  // namespace server::socketio
