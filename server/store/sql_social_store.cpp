// The social-network stand-in's part of the store: identities, mutual friendships, access
// tokens (digests only) and push devices, in SQL that SQLite and PostgreSQL both accept.
// An identity's social id is the decimal text of kSocialIdBase plus its row number, so it
// reads like the long numeric ids of a real social network and never collides with a
// row number used elsewhere.
#include <charconv>

#include "server/store/session_token.h"
#include "server/store/sql_store.h"

namespace server::store {
namespace {

constexpr std::int64_t kSocialIdBase = 100'000'000'000'000;  // 10^14: 15-digit ids

// expires_at and registered_at are both kept in this unit, so a stored time compares with now as a
// plain integer.
std::int64_t ToMillis(TimePoint t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// The row number of a social id, or nullopt when the text is not one of ours.
std::optional<std::int64_t> RowOf(std::string_view id) {
  // Eighteen digits always fit in 64 bits. Refusing a leading zero leaves each identity one
  // spelling: "100000000000007" is row 7, "0100000000000007" is nothing.
  if (id.empty() || id.size() > 18 || id.front() == '0') return std::nullopt;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
  // from_chars stops at the first character it can't use, so the end test refuses
  // "100000000000007x". The last test refuses negative numbers and the base itself, which keeps
  // row numbers at 1 or more.
  if (ec != std::errc() || end != id.data() + id.size() || value <= kSocialIdBase)
    return std::nullopt;
  return value - kSocialIdBase;
}

// Expects seq, first name and last name as the first three columns, in that order, so a query that
// feeds it must select them so. Row 7 becomes "100000000000007", the reverse of RowOf.
SocialIdentity IdentityFromRow(const SqlRow& row) {
  return {std::to_string(kSocialIdBase + ColumnInt(row[0])), ColumnText(row[1]),
          ColumnText(row[2])};
}

// Nullopt means the database refused the statement, an empty set that no such identity exists;
// callers map these to Unavailable and NotFound. The fourth column serves only BeginSocialSession.
std::optional<SqlRows> FindIdentity(SqlTransaction& tx, std::int64_t row) {
  return tx.Run(
      "SELECT seq, first_name, last_name, login_key_digest FROM social_identities "
      "WHERE seq = $1",
      {SqlValue::Int(row)});
}

}  // namespace

Result<SocialIdentity> SqlStore::CreateSocialIdentity(std::string_view firstName,
                                                      std::string_view lastName,
                                                      std::string_view loginKeyDigest) {
  if (!IsStorableText(firstName) || !IsStorableText(lastName) || !IsStorableText(loginKeyDigest))
    return {Status::Invalid};
  Result<SocialIdentity> result;
  result.status = engine_->Transact(false, [&](SqlTransaction& tx) {
    auto rows = tx.Run(
        "INSERT INTO social_identities (first_name, last_name, login_key_digest) "
        "VALUES ($1, $2, $3) RETURNING seq, first_name, last_name",
        {SqlValue::Text(firstName), SqlValue::Text(lastName), SqlValue::Text(loginKeyDigest)});
    if (!rows || rows->size() != 1) return Status::Unavailable;
    // Filled before the commit. If the commit fails, the status is Unavailable with the value
    // still set, so callers must test the status first.
    result.value = IdentityFromRow((*rows)[0]);
    return Status::Ok;
  });
  return result;
}

Result<std::vector<SocialIdentity>> SqlStore::SocialIdentities(std::size_t limit) {
  Result<std::vector<SocialIdentity>> result;
  result.status = engine_->Transact(true, [&](SqlTransaction& tx) {
    auto rows =
        tx.Run("SELECT seq, first_name, last_name FROM social_identities ORDER BY seq LIMIT $1",
               {SqlValue::Int(static_cast<std::int64_t>(limit))});
    if (!rows) return Status::Unavailable;
    for (const SqlRow& row : *rows) result.value.push_back(IdentityFromRow(row));
    return Status::Ok;
  });
  return result;
}

Result<SocialIdentity> SqlStore::GetSocialIdentity(std::string_view id) {
  std::optional<std::int64_t> row = RowOf(id);
  if (!row) return {Status::NotFound};
  Result<SocialIdentity> result;
  result.status = engine_->Transact(true, [&](SqlTransaction& tx) {
    auto rows = FindIdentity(tx, *row);
    if (!rows) return Status::Unavailable;
    if (rows->empty()) return Status::NotFound;
    result.value = IdentityFromRow((*rows)[0]);
    return Status::Ok;
  });
  return result;
}

// Checks the login key's digest and issues a token. The clear token leaves only through the
// result, as the table gets its digest. Each login adds a row, so earlier tokens of the same
// identity keep working until they expire.
Result<std::string> SqlStore::BeginSocialSession(std::string_view id,
                                                 std::string_view loginKeyDigest, TimePoint now) {
  std::optional<std::int64_t> row = RowOf(id);
  if (!row) return {Status::NotFound};
  Result<std::string> result;
  result.status = engine_->Transact(false, [&](SqlTransaction& tx) {
    auto rows = FindIdentity(tx, *row);
    if (!rows) return Status::Unavailable;
    if (rows->empty()) return Status::NotFound;
    // Both are digests of random secrets, so an ordinary comparison leaks nothing useful.
    if (ColumnText((*rows)[0][3]) != loginKeyDigest) return Status::WrongPassword;
    std::string token = NewSessionToken();
    std::string digest = TokenDigest(token);
    // An empty token means the random generator failed; its row would be useless, as
    // SocialIdentityOfToken refuses empty tokens.
    if (token.empty() || digest.empty()) return Status::Unavailable;
    if (!tx.Run(
            "INSERT INTO social_tokens (token_digest, identity, expires_at) VALUES ($1, $2, $3)",
            {SqlValue::Text(digest), SqlValue::Int(*row),
             SqlValue::Int(ToMillis(now + options_.sessionLifetime))}))
      return Status::Unavailable;
    result.value = std::move(token);
    return Status::Ok;
  });
  return result;
}

Result<SocialIdentity> SqlStore::SocialIdentityOfToken(std::string_view token, TimePoint now) {
  if (token.empty()) return {Status::NotFound};
  const std::string digest = TokenDigest(token);
  Result<SocialIdentity> result;
  result.status = engine_->Transact(true, [&](SqlTransaction& tx) {
    // The comparison is strict: a token expiring at 5000 ms is valid at 4999 and gone at 5000. An
    // expired token and an unknown one both give no row, hence NotFound.
    auto rows = tx.Run(
        "SELECT i.seq, i.first_name, i.last_name FROM social_tokens t "
        "JOIN social_identities i ON i.seq = t.identity "
        "WHERE t.token_digest = $1 AND t.expires_at > $2",
        {SqlValue::Text(digest), SqlValue::Int(ToMillis(now))});
    if (!rows) return Status::Unavailable;
    if (rows->empty()) return Status::NotFound;
    result.value = IdentityFromRow((*rows)[0]);
    return Status::Ok;
  });
  return result;
}

// Makes a and b friends of each other in one transaction, so a refusal or failure at any step
// leaves neither direction stored.
Status SqlStore::AddSocialFriendship(std::string_view a, std::string_view b,
                                     std::size_t maxFriends) {
  std::optional<std::int64_t> rowA = RowOf(a);
  std::optional<std::int64_t> rowB = RowOf(b);
  if (!rowA || !rowB) return Status::NotFound;
  if (*rowA == *rowB) return Status::Invalid;
  return engine_->Transact(false, [&](SqlTransaction& tx) {
    for (std::int64_t row : {*rowA, *rowB}) {
      auto found = FindIdentity(tx, row);
      if (!found) return Status::Unavailable;
      if (found->empty()) return Status::NotFound;
    }
    // One direction is enough to look at, since the pair is written together. This comes before
    // the limit, so repeating a friendship still gives Ok when a list is full.
    auto already = tx.Run("SELECT 1 FROM social_friendships WHERE identity = $1 AND friend = $2",
                          {SqlValue::Int(*rowA), SqlValue::Int(*rowB)});
    if (!already) return Status::Unavailable;
    if (!already->empty()) return Status::Ok;
    for (std::int64_t row : {*rowA, *rowB}) {
      auto count = tx.Run("SELECT COUNT(*) FROM social_friendships WHERE identity = $1",
                          {SqlValue::Int(row)});
      if (!count || count->empty()) return Status::Unavailable;
      // Both sides must have room: with maxFriends 2, a count of 1 passes and a count of 2 on
      // either side refuses the pair.
      if (ColumnInt((*count)[0][0]) >= static_cast<std::int64_t>(maxFriends))
        return Status::Refused;
    }
    // Both directions, so each side's list is one indexed read in the order made.
    for (auto [from, to] : {std::pair{*rowA, *rowB}, std::pair{*rowB, *rowA}}) {
      // If another transaction adds the pair after the check above, the conflict clause turns the
      // insert into a no-op rather than an error.
      if (!tx.Run("INSERT INTO social_friendships (identity, friend) VALUES ($1, $2) "
                  "ON CONFLICT (identity, friend) DO NOTHING",
                  {SqlValue::Int(from), SqlValue::Int(to)}))
        return Status::Unavailable;
    }
    return Status::Ok;
  });
}

Result<std::vector<SocialIdentity>> SqlStore::SocialFriends(std::string_view id) {
  std::optional<std::int64_t> row = RowOf(id);
  if (!row) return {Status::NotFound};
  Result<std::vector<SocialIdentity>> result;
  result.status = engine_->Transact(true, [&](SqlTransaction& tx) {
    // Looked up first so that an unknown id gives NotFound, while an identity without friends
    // gives Ok and an empty list.
    auto found = FindIdentity(tx, *row);
    if (!found) return Status::Unavailable;
    if (found->empty()) return Status::NotFound;
    // f.seq is the friendship's own number; ordering by i.seq would follow the creation of the
    // identities instead.
    auto rows = tx.Run(
        "SELECT i.seq, i.first_name, i.last_name FROM social_friendships f "
        "JOIN social_identities i ON i.seq = f.friend WHERE f.identity = $1 ORDER BY f.seq",
        {SqlValue::Int(*row)});
    if (!rows) return Status::Unavailable;
    for (const SqlRow& friendRow : *rows) result.value.push_back(IdentityFromRow(friendRow));
    return Status::Ok;
  });
  return result;
}

Result<std::string> SqlStore::RegisterPushDevice(std::string_view deviceId,
                                                 std::string_view freshToken, TimePoint now) {
  if (!IsStorableText(deviceId) || !IsStorableText(freshToken)) return {Status::Invalid};
  Result<std::string> result;
  result.status = engine_->Transact(false, [&](SqlTransaction& tx) {
    // A new device stores freshToken; a known one keeps its token and only gets a new time.
    // RETURNING gives the stored token either way, whereas DO NOTHING would return no row for a
    // known device and end as Unavailable below.
    auto rows = tx.Run(
        "INSERT INTO push_devices (device, token, registered_at) VALUES ($1, $2, $3) "
        "ON CONFLICT (device) DO UPDATE SET registered_at = $3 RETURNING token",
        {SqlValue::Text(deviceId), SqlValue::Text(freshToken), SqlValue::Int(ToMillis(now))});
    if (!rows || rows->size() != 1) return Status::Unavailable;
    result.value = ColumnText((*rows)[0][0]);
    return Status::Ok;
  });
  return result;
}

}  // namespace server::store
