// A crowd of game clients for the game server's load benchmark: rooms of two on loopback,
// the turn holder streaming aim updates and striking at a steady pace, every relayed aim
// and strike timed from its sending to its receipt by the other player.
//
// Each client speaks Engine.IO 4 / Socket.IO 5 over a WebSocket (online/wire framing) and
// sends what the game sends: the request envelope (access token, and the command with its
// data sealed with the client's key) as the event "action". Against our game server a
// client logs in ("onLogin") and joins a two-player room through the matchmaker; against a
// bare relay ("socketio_relay.js") it joins the room the crowd names instead and seals
// with the room's key, which both players then share.
//
// The send time travels inside the message (the aim's position and the strike's striker
// position carry it in microseconds as their x, well within the board), so the receiver
// needs no table of what was sent. Both ends are this process: one clock.
//
// Threads: one io_context served by a few threads (not one per client); each client's
// work runs on its own strand, one write in flight at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bench::load {

/// Which server the crowd talks to.
enum class Peer {
  kOurs,      // carrom-server: login, matchmaking, the room's checks and relays
  kOfficial,  // the official Socket.IO server running the relay script
};

/// A signed-up account (our server only): what the game keeps after its sign-up.
struct Account {
  std::string userId;
  std::string password;
  std::string token;
  std::string key;  // the handshake key
};

struct CrowdSettings {
  Peer peer = Peer::kOurs;
  std::uint16_t port = 0;  // on 127.0.0.1
  /// Several processes of one cluster: client i connects to ports[i % size] (and `port`
  /// is not used).
  std::vector<std::uint16_t> ports;
  int rooms = 1000;
  /// Our server: one account per client (2 per room).
  std::vector<Account> accounts;
  int threads = 4;
  /// The turn holder's aim updates, and how long its turn lasts until it strikes.
  std::chrono::milliseconds aimInterval{100};
  std::chrono::milliseconds strikeEvery{5000};
  /// After a strike arrives, the time the receiver's board takes to play it before his
  /// own turn starts (part of strikeEvery).
  std::chrono::milliseconds shotTime{500};
};

/// What the crowd saw within a measuring window.
struct Measured {
  std::vector<double> aimMs;     // relay latency of each aim update received
  std::vector<double> strikeMs;  // relay latency of each strike received
  std::uint64_t aimsSent = 0;
  std::uint64_t strikesSent = 0;
  double seconds = 0;  // the window's length
};

class Crowd {
 public:
  explicit Crowd(CrowdSettings settings);
  ~Crowd();  // stops
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  /// Connects every client; each logs in (or joins) and starts playing when its room
  /// starts.
  void Start();
  /// Waits until every room plays or `timeout` passes; the rooms playing.
  int WaitPlaying(std::chrono::seconds timeout);
  /// Starts a measuring window: from now, what is sent counts.
  void BeginWindow();
  /// Ends the window: what was sent in it and has arrived within `grace` after its end.
  Measured EndWindow(std::chrono::milliseconds grace = std::chrono::milliseconds(1000));
  /// Clients whose connection failed or ended, and the first reason.
  int Failed() const;
  std::string FirstFailure() const;
  /// Closes every connection and waits for the threads. Idempotent.
  void Stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace bench::load
