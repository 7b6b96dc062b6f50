/*
 * Turns what connections say of their social identity into confirmed presence, and answers the
 * friend queries and private-room requests that rest on it. An event or social login leaves a
 * claim in claims_; Confirm compares it with the account in the store and puts the player into
 * presence_, where the other requests look their caller up. mutex_ is not recursive, so it is
 * released before Confirm, Deliver or another method that locks it is called, and before the store
 * is asked. Messages, log notes and refusals travel back in a SocialOutcome, which the game server
 * applies.
 */
#include "server/game/friends.h"

#include <algorithm>
#include <set>

#include "server/game/request_envelope.h"
#include "server/game/value_checks.h"
#include "server/limits.h"

namespace server::game {
namespace {

// The game server counts each refusal towards closing the connection, so a condition that may
// still come right by itself goes through Noted instead.
SocialOutcome Refused(std::string reason) {
  SocialOutcome outcome;
  outcome.refusal = std::move(reason);
  return outcome;
}

// A note ends up as a log line only and does not count against the connection.
SocialOutcome Noted(std::string note) {
  SocialOutcome outcome;
  outcome.note = std::move(note);
  return outcome;
}

// A social id in a log line: ids are not secret, but one sent by a client may be long.
std::string Shown(const std::string& id) {
  // An id of up to 32 bytes stays whole; one of 40 bytes is shown as its first 32 and three dots.
  return id.size() > 32 ? id.substr(0, 32) + "..." : id;
}

// An empty id has to fail here, because Confirm reads an empty fbId as "no id claimed yet".
bool ReadSocialId(const nlohmann::json& data, const char* name, std::string& out) {
  return ReadText(data, name, limits::kSocialIdBytes, out) && !out.empty();
}

// A friend list: distinct social ids, at most kSocialFriends, in the order given.
std::optional<std::vector<std::string>> ReadFriends(const nlohmann::json& list,
                                                    std::string& reason) {
  if (!list.is_array()) {
    reason = "the friend list is not an array";
    return std::nullopt;
  }
  // The limit applies to the list as sent, so repeated ids count towards it although they are
  // dropped below.
  if (list.size() > limits::kSocialFriends) {
    reason = "the friend list has more than " + std::to_string(limits::kSocialFriends) + " ids";
    return std::nullopt;
  }
  std::vector<std::string> ids;
  std::set<std::string> seen;
  for (const nlohmann::json& id : list) {
    // The type is tested first because get_ref throws on a value that is not a string. One bad id
    // refuses the whole list, so callers never store part of one.
    if (!id.is_string() || id.get_ref<const std::string&>().empty() ||
        id.get_ref<const std::string&>().size() > limits::kSocialIdBytes) {
      reason = "a friend id is not a social id of at most " +
               std::to_string(limits::kSocialIdBytes) + " bytes";
      return std::nullopt;
    }
    // The set tells whether the id is new and the vector keeps the order: "a", "b", "a" gives "a",
    // "b".
    if (seen.insert(id.get<std::string>()).second) ids.push_back(id.get<std::string>());
  }
  return ids;
}

bool ReadRoomId(const nlohmann::json& data, std::string& roomId, std::string& reason) {
  if (ReadText(data, "roomId", limits::kGameShortTextBytes, roomId) && !roomId.empty()) return true;
  reason = "roomId is not a room id";
  return false;
}

// The seat a private-room player takes: the table choices come from the request, who he is
// from his connection and his confirmed social identity, never from the request.
// The caller's connection, session and confirmed social identity on `seat`.
void SeatAs(Seat& seat, const SocialCaller& caller, const PresentPlayer& me) {
  seat.connection = caller.seat.connection;
  seat.id = caller.seat.id;
  seat.token = caller.seat.token;
  seat.handshakeKey = caller.seat.handshakeKey;
  seat.account = caller.seat.account;
  seat.fbId = me.fbId;
  seat.fbName = me.fbName;
}

std::optional<Seat> CallerSeat(const nlohmann::json& data, const SocialCaller& caller,
                               const PresentPlayer& me, std::string& reason) {
  // The request is parsed first and the identity written over the result, so the confirmed values
  // win whatever the parse left in those fields.
  std::optional<Seat> seat = SeatFromJoin(data, reason);
  if (seat) SeatAs(*seat, caller, me);
  return seat;
}

}  // namespace

// The game server routes by this list, so it has to match the names Event dispatches: one missing
// here never reaches Event, one missing there is refused.
bool Friends::IsEvent(const std::string& name) {
  return name == "setFBId" || name == "NotifyFBFriendsAboutLogin";
}

// Has to match the commands Request dispatches, for the same reason as IsEvent.
bool Friends::IsRequest(const std::string& command) {
  return command == "OnFBLogin" || command == "GetOnlineFriends" ||
         command == "CreatePrivateRoom" || command == "JoinPrivateRoom" ||
         command == "DeclinePrivateRoomInvitation";
}

SocialOutcome Friends::Event(const SocialCaller& caller, const std::string& name,
                             const nlohmann::json& args) {
  if (!caller.loggedIn) return Refused("not logged in");
  // The first argument is the payload. For a friend list, [["a","b"]] gives ["a","b"], while
  // ["a","b"] gives the string "a" and is refused as no array. Empty arguments are passed on as
  // they are, which NotifyFriends reads as an empty list.
  const nlohmann::json& data = args.is_array() && !args.empty() ? args[0] : args;
  if (name == "setFBId") return SetFBId(caller, data);
  if (name == "NotifyFBFriendsAboutLogin") return NotifyFriends(caller, data);
  return Refused("not a social event");
}

SocialOutcome Friends::Request(const SocialCaller& caller, const std::string& command,
                               const nlohmann::json& data, SteadyClock::time_point now) {
  // There is no login check here, unlike in Event: the game server's Action has refused callers
  // who are not logged in before it builds the SocialCaller.
  if (command == "OnFBLogin") return FBLogin(caller, data);
  if (command == "GetOnlineFriends") return OnlineFriends(caller, data);
  if (command == "CreatePrivateRoom") return CreatePrivateRoom(caller, data, now);
  if (command == "JoinPrivateRoom") return JoinPrivateRoom(caller, data);
  if (command == "DeclinePrivateRoomInvitation") return Decline(caller, data);
  return Refused("not a social request");
}

SocialOutcome Friends::SetFBId(const SocialCaller& caller, const nlohmann::json& data) {
  std::string fbId;
  std::string fbName;
  if (!ReadSocialId(data, "id", fbId))
    return Refused("id is not a social id of at most " + std::to_string(limits::kSocialIdBytes) +
                   " bytes");
  if (!ReadText(data, "name", limits::kSocialNameBytes, fbName))
    return Refused("name is not a string of at most " + std::to_string(limits::kSocialNameBytes) +
                   " bytes");
  {
    // The block ends before Confirm, which takes mutex_ itself and would otherwise deadlock.
    std::lock_guard lock(mutex_);
    ClaimAs(caller.seat.connection, fbId, fbName);
  }
  return Confirm(caller, false);
}

// The reference points into claims_, so it may be used only while mutex_ is still held; Ended can
// erase the claim afterwards.
Friends::Claim& Friends::ClaimAs(socketio::ConnectionId connection, const std::string& fbId,
                                const std::string& fbName) {
  Claim& claim = claims_[connection];
  // A new claim has an empty fbId and so also takes this branch. Repeating the same id keeps the
  // friends and the announced flag, so friends are not told twice. A restored claim is reset even
  // for the same id, which lets a full social login be announced again.
  if (claim.fbId != fbId || claim.restored) {
    presence_.SetOffline(connection);
    claim = Claim{};
  }
  claim.fbId = fbId;
  claim.fbName = fbName;
  return claim;
}

SocialOutcome Friends::NotifyFriends(const SocialCaller& caller, const nlohmann::json& data) {
  std::string reason;
  std::optional<std::vector<std::string>> ids = ReadFriends(data, reason);
  if (!ids) return Refused(reason);
  {
    std::lock_guard lock(mutex_);
    // Without an earlier claim this creates one with an empty id, and Confirm then does nothing.
    // An id claimed later starts afresh and drops this list, so the id has to come before the
    // friends.
    claims_[caller.seat.connection].friends = std::move(*ids);
  }
  return Confirm(caller, false);
}

SocialOutcome Friends::FBLogin(const SocialCaller& caller, const nlohmann::json& data) {
  std::string fbId;
  std::string fbName;
  if (!ReadSocialId(data, "fbId", fbId)) return Refused("fbId is not a social id");
  if (!ReadText(data, "fbName", limits::kSocialNameBytes, fbName))
    return Refused("fbName is not a string of at most " + std::to_string(limits::kSocialNameBytes) +
                   " bytes");
  std::string reason;
  // A missing "friendsIds" becomes null and is refused as no array; an empty array is accepted.
  // The contains test is needed because operator[] on a const object must not be given an absent
  // key.
  std::optional<std::vector<std::string>> ids =
      ReadFriends(data.contains("friendsIds") ? data["friendsIds"] : nlohmann::json(), reason);
  if (!ids) return Refused(reason);
  {
    std::lock_guard lock(mutex_);
    // Identity and friends change under one lock, and only after every field was read, so a
    // refused login leaves the earlier claim untouched.
    ClaimAs(caller.seat.connection, fbId, fbName).friends = std::move(*ids);
  }
  return Confirm(caller, true);
}

// Works in three steps: copy the claim under the lock, ask the store without it, then lock again
// and check that the claim still stands before going online. With setFBId followed by a friend
// list, the first call puts the player online silently and the second tells his friends.
SocialOutcome Friends::Confirm(const SocialCaller& caller, bool mustHold) {
  const socketio::ConnectionId connection = caller.seat.connection;
  Claim claim;
  {
    std::lock_guard lock(mutex_);
    auto it = claims_.find(connection);
    if (it == claims_.end() || it->second.fbId.empty()) return {};
    claim = it->second;
  }
  store::Result<store::Account> account = store_.GetAccount(caller.seat.account);
  // The claim stays in claims_ when it does not hold, so a later event or social login can confirm
  // it once the account has the id. Only OnFBLogin passes mustHold and is refused here.
  if (!account.ok() || account.value.fbId != claim.fbId) {
    const std::string why = "account " + std::to_string(caller.seat.account) +
                            " has no social id " + Shown(claim.fbId) + " attached";
    return mustHold ? Refused(why) : Noted(why + " (yet): not online to friends");
  }
  PresentPlayer me;
  me.connection = connection;
  me.socketId = caller.seat.id;
  me.fbId = claim.fbId;
  // The name the account attached, which the backend checked; the claim's otherwise.
  me.fbName = account.value.fbName.empty() ? claim.fbName : account.value.fbName;
  me.handshakeKey = caller.seat.handshakeKey;
  me.token = caller.seat.token;
  me.friends = claim.friends;
  bool announce = false;
  {
    std::lock_guard lock(mutex_);
    auto it = claims_.find(connection);
    // The connection ended, or claimed another id, while the store was asked.
    if (it == claims_.end() || it->second.fbId != claim.fbId) return {};
    // Announced once his friends are known; a later list only updates his entry.
    announce = !it->second.announced && !claim.friends.empty();
    // Set under the lock and before the messages are built, so that two confirmations of one claim
    // cannot both announce it.
    if (announce) it->second.announced = true;
    // Done under the same lock as the check above. Ended erases the claim and goes offline under
    // mutex_ too, so it cannot slip in between and leave an ended connection online.
    presence_.SetOnline(me);
  }
  SocialOutcome outcome;
  outcome.note = "online as " + Shown(me.fbId);
  if (!announce) return outcome;
  // Counts connections, not friends: one friend present on two connections that both list this
  // player adds 2.
  std::size_t told = 0;
  for (const std::string& friendId : me.friends) {
    if (friendId == me.fbId) continue;
    for (const PresentPlayer& other : presence_.WithSocialId(friendId)) {
      if (!other.Lists(me.fbId)) continue;
      outcome.out.push_back({other.connection,
                             "OnFBFriendLoggedIn",
                             {{"socketId", me.socketId}, {"fbId", me.fbId}, {"name", me.fbName}}});
      ++told;
    }
  }
  outcome.note += ", " + std::to_string(told) + " friends told";
  return outcome;
}

SocialOutcome Friends::OnlineFriends(const SocialCaller& caller, const nlohmann::json& data) {
  std::string reason;
  std::optional<std::vector<std::string>> ids = ReadFriends(
      data.contains("friendsIdsList") ? data["friendsIdsList"] : nlohmann::json(), reason);
  if (!ids) return Refused(reason);
  nlohmann::json online = nlohmann::json::array();
  SocialOutcome outcome;
  // The ids asked for only narrow the answer: an id is reported if the caller's confirmed list has
  // it and some presence of that friend lists the caller. Without a confirmed identity the reply
  // is still sent, with an empty list.
  if (std::optional<PresentPlayer> me = presence_.Find(caller.seat.connection)) {
    for (const std::string& id : *ids) {
      if (id == me->fbId || !me->Lists(id)) continue;
      const std::vector<PresentPlayer> present = presence_.WithSocialId(id);
      // One connection that lists the caller is enough, and the id is added once however many
      // connections the friend has.
      if (std::any_of(present.begin(), present.end(),
                      [&](const PresentPlayer& p) { return p.Lists(me->fbId); }))
        online.push_back(id);
    }
  } else {
    outcome.note = "online friends asked for without a confirmed social id: none";
  }
  outcome.out.push_back(
      {caller.seat.connection, "OnlineFriendsList", {{"onlineFriendsList", std::move(online)}}});
  return outcome;
}

// Gives an empty string when neither presence nor store knows a name, or the store fails;
// CreatePrivateRoom then keeps the name it was given. It may ask the store, so it is called
// without mutex_.
std::string Friends::NameOf(const std::string& fbId) {
  for (const PresentPlayer& player : presence_.WithSocialId(fbId))
    if (!player.fbName.empty()) return player.fbName;
  store::Result<store::AccountId> id = store_.FindBySocialId(fbId);
  if (!id.ok()) return {};
  store::Result<store::Account> account = store_.GetAccount(id.value);
  return account.ok() ? account.value.fbName : std::string();
}

// Everything is checked before rooms_ is touched, so a refused request leaves no room behind and
// invites nobody.
SocialOutcome Friends::CreatePrivateRoom(const SocialCaller& caller, const nlohmann::json& data,
                                         SteadyClock::time_point now) {
  if (!caller.roomId.empty()) return Refused("already in a room");
  std::optional<PresentPlayer> me = presence_.Find(caller.seat.connection);
  if (!me) return Refused("the challenger is not online under a confirmed social id");
  MatchKey match;
  std::int64_t players = 0;
  std::int64_t table = 0;
  std::int64_t mode = 0;
  // The range 2 to 4 lets 3 through, hence the extra test.
  if (!ReadInt(data, "defaultUserCount", 2, 4, players) || players == 3)
    return Refused("defaultUserCount is neither 2 nor 4");
  if (!ReadInt(data, "roomCategory", 0, limits::kGameTables - 1, table))
    return Refused("roomCategory is not a table number");
  if (!ReadInt(data, "gameMode", 0, 1, mode)) return Refused("gameMode is neither 0 nor 1");
  match.players = static_cast<int>(players);
  match.table = static_cast<int>(table);
  // Four-player games are standard games, as in matchmaking.
  match.gameMode = players == 4 ? 0 : static_cast<int>(mode);

  std::vector<Invitee> invitees;
  if (players == 2) {
    Invitee opponent;
    const nlohmann::json& named = data.contains("opponent") ? data["opponent"] : nlohmann::json();
    if (!ReadSocialId(named, "fbId", opponent.fbId))
      return Refused("opponent.fbId is not a social id");
    // The name is optional, but one that is present has to be valid.
    if (named.contains("fbName") &&
        !ReadText(named, "fbName", limits::kSocialNameBytes, opponent.fbName))
      return Refused("opponent.fbName is not a string of at most " +
                     std::to_string(limits::kSocialNameBytes) + " bytes");
    invitees.push_back(std::move(opponent));
  } else {
    // Four-player requests carry bare ids; the names come from NameOf below and stay empty if it
    // finds none.
    for (const char* field : {"partnerId", "opponentId", "opponentId2"}) {
      Invitee invitee;
      if (!ReadSocialId(data, field, invitee.fbId))
        return Refused(std::string(field) + " is not a social id");
      invitees.push_back(std::move(invitee));
    }
  }
  // Seeded with the challenger's own id, so inviting himself is refused as a duplicate as well.
  std::set<std::string> distinct{me->fbId};
  for (const Invitee& invitee : invitees)
    if (!distinct.insert(invitee.fbId).second)
      return Refused("a private room names a player twice");
  for (Invitee& invitee : invitees) {
    if (!me->Lists(invitee.fbId))
      return Refused(Shown(invitee.fbId) + " is not a friend the challenger listed");
    // An invitee who is away has no list to compare, so the challenger's list alone decides for
    // him. For one who is online, the first presence found decides.
    const std::vector<PresentPlayer> present = presence_.WithSocialId(invitee.fbId);
    if (!present.empty() && !present.front().Lists(me->fbId))
      return Refused(Shown(invitee.fbId) + " does not list the challenger as a friend");
    // The name the friend goes by here wins over the one the challenger gave.
    if (std::string known = NameOf(invitee.fbId); !known.empty()) invitee.fbName = known;
  }
  std::string reason;
  std::optional<Seat> seat = CallerSeat(data, caller, *me, reason);
  if (!seat) return Refused(reason);

  SocialOutcome outcome;
  std::string roomId;
  {
    std::lock_guard lock(mutex_);
    outcome = rooms_.Create(std::move(*seat), match, invitees, now, roomId);
  }
  if (outcome.Refused()) return outcome;
  outcome.note = "private room " + roomId + " for " + std::to_string(players) + " players, table " +
                 std::to_string(table) + ", mode " + std::to_string(match.gameMode);
  // Called after the lock is released, because Deliver takes mutex_ again to read the invitation.
  // It also appends its counts to the note set just above.
  Deliver(roomId, invitees, outcome);
  return outcome;
}

// With three invitees, one online on two connections, one away with an account and one away
// without, the note ends "2 invitations sent, 1 kept for later".
void Friends::Deliver(const std::string& roomId, const std::vector<Invitee>& invitees,
                      SocialOutcome& outcome) {
  std::optional<nlohmann::json> invitation;
  {
    std::lock_guard lock(mutex_);
    invitation = rooms_.Invitation(roomId);
  }
  if (!invitation) return;  // gone already (its challenger left)
  (*invitation)["command"] = "OnFBChallengeInvitation";
  std::size_t online = 0;
  std::size_t kept = 0;
  for (const Invitee& invitee : invitees) {
    const std::vector<PresentPlayer> present = presence_.WithSocialId(invitee.fbId);
    for (const PresentPlayer& player : present) {
      // Sealed anew for each connection, since each has its own handshake key.
      outcome.out.push_back({player.connection,
                             "OnSocketDataDirect",
                             {{"data", Seal(*invitation, player.handshakeKey)}}});
      ++online;
    }
    if (!present.empty()) continue;
    // Away: the challenge waits for his next social attach, if he has an account at all.
    if (!store_.FindBySocialId(invitee.fbId).ok()) continue;
    // Kept as unsealed JSON text, as there is no connection whose key could seal it. A failed
    // write only leaves the count lower; the room stands either way.
    if (store_.AddPendingChallenge(invitee.fbId, invitation->dump()) == store::Status::Ok) ++kept;
  }
  outcome.note += ", " + std::to_string(online) + " invitations sent, " + std::to_string(kept) +
                  " kept for later";
}

SocialOutcome Friends::JoinPrivateRoom(const SocialCaller& caller, const nlohmann::json& data) {
  std::string roomId;
  std::string reason;
  if (!ReadRoomId(data, roomId, reason)) return Refused(reason);
  if (!caller.roomId.empty()) return Refused("already in a room");
  std::optional<PresentPlayer> me = presence_.Find(caller.seat.connection);
  if (!me) return Refused("the joiner is not online under a confirmed social id");
  std::optional<Seat> seat = CallerSeat(data, caller, *me, reason);
  if (!seat) return Refused(reason);
  return JoinAs(roomId, std::move(*seat));
}

// Shared by a joiner on this process and one forwarded from another, so it relies on the caller
// having filled the seat with a confirmed identity.
SocialOutcome Friends::JoinAs(const std::string& roomId, Seat joiner) {
  SocialOutcome outcome;
  {
    std::lock_guard lock(mutex_);
    outcome = rooms_.Join(roomId, std::move(joiner));
  }
  // outcome.room is set when this join took the last seat; the game server then starts the match
  // from it. Any note that rooms_ gave is kept in front, separated by "; ".
  if (!outcome.Refused())
    outcome.note += (outcome.note.empty() ? "" : "; ") +
                    std::string(outcome.room ? "private room " + roomId + " is full"
                                             : "joined private room " + roomId);
  return outcome;
}

SocialOutcome Friends::Decline(const SocialCaller& caller, const nlohmann::json& data) {
  std::string roomId;
  std::string reason;
  // Unlike joining, declining is allowed while the player sits in a game room.
  if (!ReadRoomId(data, roomId, reason)) return Refused(reason);
  std::optional<PresentPlayer> me = presence_.Find(caller.seat.connection);
  if (!me) return Refused("the decliner is not online under a confirmed social id");
  // The challenger is shown the name the decliner goes by here, not one the request gives.
  return DeclineAs(roomId, me->fbId, me->fbName);
}

SocialOutcome Friends::DeclineAs(const std::string& roomId, const std::string& fbId,
                                 const std::string& fbName) {
  std::lock_guard lock(mutex_);
  return rooms_.Decline(roomId, fbId, fbName);
}

// The checks mirror those of JoinPrivateRoom and Decline, so that on null the caller can fall back
// to Request and get the refusal with its reason. A room held by no process also yields a value
// here; the game server then finds no owner and falls back in the same way.
std::optional<std::pair<std::string, Seat>> Friends::ForeignPrivateRoom(
    const SocialCaller& caller, const std::string& command, const nlohmann::json& data) {
  const bool join = command == "JoinPrivateRoom";
  if (!join && command != "DeclinePrivateRoomInvitation") return std::nullopt;
  std::string roomId;
  std::string reason;
  if (!ReadRoomId(data, roomId, reason)) return std::nullopt;
  if (join && !caller.roomId.empty()) return std::nullopt;
  std::optional<PresentPlayer> me = presence_.Find(caller.seat.connection);
  if (!me) return std::nullopt;
  {
    std::lock_guard lock(mutex_);
    if (rooms_.Has(roomId)) return std::nullopt;
  }
  // For a decline the seat carries only the identity that SeatAs writes; a join adds the choices
  // read from the request.
  Seat seat;
  if (join) {
    std::optional<Seat> described = SeatFromJoin(data, reason);
    if (!described) return std::nullopt;
    seat = std::move(*described);
  }
  SeatAs(seat, caller, *me);
  return std::make_pair(std::move(roomId), std::move(seat));
}

SocialOutcome Friends::LeavePrivateRoom(socketio::ConnectionId connection) {
  std::lock_guard lock(mutex_);
  return rooms_.Leave(connection);
}

SocialOutcome Friends::LoggedIn(const SocialCaller& caller) {
  store::Result<store::Account> account = store_.GetAccount(caller.seat.account);
  if (!account.ok() || account.value.fbId.empty()) return {};
  {
    std::lock_guard lock(mutex_);
    auto last = ended_.find(account.value.fbId);
    // A connection that already has a claim keeps it, so a repeated login cannot overwrite newer
    // data with the old claim.
    if (last == ended_.end() || claims_.count(caller.seat.connection)) return {};
    Claim& claim = claims_[caller.seat.connection];
    // The copy brings the announced flag along, which is why friends who were told before are not
    // told again. The entry in ended_ stays for further reconnects.
    claim = last->second;
    claim.restored = true;
  }
  return Confirm(caller, false);
}

SocialOutcome Friends::Ended(socketio::ConnectionId connection) {
  std::lock_guard lock(mutex_);
  if (auto claim = claims_.find(connection); claim != claims_.end()) {
    // Has to run before SetOffline below, since being present is the proof that the claim was
    // confirmed. ClaimAs takes a connection offline when its id changes, so the claim's id is the
    // one that was online.
    if (presence_.Find(connection)) ended_[claim->second.fbId] = claim->second;
    claims_.erase(claim);
  }
  presence_.SetOffline(connection);
  return rooms_.Leave(connection);
}

SocialOutcome Friends::Expire(SteadyClock::time_point now) {
  std::lock_guard lock(mutex_);
  return rooms_.Expire(now);
}

std::size_t Friends::PrivateRoomsWaiting() const {
  std::lock_guard lock(mutex_);
  return rooms_.Count();
}

}  // namespace server::game
