/*
 * Joins the downloaded catalogue with the player's owned ids and the striker in use. Init starts
 * the loader and reads the user data; when the loader completes, through its event or the deadline
 * in Update, OnLoaded fills strikersDictionary and SetupData derives the shop lists from it. Until
 * then the dictionary is empty, and other methods take that as still loading. Equipping and buying
 * change ownedIds and currentStrikerId first, then write them to the ownership store and tell the
 * outside through the callbacks in Services.
 */
#include "profile/in_app_striker_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/time.h"
#include "profile/image_loader_multi_script.h"
#include "profile/player_stats.h"
#include "profile/striker_ownership.h"
#include "shot/striker_script.h"

namespace profile {
namespace {

using engine::json::Json;
constexpr const char* kTag = "strikers";
// The catalogue nests five levels; deeper text is refused before anything is built.
constexpr int kMaxCatalogueDepth = 8;

InAppStrikerManager* gInstance = nullptr;

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

InAppStrikerManager::InAppStrikerManager() : InAppStrikerManager(Services{}) {}

InAppStrikerManager::InAppStrikerManager(Services services) : services_(std::move(services)) {
  // The manager built last is the one Instance() returns.
  gInstance = this;
}

InAppStrikerManager::~InAppStrikerManager() {
  // A newer manager may have taken the slot already; destroying the older one must not clear it.
  if (gInstance == this) gInstance = nullptr;
}

InAppStrikerManager* InAppStrikerManager::Instance() {
  return gInstance;
}

// Looked up at each call, so a profile created after this manager is still found.
PlayerStats* InAppStrikerManager::Stats() const {
  if (services_.stats != nullptr) return services_.stats;
  return PlayerStats::HasInstance() ? &PlayerStats::Instance() : nullptr;
}

void InAppStrikerManager::Init(const std::string& JSONStrikersData,
                               const std::string& JSONStrikerUsersData,
                               std::function<void()> onTexturesLoaded) {
  onLoaded_ = std::move(onTexturesLoaded);
  std::optional<Json> catalogue = engine::json::ParseWithDepthLimit(JSONStrikersData, kMaxCatalogueDepth);
  if (JSONStrikersData.empty()) {
    engine::log::Info(kTag, "no striker catalogue: only the default striker");
    // An empty category list still goes through the loader, so start-up without a catalogue ends
    // in OnLoaded like any other.
    catalogue = Json{{"categories", Json::array()}};
  } else if (!catalogue || !catalogue->is_object()) {
    engine::log::Warning(kTag, "the striker catalogue is not a JSON object: only the default striker");
    catalogue = Json{{"categories", Json::array()}};
  }
  ImageLoaderMultiScript* images = services_.images;
  if (images == nullptr) {
    if (!ownImages_) ownImages_ = std::make_unique<ImageLoaderMultiScript>();
    images = ownImages_.get();
  }
  inAppData = std::make_unique<InAppStrikerDataLoader>(*catalogue, *images,
                                                       services_.DefaultStrikerTexture,
                                                       services_.urlPrefix);
  loadedSubscription_ = inAppData->OnTexturesLoadedEvent.Subscribe([this] { OnLoaded(); });

  // The user data of the settings, then what this device kept of earlier purchases.
  ownedIds.clear();
  std::optional<Json> user = engine::json::ParseWithDepthLimit(JSONStrikerUsersData, 3);
  if (user && user->is_object()) {
    if (const Json* owned = engine::json::Find(*user, "ownedIds"); owned != nullptr && owned->is_array()) {
      for (const Json& id : *owned) {
        if (id.is_string() && !Contains(ownedIds, id.get<std::string>()))
          ownedIds.push_back(id.get<std::string>());
      }
    }
    currentStrikerId = engine::json::GetString(*user, "currentId").value_or("");
  } else if (!JSONStrikerUsersData.empty()) {
    engine::log::Warning(kTag, "the striker user data is not a JSON object; ignored");
  }
  if (services_.ownership != nullptr) {
    for (const std::string& id : services_.ownership->OwnedIds()) {
      if (!Contains(ownedIds, id)) ownedIds.push_back(id);
    }
    if (std::string inUse = services_.ownership->InUse(); !inUse.empty()) currentStrikerId = inUse;
  }
  deadline_ = static_cast<double>(engine::Time::realtimeSinceStartup()) +
              static_cast<double>(services_.downloadTimeoutSeconds);
  // A catalogue that completed inside the loader's constructor raised its event before the
  // subscription above. This call makes up for it, and stands last because OnLoaded needs the
  // owned ids and the striker in use.
  if (inAppData->TexturesLoaded()) OnLoaded();
}

void InAppStrikerManager::Update() {
  if (inAppData == nullptr || inAppData->TexturesLoaded() || deadline_ < 0.0) return;
  if (static_cast<double>(engine::Time::realtimeSinceStartup()) >= deadline_) {
    engine::log::Warning(kTag, "striker pictures still missing after {:.0f} s: going on without them",
                         static_cast<double>(services_.downloadTimeoutSeconds));
    // Raises the loader's event, which reaches OnLoaded through the subscription made in Init.
    inAppData->CompleteWithWhatItHas();
  }
}

void InAppStrikerManager::OnLoaded() {
  // A filled dictionary means this has already run.
  if (!strikersDictionary.empty() || inAppData == nullptr) return;
  for (const InAppStrikerCategory& category : inAppData->categoriesList) {
    // If two entries share an id, the later one in the catalogue is what Find returns.
    for (const StrikerPtr& striker : category.strikers) strikersDictionary[striker->id] = striker;
  }
  SetupData();
  // The board striker wears the striker in use; its trail is set when it is equipped.
  if (services_.striker != nullptr) Dress(Find(currentStrikerId), *services_.striker, false);
  engine::log::Info(kTag, "{} strikers in {} categories, {} owned", strikersDictionary.size(),
                    inAppData->categoriesList.size(), ownedStrikers.size());
  if (OnInAppTexturesLoadedEvent.HasSubscribers()) OnInAppTexturesLoadedEvent.Raise();
  if (onLoaded_) {
    // Moved out and cleared before the call, so the callback runs once and may itself set a new
    // one through Init.
    std::function<void()> done = std::move(onLoaded_);
    onLoaded_ = nullptr;
    done();
  }
}

// Rebuilds both lists from fresh copies, so the flags and removals here leave the loader's
// strikers untouched. Pointers taken from the earlier lists no longer belong to them. An owned id
// that is not in the catalogue stays in ownedIds but gets no entry in ownedStrikers.
void InAppStrikerManager::SetupData() {
  categoriesList.clear();
  ownedStrikers.clear();
  if (inAppData == nullptr) return;
  for (const InAppStrikerCategory& source : inAppData->categoriesList) {
    InAppStrikerCategory category;
    category.title = source.title;
    category.level = source.level;
    category.isLocked = source.isLocked;
    for (const StrikerPtr& striker : source.strikers) category.strikers.push_back(striker->CopyForShop());
    categoriesList.push_back(std::move(category));
  }
  // Owned strikers leave their category, in catalogue order; the rest keep theirs.
  for (InAppStrikerCategory& category : categoriesList) {
    if (category.isLocked) continue;
    for (auto it = category.strikers.begin(); it != category.strikers.end();) {
      if (!Contains(ownedIds, (*it)->id)) {
        ++it;
        continue;
      }
      (*it)->IsOwned = true;
      (*it)->IsInUse = (*it)->id == currentStrikerId;
      ownedStrikers.push_back(*it);
      // erase returns the next element, so the iterator is advanced by hand only when a striker
      // stays.
      it = category.strikers.erase(it);
    }
  }
}

// The pointer belongs to the dictionary. Before OnLoaded the result is null for any id.
const InAppStrikerManager::InAppStriker* InAppStrikerManager::Find(const std::string& id) const {
  auto it = strikersDictionary.find(id);
  return it == strikersDictionary.end() ? nullptr : it->second.get();
}

void InAppStrikerManager::ApplyStrikerID(std::optional<std::string> strikerId) {
  if (services_.striker != nullptr) ApplyStrikerID(std::move(strikerId), *services_.striker);
}

// Changes looks only: the striker in use, the ownership store and the callbacks are left alone.
void InAppStrikerManager::ApplyStrikerID(std::optional<std::string> strikerId,
                                         shot::StrikerScript& striker) {
  Dress(strikerId ? Find(*strikerId) : nullptr, striker, true);
}

void InAppStrikerManager::Dress(const InAppStriker* catalogued, shot::StrikerScript& striker,
                                bool withTrail) {
  // The default striker also stands for any id the catalogue does not know.
  if (catalogued != nullptr && catalogued->id == kDefaultStrikerId) catalogued = nullptr;
  if (striker.TopMaterial != nullptr) {
    striker.TopMaterial->texture =
        catalogued != nullptr ? catalogued->mainTexture : services_.DefaultStrikerTexture;
  }
  if (striker.SideMaterial != nullptr) {
    striker.SideMaterial->color = catalogued != nullptr ? catalogued->SideColor : engine::Color::White();
  }
  // Without the trail, the striker keeps whatever trail setting it had.
  if (!withTrail) return;
  striker.IsTrail = catalogued != nullptr && catalogued->isTrail;
  if (striker.IsTrail) striker.SetTrailColors(catalogued->TrailColors);
}

void InAppStrikerManager::SetCurrentStrikerID(const std::string& id) {
  if (Find(id) == nullptr) {
    engine::log::Warning(kTag, "striker {} is not in the catalogue: not equipped", id);
    return;
  }
  Equip(id);
  // Reported here and not in Equip, so that AdoptStrikerInUse can equip the account's choice
  // without sending it back.
  if (services_.recordStrikerInUse) services_.recordStrikerInUse(id);
}

void InAppStrikerManager::AdoptStrikerInUse(const std::string& id) {
  if (id.empty() || id == currentStrikerId) return;
  // Call MergeOwnedIds with the account's ids first; a striker bought on another device is refused
  // until it is in ownedIds.
  if (id != kDefaultStrikerId && !Contains(ownedIds, id)) {
    engine::log::Warning(kTag, "the account's striker {} is not owned here: {} kept", id,
                         currentStrikerId);
    return;
  }
  if (strikersDictionary.empty()) {
    // The catalogue is still loading: its end dresses the board striker in this one.
    currentStrikerId = id;
    KeepOwnership();
    return;
  }
  if (Find(id) == nullptr) {
    engine::log::Warning(kTag, "the account's striker {} is not in the catalogue", id);
    return;
  }
  Equip(id);
}

// Shared last step of choosing a striker; callers have already looked the id up. currentStrikerId
// is set first because KeepOwnership writes it.
void InAppStrikerManager::Equip(const std::string& id) {
  currentStrikerId = id;
  if (services_.striker != nullptr) Dress(Find(id), *services_.striker, true);
  // A striker bought a moment ago is not in this list yet; PurchaseTheStriker sorts again
  // afterwards.
  for (const StrikerPtr& owned : ownedStrikers) owned->IsInUse = owned->id == id;
  KeepOwnership();
  if (services_.sendStrikerId) services_.sendStrikerId(id);
}

void InAppStrikerManager::PurchaseTheStriker(const std::string& id) {
  const InAppStriker* striker = Find(id);
  if (striker == nullptr) {
    engine::log::Warning(kTag, "striker {} is not in the catalogue: not bought", id);
    return;
  }
  if (Contains(ownedIds, id)) {
    SetCurrentStrikerID(id);
    return;
  }
  PlayerStats* stats = Stats();
  // Without a profile the gold counts as 0, so a striker with a price is refused and one priced 0
  // goes through.
  const int gold = stats != nullptr ? stats->Gold() : 0;
  if (gold < striker->price) {
    if (services_.showCoinsNotEnough) services_.showCoinsNotEnough();
    return;
  }
  if (stats != nullptr) {
    // With 500 gold and a price of 300, 200 is set and the profile's resulting amount is stored.
    stats->SetGold(gold - striker->price);
    if (services_.ownership != nullptr) services_.ownership->KeepGold(stats->Gold());
  }
  // Must come before the equip, whose KeepOwnership writes this list to the store.
  ownedIds.push_back(id);
  engine::log::Info(kTag, "bought striker {} for {} gold", id, striker->price);
  // The backend hears of the purchase before the equip that names the striker.
  if (services_.recordPurchase) services_.recordPurchase(id);
  SetCurrentStrikerID(id);
  // Moves the bought striker from its category to ownedStrikers before listeners of the purchase
  // event read the lists.
  SetupData();
  if (OnStrikerPurchasedEvent.HasSubscribers()) OnStrikerPurchasedEvent.Raise(id);
}

void InAppStrikerManager::MergeOwnedIds(const std::vector<std::string>& ids) {
  bool added = false;
  for (const std::string& id : ids) {
    // Checked against the growing list, so an id repeated in `ids` is added once.
    if (Contains(ownedIds, id)) continue;
    ownedIds.push_back(id);
    added = true;
  }
  if (!added) return;
  KeepOwnership();
  // While the catalogue is loading there is nothing to sort; OnLoaded will do it with the merged
  // ids.
  if (!strikersDictionary.empty()) SetupData();
}

void InAppStrikerManager::KeepOwnership() {
  if (services_.ownership == nullptr) return;
  services_.ownership->SetOwnedIds(ownedIds);
  services_.ownership->SetInUse(currentStrikerId);
}

// Makes a new sprite at each call. Until the catalogue has loaded, Find gives null and the default
// face is used.
engine::ui::SpritePtr InAppStrikerManager::StrikerSprite(std::optional<std::string> strikerId) const {
  const InAppStriker* striker = strikerId ? Find(*strikerId) : nullptr;
  auto sprite = std::make_shared<engine::ui::Sprite>();
  const engine::TexturePtr& fallback = services_.DefaultStrikerTexture;
  sprite->texture = striker != nullptr && striker->id != kDefaultStrikerId ? striker->mainTexture : fallback;
  // The whole picture: a catalogue picture need not be the default face's size.
  sprite->pixelsPerUnit = kSpritePixelsPerUnit;
  return sprite;
}

}  // namespace profile
