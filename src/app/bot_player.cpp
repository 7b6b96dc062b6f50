#include "app/bot_player.h"

#include "ai/ai_manager_sharp_script.h"
#include "ai/ai_striker_animation_script.h"
#include "ai/bot_turn_seed.h"
#include "engine/game_object.h"
#include "match/carrom_manager.h"
#include "match/player_info_script.h"
#include "online/server_manager.h"
#include "shot/strike_sender.h"

namespace app {

namespace {

// The bot's aim updates go where the match's own go (refs.strikeSender, looked up at
// every update), so whatever paces the match's stream (the unattended online client
// thins it to real time) paces the bot's too.
class MatchAimSender final : public engine::Component, public shot::StrikeSender {
 public:
  MatchAimSender(match::CarromManager& carrom, shot::StrikeSender* fallback)
      : carrom_(carrom), fallback_(fallback) {}
  void SendStrikeData(engine::Vec3 s, engine::Vec3 c, engine::Vec3 f,
                      const std::vector<shot::DiscPositionAndPotStatus>& positions,
                      bool isBD) override {
    if (shot::StrikeSender* to = Target()) to->SendStrikeData(s, c, f, positions, isBD);
  }
  void UpdateAimPosition(engine::Vec3 position, engine::Vec3 direction, bool isBD) override {
    if (shot::StrikeSender* to = Target()) to->UpdateAimPosition(position, direction, isBD);
  }

 private:
  shot::StrikeSender* Target() const {
    return carrom_.refs.strikeSender != nullptr ? carrom_.refs.strikeSender : fallback_;
  }
  match::CarromManager& carrom_;
  shot::StrikeSender* fallback_;
};

}  // namespace

BotPlayer AddBotPlayer(match::CarromManager& carrom, shot::StrikerScript& striker,
                       shot::ArrowScript& arrow, online::ServerManager& server,
                       shot::StrikeSender* sender) {
  ai::BotSetup setup;
  setup.world = carrom.refs.CollisionsController;
  setup.striker = &striker;
  setup.arrow = &arrow;
  setup.anchors = carrom.StrikerDefaultPositions();
  setup.format = &carrom.carromFormatManager();
  match::CarromManager* controller = &carrom;
  setup.turnAngle = [controller] { return controller->TurnPlayerAngle(); };
  // The others see the bot's aim through the server; this device draws it itself.
  setup.showAim = [controller](engine::Vec3 position, engine::Vec3 direction) {
    controller->OnAimPositionUpdate(position, direction);
  };
  setup.botMayPlay = [controller] {
    const match::PlayerInfoScript* seat = controller->TurnPlayerSeat();
    return seat != nullptr && seat->BD && !controller->bForceApplied &&
           controller->timeElapsed < match::CarromManager::kTurnSeconds;
  };
  online::ServerManager* room = &server;
  physics::CollisionScript* world = carrom.refs.CollisionsController;
  setup.turnSeed = [room, world] {
    const online::RoomObject& r = room->Room();
    return world != nullptr ? ai::BotTurnSeed(r.id, r.turnCount, r.turnIndex, *world) : 0u;
  };

  BotPlayer bot;
  engine::GameObject& object = engine::GameObject::Create("AIManagerSharp");
  setup.sender = &object.AddComponent<MatchAimSender>(carrom, sender);
  // The animation draws from the bot's generator, so the manager is made first.
  bot.manager = &object.AddComponent<ai::AIManagerSharpScript>(setup, nullptr);
  bot.animation = &engine::GameObject::Create("AIStrikerAnimation")
                       .AddComponent<ai::AIStrikerAnimationScript>(setup, bot.manager->random());
  bot.manager->SetAnimation(bot.animation);
  ai::AIManagerSharpScript* manager = bot.manager;
  carrom.refs.AIManagerSharp = [manager, controller](match::PlayerInfoScript&) {
    manager->TakeTurn(controller->PrevTurnIndex(), controller->CurrentTurnIndex());
  };
  return bot;
}

}  // namespace app
