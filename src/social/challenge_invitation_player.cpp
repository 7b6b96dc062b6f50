/*
 * Turns a friend's challenge from JSON into a checked record, or into nothing when a field it
 * needs fails its test. The small readers fetch one member each and return an empty result for a
 * missing or wrong kind, so the top-level read can test every field in turn and name the first
 * that fails. A player and his partner are built together in one shared block, and a handle to
 * either keeps both alive. Last, the own id decides who is player and who is opponent.
 */
#include "social/challenge_invitation_player.h"

namespace social {

namespace {

using engine::json::Json;

// The result points into `object`, so it is good only while that value lives unchanged.
const Json* Member(const Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it != object.end() ? &*it : nullptr;
}

std::optional<std::string> StringMember(const Json& object, const char* name) {
  const Json* value = Member(object, name);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

// A whole number, as a number or as the text of one ("1").
std::optional<int> IntMember(const Json& object, const char* name) {
  const Json* value = Member(object, name);
  if (value == nullptr) return std::nullopt;
  if (value->is_number_integer()) {
    const auto n = value->get<long long>();
    if (n < -1000 || n > 1000) return std::nullopt;
    return static_cast<int>(n);
  }
  if (value->is_number_float()) {
    const double d = value->get<double>();
    if (d != static_cast<double>(static_cast<int>(d)) || d < -1000 || d > 1000) return std::nullopt;
    return static_cast<int>(d);
  }
  if (value->is_string()) {
    const std::string& text = value->get_ref<const std::string&>();
    // At most four digits keep the result at 9999 or below, so the sum cannot overflow: "12" goes
    // 1, then 1 * 10 + 2 = 12. A sign, space or point is refused.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int n = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    return n;
  }
  return std::nullopt;
}

}  // namespace

// The records refer back to this block only weakly; a shared pointer held inside it would keep it
// alive for ever.
struct ChallengeInvitationPlayer::Side {
  ChallengeInvitationPlayer first;
  ChallengeInvitationPlayer second;
};

ChallengeInvitationPlayer::Ref ChallengeInvitationPlayer::Partner() const {
  std::shared_ptr<Side> side = side_.lock();
  if (side == nullptr || partner_ == nullptr) return nullptr;
  return Ref(side, partner_);  // shares the side's ownership
}

ChallengeInvitationPlayer::Ref ChallengeInvitationPlayer::FromJson(const Json& value) {
  std::optional<std::string> id = StringMember(value, "fbId");
  std::optional<std::string> name = StringMember(value, "fbName");
  if (!id || !name) return nullptr;
  auto side = std::make_shared<Side>();
  ChallengeInvitationPlayer& player = side->first;
  player.FBId = *id;
  player.Name = *name;
  player.side_ = side;
  std::optional<std::string> partnerId = StringMember(value, "partnerId");
  if (partnerId && !partnerId->empty()) {
    // The raw links between the two records stay valid because both are members of the same block
    // and die together.
    ChallengeInvitationPlayer& partner = side->second;
    partner.FBId = *partnerId;
    partner.Name = StringMember(value, "partnerName").value_or("");
    partner.side_ = side;
    partner.partner_ = &player;
    player.partner_ = &partner;
  }
  return Ref(side, &player);
}

std::optional<ChallengeInvitation> ReadChallengeInvitation(const Json& data, const std::string& ownFBId,
                                                           std::string* error) {
  auto fail = [error](const char* why) -> std::optional<ChallengeInvitation> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  ChallengeInvitation c;
  const std::optional<int> mode = IntMember(data, "gameMode");
  const std::optional<int> table = IntMember(data, "roomCategory");
  const std::optional<std::string> roomId = StringMember(data, "roomId");
  const Json* players = Member(data, "players");
  if (!mode || (*mode != 0 && *mode != 1)) return fail("\"gameMode\" is not 0 or 1");
  if (!table || *table < 0 || *table > 4) return fail("\"roomCategory\" is not a table");
  if (!roomId || roomId->empty()) return fail("no \"roomId\"");
  if (players == nullptr || !players->is_array() || players->size() < 2)
    return fail("\"players\" does not hold two players");
  ChallengeInvitationPlayer::Ref first = ChallengeInvitationPlayer::FromJson((*players)[0]);
  ChallengeInvitationPlayer::Ref second = ChallengeInvitationPlayer::FromJson((*players)[1]);
  if (!first || !second) return fail("a player has no \"fbId\" or \"fbName\"");
  c.mode = *mode;
  c.tableIndex = *table;
  c.roomId = *roomId;
  c.challenger = first;
  // Only the challenger's partner decides the kind; one on the second entry changes nothing here,
  // and `opponent` stays null.
  if (!first->Partner()) {
    c.is2Players = true;
    c.player = second;
    return c;
  }
  c.is2Players = false;
  // With A and B against C and D, A challenging: own id B gives player B and opponent C, own id D
  // gives player D and opponent A.
  if (first->Partner()->FBId == ownFBId) {
    c.player = first->Partner();
    c.opponent = second;
  } else {
    c.player = second->FBId == ownFBId ? second : second->Partner();
    c.opponent = first;
  }
  if (!c.player) return fail("the challenge does not name this player");
  return c;
}

}  // namespace social
