/*
 * Draws a house advert card and a banner, and freezes the game while the card is up. Create builds
 * both once, hidden, and later calls only switch them on and off. ShowDefaultAdvert saves the time
 * scale and starts a timer; both buttons and that timer end in CloseAdvert, which puts the scale
 * back, while Update holds it at zero in between. The banner works independently of the card and
 * does not touch time.
 */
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
#include "screens/entry_widgets.h"
#include "screens/result_graphics.h"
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

// The scale is restored only when a card is up, since otherwise heldTimeScale_ is just an old
// value. The engine is checked first because the service may be destroyed after it.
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
  // Build hangs everything under this component's transform, so the component must already be on
  // the canvas.
  service.Build();
  const bool hasSettings = engine::Settings::HasInstance();
  service.Initialize(hasSettings ? engine::Settings::Instance().GetString("adGameId") : std::string());
  return service;
}

// An empty identifier still counts as initialised. Showing the card depends on card_ alone, so
// neither the identifier nor this flag holds it back.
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
  // A poster for the friends' tables: a lit board with its pieces on a card edged in gold,
  // the pitch under it, and the way out (the corner cross or the button).
  ui::Image& poster = ui::CreateImage("Poster", c, {0.5f, 0.5f}, {0, 10}, {620, 900}, theme::kPanelSolid,
                                      ui::shapes::RoundedRect(44));
  poster.SetType(ui::Image::Type::Sliced);
  // The decoration lets presses through to the dim image behind it, which keeps its raycast target
  // and so swallows whatever misses the two buttons.
  poster.SetRaycastTarget(false);
  engine::Transform& p = poster.transform();
  ui::Image& rim = ui::CreateImage("PosterEdge", p, {0.5f, 0.5f}, {0, 0}, {620, 900}, theme::kGold.WithAlpha(0.8f),
                                    ui::shapes::RoundedRect(44));
  rim.SetType(ui::Image::Type::Sliced);
  rim.SetRaycastTarget(false);
  // The face is 12 units smaller than the rim in both directions, which leaves a gold edge 6 units
  // wide on each side. It is created after the rim so that it covers the rim's middle.
  ui::Image& inner = ui::CreateImage("PosterFace", p, {0.5f, 0.5f}, {0, 0}, {608, 888}, theme::kPanelSolid,
                                     ui::shapes::RoundedRect(40));
  inner.SetType(ui::Image::Type::Sliced);
  inner.SetRaycastTarget(false);
  ui::Image& light = ui::CreateImage("Light", p, {0.5f, 0.5f}, {0, 170}, {600, 600}, theme::kGold.WithAlpha(0.3f),
                                     Sunburst(600));
  light.SetRaycastTarget(false);
  entry::BoardEmblem(p, {0, 180}, 320);
  ui::Image& tagPill = ui::CreateImage("TagPill", p, {0.0f, 1.0f}, {86, -44}, {124, 40},
                                       engine::Color::Black().WithAlpha(0.35f), ui::shapes::RoundedRect(20));
  tagPill.SetRaycastTarget(false);
  ui::Text& tag = widgets::Label("Tag", tagPill.transform(), {0.5f, 0.5f}, {0, 0}, {124, 40}, "Advert", 20);
  tag.SetColor(theme::kMuted);
  widgets::Label("Headline", p, {0.5f, 0.5f}, {0, -90}, {580, 80}, "Challenge your friends", theme::kHeadingSize + 4,
                 true)
      .SetColor(theme::kGold);
  ui::Text& line = widgets::Label("Line", p, {0.5f, 0.5f}, {0, -170}, {540, 90},
                                  "Open a private table from the lobby and play a friend.", theme::kBodySize);
  line.SetColor(theme::kCream);
  auto play = widgets::Button("OkButton", p, {0.5f, 0.0f}, {0, 120}, "Got it", widgets::ButtonStyle::Primary,
                              {360, theme::kButtonHeight});
  // The subscription is kept in a member because the handler captures this and must not outlive
  // the service.
  ok_ = play.button->OnClickEvent.Subscribe([this] { CloseAdvert(); });
  auto close = widgets::Button("CloseButton", p, {1.0f, 1.0f}, {-52, -52}, "\u2715", widgets::ButtonStyle::Quiet,
                               {72, 72});
  close_ = close.button->OnClickEvent.Subscribe([this] { CloseAdvert(); });
  card_ = &cardRoot.gameObject();
  card_->SetActive(false);

  // The banner: a thin strip across the bottom edge.
  ui::Image& strip = ui::CreateImage("Banner", t, {0.5f, 0.0f}, {0, kBannerHeight * 0.5f}, {0, kBannerHeight},
                                     Color::Rgba8(0x07, 0x12, 0x13, 0xE6));
  ui::RectTransform& rt = ui::RectOf(strip);
  // Anchoring to both bottom corners stretches the strip with its parent, which is why it was
  // created with a width of 0. Its centre sits half its height, 32 units, above the edge, so its
  // lower side lies on the edge.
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

// A second call while the card shows must do nothing: it would save the held scale of 0 as the one
// to restore, and closing would leave the game frozen.
void AdService::ShowDefaultAdvert() {
  if (advertShowing_ || card_ == nullptr) return;
  advertShowing_ = true;
  heldTimeScale_ = engine::Time::timeScale();
  engine::Time::SetTimeScale(0.0f);
  card_->SetActive(true);
  // Game time is held, so the card's own clock is real time.
  closeTimer_ = StartTimer(kAdvertSeconds, [this] { CloseAdvert(); }, engine::TimeBase::Real);
}

// The first of the buttons, the timer or an outside caller does the work, and later calls return
// at the flag. Clearing the flag also stops Update from forcing the scale back to zero.
void AdService::CloseAdvert() {
  if (!advertShowing_) return;
  advertShowing_ = false;
  // Left running, the timer could close a later card early: closed after 2 seconds and shown again
  // at 3, the new card would go at 5, after only 2 seconds.
  StopTimer(closeTimer_);
  card_->SetActive(false);
  engine::Time::SetTimeScale(heldTimeScale_);
  // Raised last, when time runs again and the flag is clear, so a subscriber may show the next
  // advert straight away.
  if (OnAdvertClosedEvent.HasSubscribers()) OnAdvertClosedEvent.Raise();
}

// A scale set in the meantime is discarded, not saved: if 1 was held and something sets 0.5 while
// the card shows, closing restores 1.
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

// Only the parent changes. banner_ still points at the strip, so Show and Hide work the same in
// either place, and the anchors now stretch it across the new layer.
void AdService::PlaceBanner(engine::Transform& layer) {
  if (banner_ != nullptr) banner_->transform().SetParent(&layer, false);
}

// Reads the switch that Show and Hide set, not whether the layer holding the banner is itself
// shown.
bool AdService::IsBannerShowing() const { return banner_ != nullptr && banner_->activeSelf(); }

}  // namespace screens
