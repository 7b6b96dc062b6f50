// CarromManager: what the arcade rules reach through it: the room's records, the arcade
// ring and the root's arcade status line.
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "online/room_object.h"
#include "online/server_manager.h"

namespace match {

namespace {
// Rings never change speed; the argument is kept for the ring's interface.
constexpr float kArcadeWaveSpeed = 1.0f;
}  // namespace

std::shared_ptr<online::PlayerObject> CarromManager::RoomRecord(const std::string& playerId) const {
  const online::ServerManager* server = Server();
  if (server == nullptr || playerId.empty()) return nullptr;
  return server->Room().playersDictionary.Find(playerId);
}

void CarromManager::AddArcadeWave(Body& disc, physics::CollisionScript& board) {
  AddWave(disc, board, refs.WaveArcadeColor, kArcadeWaveSpeed);
}

void CarromManager::SetArcadeStatusMessage(const std::string& message, int bgId, bool clearAll) {
  if (GameManager::HasInstance())
    GameManager::Instance().SetArcadeStatusMessage(message, bgId, clearAll);
}

}  // namespace match
