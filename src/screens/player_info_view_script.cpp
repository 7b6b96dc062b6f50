#include "screens/player_info_view_script.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_tree.h"
#include "match/player_info_script.h"
#include "profile/in_app_striker_manager.h"
#include "screens/chat_message_box_script.h"
#include "screens/set_shown.h"
#include "screens/turn_light_script.h"

namespace screens {

PlayerInfoViewScript::~PlayerInfoViewScript() {
  // A seat must never keep a panel that is gone.
  if (playerInfo != nullptr && playerInfo->PlayerInfoView() == this) {
    match::PlayerInfoScript* seat = playerInfo;
    playerInfo = nullptr;
    seat->SetPlayerInfoView(nullptr);
  }
}

// The timer, the queen icon and the overlay start hidden, unless the seat has already
// asked for them (seats may push values before the panel's first frame).
void PlayerInfoViewScript::Start() {
  SetShown(TimerBarImage, showTimer);
  SetShown(TimerBg, showTimer);
  const bool queen = playerInfo != nullptr && playerInfo->IsQueenPotted();
  if (!queenBlinking) SetShown(QueenImage, queen);
  if (LeftOverlay != nullptr) LeftOverlay->SetActive(bLeftOverlay);
}

void PlayerInfoViewScript::OnEnable() {
  Show();
}

void PlayerInfoViewScript::SetPlayerInfo(match::PlayerInfoScript* seat) {
  playerInfo = seat;
  if (OnPlayerInfoSetupEvent.HasSubscribers()) OnPlayerInfoSetupEvent.Raise(seat);
}

void PlayerInfoViewScript::Show() {
  if (playerInfo == nullptr) return;
  if (LeftOverlay != nullptr) {
    LeftOverlay->SetActive(false);
    LeftOverlay->transform().SetLocalScale(engine::Vec3(0.0f));
  }
  bLeftOverlay = false;
  const match::PlayerInfoScript& seat = *playerInfo;
  playerID = seat.PlayerID;
  SetPlayerName(seat.PlayerName());
  SetScore(std::to_string(seat.Score()));
  if (seat.FBId().empty()) {
    ShowDefaultDP();
  } else {
    SetFBId(seat.FBId());
  }
  SetDiscType(seat.discType());
  SetShowQueen(seat.IsQueenPotted());
  if (TurnLightScript* light = TurnHighLight()) light->SetTurnSprite(TurnLightSprite);
  SetStrikerId(seat.StrikerId());
}

void PlayerInfoViewScript::SetShowTimer(bool value) {
  const bool starts = value && !showTimer;
  const bool ends = !value && showTimer;
  showTimer = value;
  SetShown(TimerBarImage, value);
  SetShown(TimerBg, value);
  // The seat's light follows its turn: lit when the timer starts, dark when it goes, so
  // only the seat that plays now glows.
  if (ends) {
    if (TurnLightScript* light = TurnHighLight()) light->Stop();
  }
  if (!starts) return;
  SetFillAmount(1.0f);
  if (TurnLightScript* light = TurnHighLight()) light->Play();
}

void PlayerInfoViewScript::SetFillAmount(float fill) {
  if (TimerBarImage == nullptr) return;
  TimerBarImage->SetFillAmount(fill);
  // The ring turns from green to red as the turn runs out.
  TimerBarImage->SetColor(engine::math::Lerp(TimerLowColor, TimerFullColor, TimerBarImage->fillAmount()));
}

void PlayerInfoViewScript::SetScore(const std::string& text) {
  if (ScoreText == nullptr) return;
  ScoreText->SetText(bScoreXPrefix ? " X " + text : text + " X ");
}

void PlayerInfoViewScript::SetDiscType(DiscKind kind) {
  _discType = kind;
  if (discImage == nullptr || sprites_ == nullptr) return;
  if (kind == DiscKind::White) discImage->SetSprite(sprites_->WhiteDiscSprite);
  if (kind == DiscKind::Black) discImage->SetSprite(sprites_->BlackDiscSprite);
}

void PlayerInfoViewScript::SetStrikerId(const std::string& id) {
  if (StrikerImage == nullptr) return;
  // The catalogue's picture of the seat's striker once it has loaded, else the display's own.
  const profile::InAppStrikerManager* strikers = profile::InAppStrikerManager::Instance();
  if (strikers != nullptr && strikers->TexturesLoaded()) {
    StrikerImage->SetSprite(strikers->StrikerSprite(id.empty() ? std::nullopt : std::optional<std::string>(id)));
  } else if (sprites_ != nullptr) {
    StrikerImage->SetSprite(sprites_->Striker);
  }
}

void PlayerInfoViewScript::SetPlayerName(const std::string& name) {
  if (NameText != nullptr) NameText->SetText(name);
}

void PlayerInfoViewScript::SetShowQueen(bool value) {
  SetShown(QueenImage, value);
  queenBlinking = false;
  StopTimer(blinkTimer);
}

void PlayerInfoViewScript::SetQueenBlinking(bool value) {
  const bool starts = value && !queenBlinking;
  queenBlinking = value;
  if (!value) StopTimer(blinkTimer);
  if (starts) blinkTimer = StartTimer(kQueenBlinkSeconds, [this] { BlinkQueen(); });
}

void PlayerInfoViewScript::BlinkQueen() {
  if (!queenBlinking || QueenImage == nullptr) return;
  engine::GameObject& icon = QueenImage->gameObject();
  icon.SetActive(!icon.activeSelf());
  blinkTimer = StartTimer(kQueenBlinkSeconds, [this] { BlinkQueen(); });
}

void PlayerInfoViewScript::SetMultiplier(const std::string& text) {
  (void)text;  // the standard panel shows no multiplier
}

void PlayerInfoViewScript::ShowDefaultDP() {
  if (DPImage != nullptr && sprites_ != nullptr) DPImage->SetSprite(sprites_->DefaultDP);
}

void PlayerInfoViewScript::SetFBId(const std::string& id) {
  fbId = id;
  // No social picture service runs here: the default picture stands in.
  ShowDefaultDP();
}

void PlayerInfoViewScript::LeftAndWin() {
  if (LeftOverlay != nullptr) {
    LeftOverlay->transform().SetLocalScale(engine::Vec3(0.0f));
    LeftOverlay->SetActive(true);
  }
  bLeftOverlay = true;
  // A second notice must not ask for the results twice.
  StopTimer(leftTimer);
  leftTimer = StartTimer(kResultsDelaySeconds, [this] {
    // The results screen plays the win sound as it shows.
    if (host_ != nullptr) host_->ShowResultsScreen(true);
  });
}

void PlayerInfoViewScript::Update() {
  if (!bLeftOverlay || LeftOverlay == nullptr) return;
  engine::Transform& t = LeftOverlay->transform();
  t.SetLocalScale(engine::math::Lerp(t.localScale(), engine::Vec3(1.0f),
                                     kOverlayGrowRate * engine::Time::deltaTime()));
}

TurnLightScript* PlayerInfoViewScript::TurnHighLight() const {
  if (playerInfo == nullptr) return nullptr;
  return TurnLightScript::ForAngle(CollisionBoard, playerInfo->Angle());
}

// Resolved through the icon's parent, because the icon is hidden while the queen flies
// to it.
engine::Vec2 PlayerInfoViewScript::QueenImagePosition() const {
  if (QueenImage == nullptr || QueenImage->transform().parent() == nullptr) return engine::Vec2(0);
  const auto parent = engine::ui::ResolveNode(QueenImage->transform().parent()->gameObject());
  if (!parent) return engine::Vec2(0);
  const engine::ui::RectTransform& icon = engine::ui::RectOf(*QueenImage);
  const engine::Vec2 centre = icon.PivotInParent(parent->rect) + icon.LocalRect(parent->rect).center();
  return parent->space.ToScreen(centre);
}

void PlayerInfoViewScript::ShowMessage(const std::string& text) {
  if (ChatMessageBox != nullptr) ChatMessageBox->SetText(text);
}

void PlayerInfoViewScript::ShowEmoticon(const engine::ui::SpritePtr& sprite) {
  if (ChatMessageBox != nullptr) ChatMessageBox->SetEmoticon(sprite);
}

}  // namespace screens
