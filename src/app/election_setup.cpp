/*
 * Adds the election songs to the scene, then gives the election screen callbacks into the server
 * and the waiting screen. The songs are returned even when the manager or the election screen is
 * absent, and a callback whose target is null stays unset.
 */
#include "app/election_setup.h"

#include "engine/game_object.h"
#include "match/election_sound_script.h"
#include "online/server_manager.h"
#include "screens/election_screen_script.h"
#include "screens/screen_manager_script.h"
#include "screens/wait_screen_script.h"

namespace app {

match::ElectionSoundScript& WireElection(const ElectionScene& scene) {
  auto& songs = engine::GameObject::Create("ElectionSound")
                    .AddComponent<match::ElectionSoundScript>(
                        match::ElectionSoundScript::Links{scene.carrom, scene.root, scene.server});
  songs.LoadGeneratedSongs();
  if (scene.manager == nullptr) return songs;
  screens::ElectionScreenScript* screen = nullptr;
  screens::WaitScreenScript* wait = nullptr;
  // The cast gives null for panels of other types; if two panels match, the later one wins.
  for (screens::BaseScreen* panel : scene.manager->ScreensArray) {
    if (auto* s = dynamic_cast<screens::ElectionScreenScript*>(panel)) screen = s;
    if (auto* w = dynamic_cast<screens::WaitScreenScript*>(panel)) wait = w;
  }
  if (screen == nullptr) return songs;
  screens::ElectionScreenScript::ElectionLinks links;
  links.db = scene.db;
  // A local copy lets the lambda hold the pointer itself, not a reference to scene, which may be
  // gone when it runs.
  online::ServerManager* server = scene.server;
  if (server != nullptr)
    links.sendStrikerId = [server](const std::string& id) { server->SendStrikerId(id); };
  if (wait != nullptr)
    links.joinElectionRoom = [wait](const std::string& party) { wait->JoinElectionRoom(party); };
  screen->SetElectionLinks(std::move(links));
  return songs;
}

}  // namespace app
