/*
 * Keeps friends' challenges waiting in rooms_ until their invited seats are taken, and builds the
 * messages their players get. Create opens a challenge, and Join seats invitees until the last one
 * fills it, when Fill turns it into a room to make and it leaves the list. Decline, Leave and
 * Expire close a challenge early through End. Nothing is sent from here: each operation returns an
 * outcome holding the messages in its outbox and a note or refusal as text. Create and Join call
 * Leave first, so a connection is in at most one waiting challenge.
 */
#include "server/game/private_rooms.h"

#include <algorithm>
#include <random>

#include "online/crypto/random_key.h"
#include "server/game/request_envelope.h"

namespace server::game {
namespace {

constexpr std::size_t kRoomIdLength = 16;
constexpr std::size_t kRoomKeyLength = 16;

SocialOutcome Refused(std::string reason, Outbox out = {}) {
  SocialOutcome outcome;
  outcome.refusal = std::move(reason);
  outcome.out = std::move(out);
  return outcome;
}

nlohmann::json PlayerJson(const std::string& fbId, const std::string& fbName,
                          const Invitee* partner) {
  nlohmann::json player = {{"fbId", fbId}, {"fbName", fbName}};
  if (partner) {
    player["partnerId"] = partner->fbId;
    player["partnerName"] = partner->fbName;
  }
  return player;
}

}  // namespace

// The message is sealed under the recipient's own handshake key, so one meant for several players
// has to be built once per seat, as PrivateRoomStart does.
Outgoing SocketDataTo(const Seat& seat, const nlohmann::json& message) {
  return {seat.connection,
          "OnSocketData",
          {{"data", Seal(message, seat.handshakeKey)}, {"token", seat.token}}};
}

Outbox PrivateRoomStart(const Room& room) {
  const nlohmann::json started = {
      {"command", "OnGameStartedAndPrivateRoomJoined"}, {"key", room.Key()}, {"room", room.Json()}};
  Outbox out;
  for (const Seat& seat : room.Seats())
    if (!seat.bd) out.push_back(SocketDataTo(seat, started));
  return out;
}

SocialOutcome PrivateRooms::Create(Seat challenger, MatchKey match, std::vector<Invitee> invitees,
                                   SteadyClock::time_point now, std::string& roomId) {
  // Four players need three invitees and two need one. Other player counts also get 1 here, but
  // the next condition refuses them.
  const std::size_t expected = match.players == 4 ? 3 : 1;
  if ((match.players != 2 && match.players != 4) || invitees.size() != expected)
    return Refused("a private room is for two or four players");
  // Friends name the room by its id in Join and Decline, while the key is sent to players who hold
  // a seat; Invitation gives out only the id.
  std::optional<std::string> id = online::DBUtils::GetUniqueKeyLinq(kRoomIdLength);
  std::optional<std::string> key = online::DBUtils::GetUniqueKeyLinq(kRoomKeyLength);
  if (!id || !key) return Refused("the system's random source failed");
  // This comes after every check that can refuse, so a failed Create leaves the caller's earlier
  // challenge standing. The outbox keeps the notices to the players of the challenge that ends
  // here; only the note is dropped.
  SocialOutcome outcome = Leave(challenger.connection);
  outcome.note.clear();
  Waiting room;
  room.id = *id;
  room.key = *key;
  room.match = match;
  room.challenger = std::move(challenger);
  for (Invitee& invitee : invitees) room.places.push_back({std::move(invitee), std::nullopt});
  room.deadline = now + wait_;
  outcome.out.push_back(
      SocketDataTo(room.challenger, {{"command", "OnPrivateRoomJoined"}, {"roomKey", room.key}}));
  roomId = room.id;
  outcome.opened = room.id;
  rooms_.push_back(std::move(room));
  return outcome;
}

// With four players the result still has two entries, one per side, each naming its partner: the
// challenger with places[0], then places[1] with places[2]. With two players the partner fields
// are left out.
std::optional<nlohmann::json> PrivateRooms::Invitation(const std::string& roomId) const {
  auto room =
      std::find_if(rooms_.begin(), rooms_.end(), [&](const Waiting& r) { return r.id == roomId; });
  if (room == rooms_.end()) return std::nullopt;
  const Seat& c = room->challenger;
  nlohmann::json players = nlohmann::json::array();
  if (room->match.players == 4) {
    // Places: partner, opponent, the opponent's partner.
    const Invitee& partner = room->places[0].invitee;
    const Invitee& opponent = room->places[1].invitee;
    const Invitee& opponentPartner = room->places[2].invitee;
    players.push_back(PlayerJson(c.fbId, c.fbName, &partner));
    players.push_back(PlayerJson(opponent.fbId, opponent.fbName, &opponentPartner));
  } else {
    players.push_back(PlayerJson(c.fbId, c.fbName, nullptr));
    const Invitee& opponent = room->places[0].invitee;
    players.push_back(PlayerJson(opponent.fbId, opponent.fbName, nullptr));
  }
  return nlohmann::json{{"gameMode", room->match.gameMode},
                        {"roomCategory", room->match.table},
                        {"roomId", room->id},
                        {"players", std::move(players)}};
}

// An unknown room or an uninvited joiner is answered with OnPrivateRoomJoinError. The challenger
// himself, or an invitee whose seat is already taken, is refused with nothing sent.
SocialOutcome PrivateRooms::Join(const std::string& roomId, Seat joiner) {
  auto room =
      std::find_if(rooms_.begin(), rooms_.end(), [&](const Waiting& r) { return r.id == roomId; });
  const nlohmann::json joinError = {{"command", "OnPrivateRoomJoinError"}};
  if (room == rooms_.end())
    return Refused("no private room " + roomId, {SocketDataTo(joiner, joinError)});
  if (room->challenger.connection == joiner.connection)
    return Refused("the challenger joins his own private room " + roomId);
  auto place = std::find_if(room->places.begin(), room->places.end(),
                            [&](const Place& p) { return p.invitee.fbId == joiner.fbId; });
  if (place == room->places.end())
    return Refused("private room " + roomId + " does not invite the joiner",
                   {SocketDataTo(joiner, joinError)});
  if (place->seat) return Refused("the invitee's seat in private room " + roomId + " is taken");

  // Whatever else he waited in ends: he has taken this challenge.
  SocialOutcome outcome = Leave(joiner.connection);
  outcome.note.clear();
  // Leave may have erased another entry of rooms_, so the iterators found above can no longer be
  // relied on and both are looked up again.
  room =
      std::find_if(rooms_.begin(), rooms_.end(), [&](const Waiting& r) { return r.id == roomId; });
  place = std::find_if(room->places.begin(), room->places.end(),
                       [&](const Place& p) { return p.invitee.fbId == joiner.fbId; });
  // The seat takes the name the invitation gave, so the match shows the same name as the challenge
  // did.
  joiner.fbName = place->invitee.fbName;
  outcome.out.push_back(
      SocketDataTo(joiner, {{"command", "OnPrivateRoomJoined"}, {"roomKey", room->key}}));
  place->seat = std::move(joiner);
  const bool full = std::all_of(room->places.begin(), room->places.end(),
                                [](const Place& p) { return p.seat.has_value(); });
  if (full) {
    // Fill reads the seats out of the waiting room, so it has to run before the erase.
    outcome.room = Fill(*room);
    rooms_.erase(room);
  }
  return outcome;
}

// Every place must hold a seat, as the optionals are dereferenced unchecked; Join calls this only
// once all are taken.
FilledPrivateRoom PrivateRooms::Fill(Waiting& room) const {
  FilledPrivateRoom filled;
  filled.id = room.id;
  filled.key = room.key;
  RoomToMake& made = filled.made;
  made.match = room.match;
  std::mt19937 draw{std::random_device{}()};
  if (room.match.players == 4) {
    // Facing seats are partners: the challenger faces his partner, the opponents face
    // each other. Who shoots first is drawn by turning the table.
    made.seats = {room.challenger, *room.places[1].seat, *room.places[0].seat,
                  *room.places[2].seat};
    // Turning keeps partners two seats apart. With a draw of 1, challenger, opponent, partner,
    // opponent's partner becomes opponent, partner, opponent's partner, challenger: the challenger
    // at index 3 still faces his partner at index 1.
    std::rotate(made.seats.begin(), made.seats.begin() + static_cast<long>(draw() % 4),
                made.seats.end());
  } else {
    made.seats = {room.challenger, *room.places[0].seat};
    if (draw() % 2 == 1) std::swap(made.seats[0], made.seats[1]);
  }
  return filled;
}

// One invitee's refusal ends the challenge for everybody, even if he had already taken his seat.
SocialOutcome PrivateRooms::Decline(const std::string& roomId, const std::string& fbId,
                                    const std::string& fbName) {
  auto room =
      std::find_if(rooms_.begin(), rooms_.end(), [&](const Waiting& r) { return r.id == roomId; });
  if (room == rooms_.end()) return Refused("no private room " + roomId);
  auto place = std::find_if(room->places.begin(), room->places.end(),
                            [&](const Place& p) { return p.invitee.fbId == fbId; });
  if (place == room->places.end())
    return Refused("private room " + roomId + " does not invite the decliner");
  SocialOutcome outcome;
  // Read before End, which erases the room that place points into. When the decliner holds no
  // seat, 0 is passed as the connection to skip.
  const socketio::ConnectionId decliner = place->seat ? place->seat->connection : 0;
  End(static_cast<std::size_t>(room - rooms_.begin()), fbName, decliner, outcome.out);
  outcome.note = "private room " + roomId + " declined";
  return outcome;
}

// Stops at the first match, which is enough because a connection waits in one challenge at most.
// An outcome with an empty note means it was in none.
SocialOutcome PrivateRooms::Leave(socketio::ConnectionId connection) {
  SocialOutcome outcome;
  for (std::size_t i = 0; i < rooms_.size(); ++i) {
    Waiting& room = rooms_[i];
    if (room.challenger.connection == connection) {
      outcome.note = "private room " + room.id + " ended: its challenger left";
      // The name stays empty because the challenger, the only one who would be told it, is the
      // connection being skipped.
      End(i, {}, connection, outcome.out);
      return outcome;
    }
    for (const Place& place : room.places) {
      if (!place.seat || place.seat->connection != connection) continue;
      outcome.note = "private room " + room.id + " ended: an invitee who had joined left";
      End(i, place.invitee.fbName, connection, outcome.out);
      return outcome;
    }
  }
  return outcome;
}

SocialOutcome PrivateRooms::Expire(SteadyClock::time_point now) {
  SocialOutcome outcome;
  // Runs backwards because End erases entry i: the entries that shift down have already been
  // checked. A deadline equal to now counts as passed.
  for (std::size_t i = rooms_.size(); i-- > 0;) {
    if (rooms_[i].deadline > now) continue;
    // The challenger hears of the first friend who did not come.
    std::string missing;
    // An empty place is always found, since Join removes a room as soon as its last seat is taken.
    for (const Place& place : rooms_[i].places)
      if (!place.seat) {
        missing = place.invitee.fbName;
        break;
      }
    if (!outcome.note.empty()) outcome.note += "; ";
    outcome.note += "private room " + rooms_[i].id + " was not filled in time";
    End(i, missing, 0, outcome.out);
  }
  return outcome;
}

// Removes the room, then tells the challenger, with the name, and the seated invitees, skipping
// the connection in except. Invitees without a seat have no connection here and hear nothing.
// Indexes and iterators into rooms_ held by the caller are stale afterwards.
void PrivateRooms::End(std::size_t index, const std::string& name, socketio::ConnectionId except,
                       Outbox& out) {
  Waiting room = std::move(rooms_[index]);
  rooms_.erase(rooms_.begin() + static_cast<long>(index));
  if (room.challenger.connection != except)
    out.push_back(
        SocketDataTo(room.challenger, {{"command", "OnInvitationDeclined"}, {"name", name}}));
  for (const Place& place : room.places)
    if (place.seat && place.seat->connection != except)
      out.push_back(SocketDataTo(*place.seat, {{"command", "OnPrivateRoomJoinError"}}));
}

bool PrivateRooms::Has(const std::string& roomId) const {
  return std::any_of(rooms_.begin(), rooms_.end(),
                     [&](const Waiting& r) { return r.id == roomId; });
}

// Empty when the connection waits in no challenge, which includes players whose room has filled,
// as it is no longer in the list.
std::string PrivateRooms::RoomOf(socketio::ConnectionId connection) const {
  for (const Waiting& room : rooms_) {
    if (room.challenger.connection == connection) return room.id;
    for (const Place& place : room.places)
      if (place.seat && place.seat->connection == connection) return room.id;
  }
  return {};
}

}  // namespace server::game
