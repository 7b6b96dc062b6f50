/*
 * Builds the header bar in code and keeps its texts in step with a player profile. Create lays out
 * the widgets, stores the links, subscribes the buttons and the profile's notifications, then
 * fills in the numbers once. After that a notification name reaches OnStatsUpdated, which re-reads
 * the matching value through Stats() and rewrites the text that shows it. Name and shop colour
 * take another path: SetVisible works them out at each showing. Create has to run first, since
 * ShowAll, OnStatsUpdated and SetVisible use the widget pointers it sets without checking them.
 */
#include "screens/player_stats_header_script.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "profile/player_stats.h"
#include "profile/win_text.h"
#include "screens/root_access.h"
#include "screens/screen_names.h"
#include "screens/screen_seams.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

namespace ui = engine::ui;
using engine::Color;
using engine::Transform;
using engine::Vec2;

namespace {

constexpr std::size_t kGuestIdChars = 5;
constexpr float kIconButton = 56.0f;
const Color kGem = Color::Rgba8(0x7C, 0xD4, 0xF0);

// A pill with a coloured token and a number; returns the number's text.
ui::Text& Chip(const std::string& name, Transform& parent, float rightEdge, float width, Color token) {
  // Positions are centres measured from the parent's right edge, so half the width comes off: the
  // gems pill with rightEdge -206 and width 96 is centred at -254 and spans -302 to -206.
  ui::Image& pill = ui::CreateImage(name, parent, {1.0f, 0.5f}, {rightEdge - width * 0.5f, 0}, {width, 52},
                                    theme::kPanelSolid, ui::shapes::RoundedRect(26));
  pill.SetRaycastTarget(false);
  Transform& t = pill.gameObject().transform();
  ui::Image& icon = ui::CreateImage(name + "Icon", t, {0.0f, 0.5f}, {26, 0}, {34, 34}, token, ui::shapes::Circle(34));
  icon.SetRaycastTarget(false);
  // The number starts at 50, clear of the token that ends at 43, and stops 6 short of the pill's
  // end: at width 96 it runs from 50 to 90.
  ui::Text& value = widgets::Label(name + "Value", t, {0.0f, 0.5f}, {50 + (width - 56) * 0.5f, 0}, {width - 56, 44},
                                   "0", theme::kSmallSize + 2, true, ui::TextAnchor::MiddleLeft);
  // A number never wraps: "1000" on two lines would show as "100".
  value.SetHorizontalOverflow(ui::Text::HorizontalOverflow::Overflow);
  return value;
}

ui::ButtonParts IconButton(const std::string& name, Transform& parent, float rightEdge, const std::string& glyph,
                           Color color) {
  ui::ButtonParts parts = ui::CreateButton(name, parent, {1.0f, 0.5f}, {rightEdge - kIconButton * 0.5f, 0},
                                           {kIconButton, kIconButton}, glyph, color, theme::kCream);
  parts.label->SetFontSize(theme::kSmallSize + 6);
  return parts;
}

}  // namespace

PlayerStatsHeaderScript& PlayerStatsHeaderScript::Create(Transform& parent, Links links) {
  ui::Image& bar = ui::CreateImage("PlayerStatsHeader", parent, {0.5f, 1.0f}, {0, 0}, {0, theme::kHeaderHeight},
                                   theme::kPanel, ui::shapes::VerticalFade());
  ui::RectTransform& rt = ui::RectOf(bar);
  // Anchored to both top corners, the bar is as wide as its parent plus its own width of 0; the
  // top pivot lets its height hang down from that edge.
  rt.SetAnchors({0, 1}, {1, 1});
  rt.SetPivot({0.5f, 1.0f});
  bar.SetColor(Color::Black().WithAlpha(0.55f));
  bar.SetRaycastTarget(false);
  Transform& t = bar.gameObject().transform();
  auto& header = bar.gameObject().AddComponent<PlayerStatsHeaderScript>();
  // The links must be in place before Stats() runs below, because it looks there first.
  header.links_ = std::move(links);

  // Left: the picture in a gold ring, the name and the win line.
  const float mid = 0.0f;
  ui::Image& ring = ui::CreateImage("DPRing", t, {0.0f, 0.5f}, {16 + 34, mid}, {68, 68}, theme::kGold,
                                    ui::shapes::Circle(68));
  ring.SetRaycastTarget(false);
  ui::Image& face = ui::CreateImage("DPBackground", ring.gameObject().transform(), {0.5f, 0.5f}, {0, 0}, {60, 60},
                                    theme::kSecondary, ui::shapes::Circle(60));
  face.SetRaycastTarget(false);
  header.DPImage = &ui::CreateRect("DPImage", face.gameObject().transform(), {0.5f, 0.5f}, {0, 0}, {52, 52})
                        .gameObject()
                        .AddComponent<ui::RawImage>();
  header.DPImage->SetRaycastTarget(false);
  header.DPImage->SetEnabled(false);  // until a picture arrives
  header.NameText = &widgets::Label("NameText", t, {0.0f, 0.5f}, {96 + 90, 16}, {180, 36}, "", theme::kSmallSize,
                                    true, ui::TextAnchor::MiddleLeft);
  header.WinCountText = &widgets::Label("WinCountText", t, {0.0f, 0.5f}, {96 + 90, -18}, {180, 30}, "",
                                        theme::kSmallSize - 6, false, ui::TextAnchor::MiddleLeft);
  header.WinCountText->SetColor(theme::kMuted);

  // Right, from the edge inwards: settings, shop, tutorial, gems, coins.
  float edge = -12.0f;
  // Here edge is the right side of the next item, and each step takes off that item's width and a
  // gap: -12, -76, -140, then -206 for the gems and -310 for the coins.
  auto settings = IconButton("SettingsButton", t, edge, "\u2699", theme::kPanelEdge);
  edge -= kIconButton + 8;
  auto shop = IconButton("InAppButton", t, edge, "\u25CE", theme::kPrimary);
  header.InAppButton = shop.background;
  edge -= kIconButton + 8;
  auto tutorial = IconButton("TutorialButton", t, edge, "?", theme::kSecondary);
  edge -= kIconButton + 10;
  header.GemsText = &Chip("Gems", t, edge, 96, kGem);
  edge -= 96 + 8;
  // Room for five digits, so a balance of 1000 or more is not cut short.
  header.CoinsText = &Chip("Coins", t, edge, 156, theme::kGold);

  header.buttons_.push_back(settings.button->OnClickEvent.Subscribe([&header] { header.OnSettingsButton(); }));
  header.buttons_.push_back(shop.button->OnClickEvent.Subscribe([&header] { header.OnStrikerShopButton(); }));
  header.buttons_.push_back(tutorial.button->OnClickEvent.Subscribe([&header] { header.OnTutorialButton(); }));

  // Notifications are subscribed to just here, so the profile has to exist by now for its changes
  // to be followed.
  if (profile::PlayerStats* stats = header.Stats()) {
    header.statsSubscription_ =
        stats->OnUpdateEvent.Subscribe([&header](const std::string& name) { header.OnStatsUpdated(name); });
  }
  header.ShowAll();
  return header;
}

// A profile passed in the links wins over the global one. The global one is looked up on each call
// and may be absent, so callers must handle nullptr.
profile::PlayerStats* PlayerStatsHeaderScript::Stats() const {
  if (links_.stats != nullptr) return links_.stats;
  return profile::PlayerStats::HasInstance() ? &profile::PlayerStats::Instance() : nullptr;
}

// Without a profile the cached numbers stay as they are, zeros at first, and are still written
// out.
void PlayerStatsHeaderScript::ShowAll() {
  if (profile::PlayerStats* stats = Stats()) {
    coins_ = stats->Gold();
    gems_ = stats->Gems();
    totalMatchesPlayed_ = stats->TotalMatchesPlayed();
    wins_ = stats->Won();
  }
  CoinsText->SetText(fmt::format("{}", coins_));
  GemsText->SetText(fmt::format("{}", gems_));
  ShowWinText();
}

// Wins and matches share one line, so a change to either redraws it with the cached other: a
// fourth win after 8 matches gives WinText(4, 8) until the match count is updated too.
void PlayerStatsHeaderScript::ShowWinText() {
  WinCountText->SetText(profile::WinText(wins_, totalMatchesPlayed_));
}

// The notification carries a name and no value, so the new number is fetched from the profile.
void PlayerStatsHeaderScript::OnStatsUpdated(const std::string& notification) {
  profile::PlayerStats* stats = Stats();
  if (stats == nullptr) return;
  if (notification == profile::PlayerStats::GOLD_UPDATED) {
    coins_ = stats->Gold();
    CoinsText->SetText(fmt::format("{}", coins_));
  } else if (notification == profile::PlayerStats::GEMS_UPDATED) {
    gems_ = stats->Gems();
    GemsText->SetText(fmt::format("{}", gems_));
  } else if (notification == profile::PlayerStats::WON_UPDATED) {
    wins_ = stats->Won();
    ShowWinText();
  } else if (notification == profile::PlayerStats::TOTAL_MATCHES_PLAYED) {
    totalMatchesPlayed_ = stats->TotalMatchesPlayed();
    ShowWinText();
  }
}

void PlayerStatsHeaderScript::SetVisible(bool value) {
  BaseScreen::SetVisible(value);
  if (!value) return;
  // An earlier offline showing may have left the button grey, so the normal colour is restored
  // before the offline check.
  InAppButton->SetColor(theme::kPrimary);
  const match::GameManager* root = RootOr(links_.root);
  if (root != nullptr && (root->IsOfflineGameMode() || root->IsOfflineScreen())) {
    NameText->SetText("");
    InAppButton->SetColor(theme::kDisabled);
    return;
  }
  // A missing social link also gives an empty id and takes the guest branch; past it,
  // links_.social cannot be null.
  const std::string socialId = links_.social != nullptr ? links_.social->ID() : std::string();
  if (socialId.empty()) {
    const std::string connection = links_.room != nullptr ? links_.room->ConnectionId() : std::string();
    // An id of "a1b2c3d4" shows as "Usera1b2c"; a shorter id is used whole, and an empty one
    // leaves "User".
    NameText->SetText("User" + connection.substr(0, std::min(kGuestIdChars, connection.size())));
    return;
  }
  NameText->SetText(links_.social->UserName());
  // The picture may arrive after the header is gone; the token tells.
  std::weak_ptr<bool> alive = alive_;
  engine::ui::RawImage* picture = DPImage;
  // The callback captures the weak token and a plain pointer, not the header, so it must test the
  // token before touching the picture. A null texture hides the picture.
  links_.social->LoadProfilePicture(socialId, [alive, picture](engine::TexturePtr texture) {
    if (alive.expired()) return;
    picture->SetTexture(texture);
    picture->SetEnabled(texture != nullptr);
  });
}

void PlayerStatsHeaderScript::OnTutorialButton() {
  // Calling an empty std::function throws, so a link that was left out makes the click do nothing.
  if (links_.showScreen) links_.showScreen(names::TUTORIAL_SCREEN);
}

// The grey set by SetVisible is just a colour, so the handler checks the offline screen itself.
void PlayerStatsHeaderScript::OnStrikerShopButton() {
  const match::GameManager* root = RootOr(links_.root);
  if (root != nullptr && root->IsOfflineScreen()) return;
  if (links_.showScreen) links_.showScreen(names::IN_APP_STRIKER_SCRREEN);
}

void PlayerStatsHeaderScript::OnSettingsButton() {
  if (links_.showSettings) links_.showSettings();
}

}  // namespace screens
