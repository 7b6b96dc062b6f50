// PlayerInfoViewScript: the panel that shows one seat during a match: picture inside the
// turn-timer ring, name, score (" X 7"), the colour's disc, the queen icon (blinking
// while a pocketed queen waits for its cover), the seat's striker, and the overlay that
// tells this device's player that the opponent left and he won. Seats push their values
// in through match::PlayerView; the panel only shows them.
// The sprites it shows come from the match (PanelSprites); what happens after a win by
// walk-over goes through PlayerPanelHost, so the panel needs no screen navigation.
// Dependencies: engine (Component, timers, Time, Event), engine/ui (Image, Text),
// match (PlayerInfoScript, PlayerView), screens (TurnLightScript). Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"
#include "match/seat_seams.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace physics {
class CollisionScript;
}

namespace screens {

class ChatMessageBoxScript;
class TurnLightScript;

/// The pictures a panel shows, shared by every panel of the match display.
struct PanelSprites {
  engine::ui::SpritePtr WhiteDiscSprite;
  engine::ui::SpritePtr BlackDiscSprite;
  engine::ui::SpritePtr DefaultDP;  ///< guests and players whose picture is not loaded
  engine::ui::SpritePtr Striker;    ///< shown for every striker id until a catalogue sprite exists
};

/// What a panel asks of the match once the opponent has left and this player won.
class PlayerPanelHost {
 public:
  virtual ~PlayerPanelHost() = default;
  /// Shows the "RESULTS_SCREEN" with its IsWinner flag.
  virtual void ShowResultsScreen(bool isWinner) = 0;
};

class PlayerInfoViewScript : public engine::Component, public match::PlayerView {
 public:
  using DiscKind = physics::DiscPhysicsObjectScript::DiscType;

  /// Seconds between two toggles of a blinking queen icon.
  static constexpr float kQueenBlinkSeconds = 0.35f;
  /// Lerp factor per second of the left overlay's growth, and the delay before the results.
  static constexpr float kOverlayGrowRate = 5.0f;
  static constexpr float kResultsDelaySeconds = 1.5f;

  PlayerInfoViewScript(std::shared_ptr<const PanelSprites> sprites, PlayerPanelHost* host)
      : sprites_(std::move(sprites)), host_(host) {}
  ~PlayerInfoViewScript() override;

  // Scene references, set when the layout is built.
  engine::ui::Text* NameText = nullptr;
  engine::ui::Text* ScoreText = nullptr;
  engine::ui::Image* discImage = nullptr;
  engine::ui::Image* QueenImage = nullptr;
  engine::ui::Image* TimerBarImage = nullptr;  ///< radial fill, 1 = a whole turn left
  engine::ui::Image* TimerBg = nullptr;
  engine::ui::Image* DPImage = nullptr;
  engine::ui::Image* StrikerImage = nullptr;
  engine::GameObject* LeftOverlay = nullptr;
  ChatMessageBoxScript* ChatMessageBox = nullptr;  ///< the seat's speech bubble
  engine::TexturePtr TurnLightSprite;  ///< given to the seat's turn light (nullptr: keep its own)
  const physics::CollisionScript* CollisionBoard = nullptr;
  /// " X 7" when true, "7 X " when false.
  bool bScoreXPrefix = true;
  /// Timer colours: plenty of time, and time nearly up.
  engine::Color TimerFullColor = engine::Color::Rgba8(0x4C, 0xD8, 0x4A);
  engine::Color TimerLowColor = engine::Color::Rgba8(0xE8, 0x3C, 0x30);

  /// Raised with the seat whenever the seat is set (nullptr when it lets go).
  engine::Event<match::PlayerInfoScript*> OnPlayerInfoSetupEvent;

  match::PlayerInfoScript* PlayerInfo() const { return playerInfo; }

  // match::PlayerView
  void SetPlayerInfo(match::PlayerInfoScript* seat) override;
  /// Takes everything from the seat; nothing without one.
  void Show() override;
  void SetShowTimer(bool value) override;
  void SetFillAmount(float fill) override;
  void SetScore(const std::string& text) override;
  void SetDiscType(DiscKind kind) override;
  void SetStrikerId(const std::string& id) override;
  void SetPlayerName(const std::string& name) override;
  void SetShowQueen(bool value) override;
  void SetQueenBlinking(bool value) override;
  void SetMultiplier(const std::string& text) override;
  void ShowDefaultDP() override;
  void SetFBId(const std::string& id) override;
  void LeftAndWin() override;
  /// Forwarded to the speech bubble.
  void ShowMessage(const std::string& text) override;
  void ShowEmoticon(const engine::ui::SpritePtr& sprite) override;

  bool ShowTimer() const { return showTimer; }
  bool QueenBlinking() const { return queenBlinking; }
  DiscKind discType() const { return _discType; }
  const std::string& FBId() const { return fbId; }
  /// The turn light of this panel's board at the seat's angle; nullptr for any angle
  /// other than 0, 90, 180, 270, or without a seat or board.
  TurnLightScript* TurnHighLight() const;
  /// The queen icon's centre in screen pixels (where the queen animation flies to).
  engine::Vec2 QueenImagePosition() const;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void BlinkQueen();

  std::shared_ptr<const PanelSprites> sprites_;
  PlayerPanelHost* host_;
  match::PlayerInfoScript* playerInfo = nullptr;
  bool queenBlinking = false;
  bool showTimer = false;
  bool bLeftOverlay = false;
  DiscKind _discType = DiscKind::White;
  std::string playerID;
  std::string fbId;
  engine::TimerId blinkTimer = 0;
  engine::TimerId leftTimer = 0;
};

}  // namespace screens
