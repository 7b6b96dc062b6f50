// ServerManager: the end of an arcade match on the server's clock ("OnArcadeTimeOut").
//
// Each device counts its own board's pockets the moment they fall and the opponent's only
// as its copy of each shot replays, so when the clock ends during a shot the two devices
// hold different scores. The server settles the match on the scores of the turn reports
// it has counted and sends them ("scores": [{"id", "score"}]); both devices take them for
// both players, so they show the same scores, reach opposite results (or both lose with
// equal scores) and credit what the server booked. A shot still running counts for nobody.
#include <cmath>

#include "engine/log.h"
#include "online/server_manager.h"

namespace online {
namespace {

constexpr std::string_view kTag = "server";
using Json = engine::json::Json;

// One settled score: its player's id and the score as a whole number, or false.
bool ReadSettledScore(const Json& entry, std::string& id, int& score) {
  if (!entry.is_object()) return false;
  auto idField = entry.find("id");
  auto scoreField = entry.find("score");
  if (idField == entry.end() || !idField->is_string() || scoreField == entry.end() ||
      !scoreField->is_number())
    return false;
  // Numbers are single precision, truncated toward zero, as every count of the wire.
  const float value = static_cast<float>(scoreField->get<double>());
  if (!std::isfinite(value) || std::fabs(value) > 1.0e9f) return false;
  id = idField->get<std::string>();
  score = static_cast<int>(value);
  return true;
}

}  // namespace

void ServerManager::OnArcadeTimeOut(const Json& inner) {
  // First the match stops scoring, so that nothing still running overwrites what follows.
  if (scene_.arcadeTimedOut) scene_.arcadeTimedOut();
  // An older server sends no scores: each device then keeps its own count.
  auto scores = inner.is_object() ? inner.find("scores") : inner.end();
  if (scores != inner.end() && scores->is_array()) {
    for (const Json& entry : *scores) {
      std::string id;
      int score = 0;
      if (!ReadSettledScore(entry, id, score)) {
        engine::log::Warning(kTag, "a settled arcade score without id or number skipped");
        continue;
      }
      PlayerRef record = room.playersDictionary.Find(id);
      if (record == nullptr && currentPlayer != nullptr && currentPlayer->id == id)
        record = currentPlayer;
      // The seats mirror their records, so the board's panels show the settled scores too.
      if (record != nullptr) record->SetScore(score);
    }
  }
  PlayerRef opponent = OpponentPlayer();
  // Equal scores are no win.
  const bool won = currentPlayer != nullptr && opponent != nullptr &&
                   currentPlayer->Score() > opponent->Score();
  ShowScreen("RESULTS_SCREEN");
  if (scene_.showResults) scene_.showResults(won);
  roomId.clear();
}

}  // namespace online
