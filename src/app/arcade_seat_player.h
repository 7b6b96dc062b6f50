// This device's seat in an online arcade match: there are no turns, so the computer's
// choice is played on this device's own board each time that board has come to rest,
// until the server's arcade clock ends the match. Each own shot prints one line with the
// seat's score after it.
// Dependencies: ai, engine, match, online. Threads: main.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"

namespace ai {
class AIManagerScript;
}
namespace match {
class CarromManager;
}
namespace online {
class ServerManager;
}

namespace app {

class ArcadeSeatPlayer : public engine::Component {
 public:
  ArcadeSeatPlayer(match::CarromManager& carrom, ai::AIManagerScript& computer,
                   const online::ServerManager& server,
                   std::function<void(const std::string&)> out);

  /// The board is still flying in: the run loop need not wait for real time. The shots
  /// themselves are played in real time.
  bool busy() const;
  /// The match is over: no further shot starts.
  bool over = false;
  int shots() const { return shots_; }

 protected:
  void FixedUpdate() override;
  // Gives the computer back before the scene's components are freed (a destructor would
  // find it gone).
  void OnDestroy() override;

 private:
  match::CarromManager& carrom_;
  ai::AIManagerScript& computer_;
  const online::ServerManager& server_;
  std::function<void(const std::string&)> out_;
  engine::Subscription rested_;
  bool preparing_ = false;  // the computer is choosing the shot
  bool running_ = false;    // the shot was played and its discs still move
  bool onBoard_ = false;
  float boardShownFor_ = 0.0f;
  int shots_ = 0;
};

/// The seat's own score and the score this device shows for the opponent.
struct ArcadeScores {
  int own = 0;
  int opponent = 0;
};
ArcadeScores CurrentArcadeScores(const online::ServerManager& server);

}  // namespace app
