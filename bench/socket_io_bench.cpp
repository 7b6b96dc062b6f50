// The round trip of one small event between our Socket.IO client and server over
// loopback: the client emits, the server's handler sends an answer back, the client's
// Poll() hands it out. Two back-to-back frames each way, so a socket without
// TCP_NODELAY would show the peer's delayed acknowledgement (about 40 ms) here.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "online/wire/socket_io_client.h"
#include "server/socketio/socket_io_server.h"

namespace {

using online::wire::SocketIoClient;
using online::wire::SocketIoClientEvent;
using server::socketio::ConnectionId;

void BM_LoopbackEventRoundTrip(benchmark::State& state) {
  server::socketio::SocketIoServer* serverPointer = nullptr;
  server::socketio::SocketIoServerHandlers handlers;
  handlers.onEvent = [&serverPointer](ConnectionId id, const std::string& name, const nlohmann::json& args) {
    if (name == "aim") {
      serverPointer->Send(id, "OnAimPositionUpdated", args);
      serverPointer->Send(id, "Marker", nullptr);
    }
  };
  server::socketio::SocketIoServerOptions options;
  options.messagesPerSecond = 1e9;  // a benchmark floods on purpose
  options.messageBurst = 1e9;
  server::socketio::SocketIoServer server(options, handlers);
  serverPointer = &server;
  if (!server.Start()) {
    state.SkipWithError("server did not start");
    return;
  }
  SocketIoClient client;
  client.Connect("ws://127.0.0.1:" + std::to_string(server.Port()));
  while (!client.IsConnected()) std::this_thread::yield();
  const nlohmann::json aim = {{"position", {{"x", -1.5e9}, {"y", 0}, {"z", -2.8e9}}},
                              {"direction", {{"x", 0.7}, {"y", 0}, {"z", -0.7}}}};
  for (auto _ : state) {
    client.Emit("aim", aim);
    client.Emit("other", nullptr);
    bool answered = false;
    while (!answered) {
      client.Poll([&answered](const SocketIoClientEvent& e) { answered = answered || e.name == "Marker"; });
      if (!answered) std::this_thread::yield();
    }
  }
  client.Close();
  server.Stop();
}
BENCHMARK(BM_LoopbackEventRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
