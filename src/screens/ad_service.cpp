#include "screens/ad_service.h"

#include <cassert>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

namespace ui = engine::ui;
using engine::Color;

AdService* instance = nullptr;
constexpr std::string_view kTag = "Ads";
constexpr float kBannerHeight = 64.0f;

}  // namespace

AdService::AdService() { instance = this; }

AdService::~AdService() {
  if (instance == this) instance = nullptr;
  // A card destroyed while showing must not leave the game frozen.
  if (advertShowing_ && engine::Engine::HasInstance()) engine::Time::SetTimeScale(heldTimeScale_);
}

AdService& AdService::Instance() {
  assert(instance != nullptr && "no AdService has been created");
  return *instance;
}

bool AdService::HasInstance() { return instance != nullptr; }

AdService& AdService::Create() {
  ui::Canvas& canvas = ui::CreateCanvas("AdCanvas", kCanvasOrder);
  auto& service = canvas.gameObject().AddComponent<AdService>();
  service.Build();
  const bool hasSettings = engine::Settings::HasInstance();
  service.Initialize(hasSettings ? engine::Settings::Instance().GetString("adGameId") : std::string());
  return service;
}

void AdService::Initialize(std::string gameId) {
  gameId_ = std::move(gameId);
  initialized_ = true;
  if (gameId_.empty()) engine::log::Warning(kTag, "no game identifier set (adGameId); house adverts only");
}

void AdService::Build() {
  engine::Transform& t = transform();

  // The house card: the whole screen, taking every press, so nothing behind it reacts.
  ui::RectTransform& cardRoot = widgets::FullScreen("DefaultAdvert", t);
  ui::Image& dim = cardRoot.gameObject().AddComponent<ui::Image>();
  dim.SetColor(Color::Rgba8(0x06, 0x12, 0x14, 0xF4));
  engine::Transform& c = cardRoot.transform();
  ui::Image& glow = ui::CreateImage("Glow", c, {0.5f, 0.5f}, {0, 120}, {620, 620},
                                    theme::kPrimary.WithAlpha(0.25f), ui::shapes::Circle(620));
  glow.SetRaycastTarget(false);
  ui::Image& board = ui::CreateImage("Board", c, {0.5f, 0.5f}, {0, 120}, {360, 360},
                                     Color::Rgba8(0xE8, 0xC9, 0x8E), ui::shapes::RoundedRect(24));
  board.SetRaycastTarget(false);
  ui::Image& frame = ui::CreateImage("Frame", c, {0.5f, 0.5f}, {0, 120}, {396, 396},
                                     Color::Rgba8(0x6B, 0x3A, 0x1E), ui::shapes::Ring(396, 22));
  frame.SetRaycastTarget(false);
  ui::Image& queen = ui::CreateImage("Queen", c, {0.5f, 0.5f}, {0, 120}, {70, 70},
                                     theme::kDanger, ui::shapes::Circle(70));
  queen.SetRaycastTarget(false);
  widgets::Label("Headline", c, {0.5f, 0.5f}, {0, -170}, {640, 80}, "Challenge your friends", theme::kHeadingSize,
                 true);
  ui::Text& line = widgets::Label("Line", c, {0.5f, 0.5f}, {0, -236}, {600, 90},
                                  "Open a private table from the lobby and play a friend.", theme::kBodySize);
  line.SetColor(theme::kMuted);
  ui::Text& tag = widgets::Label("Tag", c, {0.5f, 1.0f}, {0, -60}, {300, 40}, "Advert", theme::kSmallSize);
  tag.SetColor(theme::kMuted);
  auto close = widgets::Button("CloseButton", c, {1.0f, 1.0f}, {-70, -70}, "\u2715",
                               widgets::ButtonStyle::Quiet, {88, 88});
  close_ = close.button->OnClickEvent.Subscribe([this] { CloseAdvert(); });
  card_ = &cardRoot.gameObject();
  card_->SetActive(false);

  // The banner: a thin strip across the bottom edge.
  ui::Image& strip = ui::CreateImage("Banner", t, {0.5f, 0.0f}, {0, kBannerHeight * 0.5f}, {0, kBannerHeight},
                                     Color::Rgba8(0x07, 0x12, 0x13, 0xE6));
  ui::RectTransform& rt = ui::RectOf(strip);
  rt.SetAnchors({0, 0}, {1, 0});
  strip.SetRaycastTarget(false);
  ui::Image& edge = ui::CreateImage("Edge", strip.transform(), {0.5f, 1.0f}, {0, -1}, {0, 2}, theme::kGold);
  ui::RectOf(edge).SetAnchors({0, 1}, {1, 1});
  edge.SetRaycastTarget(false);
  ui::Text& text = widgets::Label("BannerText", strip.transform(), {0.5f, 0.5f}, {0, 0}, {680, kBannerHeight},
                                  "Carrom Tour: new strikers in the shop", theme::kSmallSize);
  text.SetColor(theme::kGold);
  banner_ = &strip.gameObject();
  banner_->SetActive(false);
}

void AdService::ShowDefaultAdvert() {
  if (advertShowing_ || card_ == nullptr) return;
  advertShowing_ = true;
  heldTimeScale_ = engine::Time::timeScale();
  engine::Time::SetTimeScale(0.0f);
  card_->SetActive(true);
  // Game time is held, so the card's own clock is real time.
  closeTimer_ = StartTimer(kAdvertSeconds, [this] { CloseAdvert(); }, engine::TimeBase::Real);
}

void AdService::CloseAdvert() {
  if (!advertShowing_) return;
  advertShowing_ = false;
  StopTimer(closeTimer_);
  card_->SetActive(false);
  engine::Time::SetTimeScale(heldTimeScale_);
  if (OnAdvertClosedEvent.HasSubscribers()) OnAdvertClosedEvent.Raise();
}

void AdService::Update() {
  // Held, not only set: whatever sets the scale while the card shows is undone until it closes.
  if (advertShowing_ && engine::Time::timeScale() != 0.0f) engine::Time::SetTimeScale(0.0f);
}

void AdService::Show() {
  if (banner_ != nullptr) banner_->SetActive(true);
}

void AdService::Hide() {
  if (banner_ != nullptr) banner_->SetActive(false);
}

void AdService::PlaceBanner(engine::Transform& layer) {
  if (banner_ != nullptr) banner_->transform().SetParent(&layer, false);
}

bool AdService::IsBannerShowing() const { return banner_ != nullptr && banner_->activeSelf(); }

}  // namespace screens
