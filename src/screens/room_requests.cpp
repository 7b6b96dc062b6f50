/*
 * Forwards a request unchanged to the connection; when that is null, only the event name is
 * logged.
 */
#include "screens/room_requests.h"

#include "engine/log.h"

namespace screens {

void SendRoomRequest(RoomRequests* requests, std::string_view event, const std::string& party) {
  if (requests == nullptr) {
    engine::log::Info("Screens", "{} dropped: no game-server connection", event);
    return;
  }
  requests->Send(event, party);
}

}  // namespace screens
