#include "app/striker_shop_setup.h"

#include "engine/file_io.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/profile_paths.h"
#include "engine/settings.h"
#include "match/game_manager.h"
#include "online/db_script.h"
#include "online/server_manager.h"
#include "profile/in_app_striker_manager.h"
#include "profile/striker_ownership.h"
#include "screens/screen_manager_script.h"
#include "shot/striker_script.h"

namespace app {

namespace {

constexpr const char* kCatalogueSetting = "strikerCatalogue";
constexpr const char* kUserDataSetting = "strikerUserData";

std::string Setting(const char* key) {
  return engine::Settings::HasInstance() ? engine::Settings::Instance().GetString(key) : std::string();
}

// The catalogue's text: the settings name a file of the assets folder.
std::string CatalogueText() {
  // An empty name gives an empty text without a warning; only a named file that cannot be read is
  // logged.
  const std::string name = Setting(kCatalogueSetting);
  if (name.empty()) return {};
  engine::file_io::ReadResult read = engine::file_io::ReadFile(engine::AssetsDir() / name);
  if (!read.contents) {
    engine::log::Warning("strikers", "cannot read the striker catalogue {}: {}", name,
                         read.missing ? "no such file" : read.error);
    return {};
  }
  return *read.contents;
}

}  // namespace

StrikerShop AddStrikerShop(online::DBScript& db) {
  StrikerShop shop;
  // Without preferences there is no ownership object, and the manager is handed a null pointer for
  // it.
  if (engine::Prefs::HasInstance())
    shop.ownership = std::make_unique<profile::StrikerOwnership>(engine::Prefs::Instance());
  profile::InAppStrikerManager::Services services;
  // A plain pointer to what the unique_ptr owns: moving the shop moves the unique_ptr, not the
  // object, so this stays valid.
  services.ownership = shop.ownership.get();
  // The pictures come from the account backend's static files when the catalogue names
  // only their folder.
  services.urlPrefix = db.SERVER_URL;
  online::DBScript* backend = &db;
  services.recordPurchase = [backend](const std::string& id) { backend->PurchaseStriker(id); };
  services.recordStrikerInUse = [backend](const std::string& id) { backend->SetStrikerInUse(id); };
  shop.manager = &engine::GameObject::Create("InAppStrikerManager")
                      .AddComponent<profile::InAppStrikerManager>(std::move(services));
  // The subscriptions capture the manager, not `shop`, which is a local here and may be moved on
  // return.
  profile::InAppStrikerManager* manager = shop.manager;
  shop.ownedFromBackend = db.OnOwnedStrikersReceived.Subscribe(
      [manager](const std::vector<std::string>& ids) { manager->MergeOwnedIds(ids); });
  shop.inUseFromBackend = db.OnStrikerInUseReceived.Subscribe(
      [manager](const std::string& id) { manager->AdoptStrikerInUse(id); });
  return shop;
}

void ConnectStrikerShop(StrikerShop& shop, shot::StrikerScript* striker, online::ServerManager* server,
                        screens::ScreenManagerScript* const* screens, match::GameManager& root) {
  if (shop.manager == nullptr) return;
  profile::InAppStrikerManager::Services& services = shop.manager->services();
  services.striker = striker;
  if (striker != nullptr && striker->TopMaterial != nullptr)
    services.DefaultStrikerTexture = striker->TopMaterial->texture;
  if (server != nullptr) {
    services.sendStrikerId = [server](const std::string& id) { server->SendStrikerId(id); };
    // The room learns of a striker only when it is equipped: one bought before the match
    // is announced as the match starts, so the opponents see it from the first turn.
    profile::InAppStrikerManager* manager = shop.manager;
    // An election match keeps the striker of the party played for.
    match::GameManager* mode = &root;
    shop.gameStart = server->OnGameStartEvent.Subscribe([manager, server, mode](online::RoomObject&) {
      if (mode->IsElectionMode) return;
      const std::string& id = manager->CurrentStrikerID();
      if (server->IsSocketConnected() && !id.empty() && manager->Find(id) != nullptr) server->SendStrikerId(id);
    });
  }
  services.showCoinsNotEnough = [screens] {
    if (screens != nullptr && *screens != nullptr) (*screens)->ShowCoinsNotEnoughPopup();
  };
  root.InAppJSONData = CatalogueText();
  root.InAppStrikersUserData = Setting(kUserDataSetting);
}

}  // namespace app
