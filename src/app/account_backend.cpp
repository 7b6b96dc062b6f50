/*
 * Passes the root's session calls on to the account client and, where one is set, to the game
 * server's client. It also lets a windowless run keep stepping frames until the account client has
 * no request open. The server pointer can be null, so both socket calls test it and then report no
 * connection or do nothing.
 */
#include "app/account_backend.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "online/db_script.h"
#include "online/server_manager.h"

namespace app {

namespace {

// How often a waiting headless run looks for answers.
constexpr auto kWaitStep = std::chrono::milliseconds(5);

}  // namespace

bool AccountSession::IsSocketConnected() const {
  return server_ != nullptr && server_->IsSocketConnected();
}

void AccountSession::CloseSocket() {
  if (server_ != nullptr) server_->CloseSocket();
}

bool AccountSession::IsLoggedIn() const {
  return db_.IsLoggedIn();
}

void AccountSession::StartHandshake() {
  db_.HandShake();
}

online::DBScript& AddAccountBackend() {
  return engine::GameObject::Create("DBScript").AddComponent<online::DBScript>();
}

std::int64_t FinishBackendRequests(engine::Engine& engine, engine::Backend& backend,
                                   const online::DBScript& db, double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  // The cast is needed because fractional seconds do not convert implicitly to a clock that counts
  // whole ticks.
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(maxSeconds));
  std::int64_t frames = 0;
  while (db.RequestsInFlight() > 0 && !engine.QuitRequested()) {
    if (Clock::now() >= end) {
      engine::log::Warning("app", "the account backend did not answer within {:.0f} s", maxSeconds);
      break;
    }
    // The sleep gives the network real time. A single frame per pass lets the loop test see a
    // request that the last answer started.
    std::this_thread::sleep_for(kWaitStep);
    frames += engine.Run(backend, 1);
  }
  return frames;
}

}  // namespace app
