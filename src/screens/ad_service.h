// AdService: the game's ad service, a stand-in that needs no network. It is initialised
// with the game identifier of the settings ("adGameId") and shows only house content drawn
// here: the default advert is a full-screen poster that closes by its close or OK button or
// by itself after a few seconds of real time, and the banner is a thin strip along the bottom
// edge, shown and hidden with the stats header; it moves into the menus' layer under their
// popups (PlaceBanner), never over a popup or the card. While the card shows, the game's time
// scale is held at zero; closing restores the scale it had. Nothing is downloaded.
// It draws on a canvas of its own, above the menus.
// One AdService exists in the scene (AdService::Instance).
// Dependencies: engine (Component, Time, Settings, UI), screen_widgets.h.
// Threads: main thread only.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "screens/screen_seams.h"

namespace engine::ui {
class Text;
}

namespace screens {

class AdService : public engine::Component, public BannerAd {
 public:
  /// Seconds of real time the default advert stays when not closed.
  static constexpr float kAdvertSeconds = 5.0f;
  /// Sort order of the ads' canvas: above the menus and their popups.
  static constexpr int kCanvasOrder = 40;

  /// Builds the service on a canvas of its own, initialised from the current settings.
  static AdService& Create();
  AdService();
  ~AdService() override;
  static AdService& Instance();
  static bool HasInstance();

  /// Takes the game identifier; an empty one is logged and the house content still shows.
  void Initialize(std::string gameId);
  const std::string& GameId() const { return gameId_; }
  bool IsInitialized() const { return initialized_; }

  /// The default advert: the house card. Ignored while one is showing.
  void ShowDefaultAdvert();
  /// Closes the card and gives the game its time scale back.
  void CloseAdvert();
  bool IsAdvertShowing() const { return advertShowing_; }
  /// Raised when the card closes, by the button or by time.
  engine::Event<> OnAdvertClosedEvent;

  void Show() override;  ///< the banner
  void Hide() override;
  bool IsBannerShowing() const;
  /// Moves the banner into `layer` (the menus' root, before their popups are built), so it
  /// lies over the panels but under the popups; it is drawn on the ads' canvas otherwise.
  void PlaceBanner(engine::Transform& layer);

  engine::GameObject* AdvertCard() const { return card_; }
  engine::GameObject* Banner() const { return banner_; }

 protected:
  void Update() override;

 private:
  void Build();

  std::string gameId_;
  bool initialized_ = false;
  bool advertShowing_ = false;
  float heldTimeScale_ = 1.0f;
  engine::TimerId closeTimer_ = 0;
  engine::GameObject* card_ = nullptr;
  engine::GameObject* banner_ = nullptr;
  engine::Subscription close_, ok_;
};

}  // namespace screens
