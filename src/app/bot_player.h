// AddBotPlayer: the bot player of online matches made for a match controller and plugged
// into it: when a bot's seat becomes the active seat the bot plays the turn on this
// device (its choices seeded from the room, so every device plays the same), shows its
// striker and arrow moving here, streams them to the others and sends the strike for the
// bot. The app, the unattended online matches and the tests make it this way.
// Dependencies: ai (the bot and its animation), match (CarromManager), online
// (ServerManager), shot. Threads: main thread only.
#pragma once

namespace ai {
class AIManagerSharpScript;
class AIStrikerAnimationScript;
}  // namespace ai
namespace match {
class CarromManager;
}
namespace online {
class ServerManager;
}
namespace shot {
class ArrowScript;
class StrikerScript;
class StrikeSender;
}  // namespace shot

namespace app {

struct BotPlayer {
  ai::AIManagerSharpScript* manager = nullptr;
  ai::AIStrikerAnimationScript* animation = nullptr;
};

/// New objects "AIManagerSharp" and "AIStrikerAnimation" on the controller's main board,
/// striker and arrow; the controller's AIManagerSharp starts their turns. Aim updates go
/// to `sender` (the game-server link); the seed comes from `server`'s room.
BotPlayer AddBotPlayer(match::CarromManager& carrom, shot::StrikerScript& striker,
                       shot::ArrowScript& arrow, online::ServerManager& server,
                       shot::StrikeSender* sender);

}  // namespace app
