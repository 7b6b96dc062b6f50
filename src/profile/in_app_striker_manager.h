// InAppStrikerManager: the striker catalogue in play. It loads the catalogue and the
// player's striker data at start-up (Init), holds every striker by id once their pictures
// have arrived, sorts them into those for sale (by category) and those owned, dresses a
// striker object in a catalogue striker (top face, rim colour, trail), equips the striker
// in use (announcing it to the game server's room) and sells strikers for gold.
//
// What was bought is kept: a purchase takes the price from the gold, and the owned list,
// the striker in use and the gold left are written to the profile (StrikerOwnership), so
// they survive a restart; the owner also hands each purchase to the account backend
// (recordPurchase), and the sign-in's list of the account's strikers is merged in
// (MergeOwnedIds), as is the account's striker in use (AdoptStrikerInUse; each equip is
// handed on by recordStrikerInUse), so a new device of the same account agrees.
// Pictures that never arrive do not hold up the start: after `downloadTimeoutSeconds` of
// real time the catalogue completes with what it has.
//
// Dependencies: engine (Component, Event, json, Time, UI sprites), shot (StrikerScript),
// match (StrikerCatalogue seam), profile (loader, PlayerStats, StrikerOwnership).
// Threads: main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui/sprite.h"
#include "match/root_seams.h"
#include "profile/in_app_striker_data_loader.h"

namespace shot {
class StrikerScript;
}

namespace profile {

class ImageLoaderMultiScript;
class PlayerStats;
class StrikerOwnership;

class InAppStrikerManager : public engine::Component, public match::StrikerCatalogue {
 public:
  using InAppStriker = InAppStrikerDataLoader::InAppStriker;
  using StrikerPtr = InAppStrikerDataLoader::StrikerPtr;
  using InAppStrikerCategory = InAppStrikerDataLoader::InAppStrikerCategory;

  /// The id of the default striker.
  static constexpr const char* kDefaultStrikerId = "s001";
  /// Pixels per canvas unit of StrikerSprite's pictures.
  static constexpr float kSpritePixelsPerUnit = 100.0f;

  /// What the owner supplies; each may be left out.
  struct Services {
    ImageLoaderMultiScript* images = nullptr;  ///< nullptr: one of its own over libcurl
    shot::StrikerScript* striker = nullptr;    ///< the board striker (CarromManager.striker)
    engine::TexturePtr DefaultStrikerTexture;  ///< the default striker's top face
    /// Records the id as the local player's and sends it to the room ("OnStrikerIdUpdated").
    std::function<void(const std::string& id)> sendStrikerId;
    std::function<void()> showCoinsNotEnough;
    /// Tells the account backend of a purchase.
    std::function<void(const std::string& id)> recordPurchase;
    /// Tells the account backend of the striker equipped, so the account's other devices
    /// put the same one in the player's hand.
    std::function<void(const std::string& id)> recordStrikerInUse;
    PlayerStats* stats = nullptr;           ///< nullptr: the current profile, if any
    StrikerOwnership* ownership = nullptr;  ///< nullptr: nothing survives a restart
    /// Put in front of the catalogue's "urlPrefix" when that has no scheme.
    std::string urlPrefix;
    float downloadTimeoutSeconds = 20.0f;
  };

  InAppStrikerManager();
  explicit InAppStrikerManager(Services services);
  ~InAppStrikerManager() override;

  /// What it reaches, for the owner to complete once the scene exists.
  Services& services() { return services_; }

  /// The scene's manager, or nullptr.
  static InAppStrikerManager* Instance();

  // match::StrikerCatalogue
  void Init(const std::string& JSONStrikersData, const std::string& JSONStrikerUsersData,
            std::function<void()> onTexturesLoaded) override;
  /// Dresses the board striker.
  void ApplyStrikerID(std::optional<std::string> strikerId) override;
  /// Dresses `striker`: no id or one not in the catalogue is the default striker (its
  /// face, a white rim, no trail).
  void ApplyStrikerID(std::optional<std::string> strikerId, shot::StrikerScript& striker);

  const std::string& CurrentStrikerID() const { return currentStrikerId; }
  /// Equips a striker of the catalogue: the board striker wears it, it is kept as the one
  /// in use and announced to the room. An id not in the catalogue changes nothing.
  void SetCurrentStrikerID(const std::string& id);

  /// Buys a striker: too little gold shows the coins-not-enough popup and changes nothing;
  /// otherwise the price is taken, the striker equipped and owned, the lists sorted again
  /// and OnStrikerPurchasedEvent raised. An owned striker is equipped only.
  void PurchaseTheStriker(const std::string& id);
  /// Adds the ids (the account's, from the sign-in) that are not owned yet.
  void MergeOwnedIds(const std::vector<std::string>& ids);
  /// Takes the account's striker in use (from the sign-in) as this device's, when this
  /// device owns it (the default always is); otherwise keeps its own. Not sent back.
  void AdoptStrikerInUse(const std::string& id);

  /// The picture of a striker for the player panels; the default striker's for no id or
  /// one not in the catalogue.
  engine::ui::SpritePtr StrikerSprite(std::optional<std::string> strikerId) const;

  /// Sorts the catalogue's strikers into CategoriesList (for sale) and OwnedStrikers.
  void SetupData();
  const std::vector<InAppStrikerCategory>& CategoriesList() const { return categoriesList; }
  const std::vector<StrikerPtr>& OwnedStrikers() const { return ownedStrikers; }
  const std::vector<std::string>& OwnedIds() const { return ownedIds; }
  /// The catalogue striker of an id, or nullptr.
  const InAppStriker* Find(const std::string& id) const;
  bool TexturesLoaded() const { return inAppData != nullptr && inAppData->TexturesLoaded(); }
  InAppStrikerDataLoader* Loader() const { return inAppData.get(); }

  engine::Event<> OnInAppTexturesLoadedEvent;
  engine::Event<const std::string&> OnStrikerPurchasedEvent;

 protected:
  void Update() override;

 private:
  void OnLoaded();
  void Dress(const InAppStriker* catalogued, shot::StrikerScript& striker, bool withTrail);
  PlayerStats* Stats() const;
  void KeepOwnership();
  void Equip(const std::string& id);

  Services services_;
  std::unique_ptr<ImageLoaderMultiScript> ownImages_;
  std::unique_ptr<InAppStrikerDataLoader> inAppData;
  engine::Subscription loadedSubscription_;
  std::function<void()> onLoaded_;
  std::map<std::string, StrikerPtr> strikersDictionary;
  std::vector<std::string> ownedIds;
  std::string currentStrikerId;
  std::vector<InAppStrikerCategory> categoriesList;
  std::vector<StrikerPtr> ownedStrikers;
  double deadline_ = -1.0;  ///< real time at which the downloads stop being waited for
};

}  // namespace profile
