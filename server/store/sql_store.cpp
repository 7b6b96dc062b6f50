#include "server/store/sql_store.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

#include "engine/log.h"
#include "server/store/session_token.h"

namespace server::store {
namespace {

// Counters stay far from the 64-bit limit, so that no sum in SQL can overflow (SQLite would
// turn it into a floating-point value, PostgreSQL would fail the statement). A change that
// would pass the ceiling is refused like one that would go below zero.
constexpr std::int64_t kMaxCounter = 1'000'000'000'000'000;  // 10^15
// A counter at the ceiling plus the largest step is 1.001 * 10^15, far below the 64-bit limit of
// about 9.2 * 10^18, so the sums in AddToCounters have ample room.
constexpr std::int64_t kMaxCounterStep = 1'000'000'000'000;  // 10^12

// Times are kept as milliseconds since the epoch.
std::int64_t ToMillis(TimePoint t) {
  // Anything finer than a millisecond is cut off, so a time read back with FromMillis can differ
  // slightly from the one stored.
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
TimePoint FromMillis(std::int64_t ms) {
  return TimePoint(std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(ms)));
}

// The order is a contract: AccountFromRow and ReadAccount pick columns by position, with
// password_hash at 11 and striker_in_use at 12. A column added in the middle shifts the indexes
// after it.
constexpr std::string_view kAccountColumns =
    "id, gold, gems, won, lost, team_won, team_lost, total_matches_played, fb_id, fb_name, "
    "firebase_token, password_hash, striker_in_use";

// Column 11, the password hash, is left out of the Account on purpose of layout: ReadAccount hands
// it over separately, and only when asked.
Account AccountFromRow(const SqlRow& row) {
  Account a;
  a.id = ColumnInt(row[0]);
  a.counters = {ColumnInt(row[1]), ColumnInt(row[2]), ColumnInt(row[3]), ColumnInt(row[4]),
                ColumnInt(row[5]), ColumnInt(row[6]), ColumnInt(row[7])};
  a.fbId = ColumnText(row[8]);
  a.fbName = ColumnText(row[9]);
  a.firebaseToken = ColumnText(row[10]);
  a.strikerInUse = ColumnText(row[12]);
  return a;
}

// Expects the seven counters from position 0, in the order of the RETURNING lists in AddToCounters
// and Purchase; in AccountFromRow the same counters start at 1, after the id.
Counters CountersFromRow(const SqlRow& row) {
  return {ColumnInt(row[0]), ColumnInt(row[1]), ColumnInt(row[2]), ColumnInt(row[3]),
          ColumnInt(row[4]), ColumnInt(row[5]), ColumnInt(row[6])};
}

Session SessionFromRow(const SqlRow& row) {
  Session s;
  s.handshakeKey = ColumnText(row[0]);
  // A null account_id means the session is not bound to an account. It is tested first because
  // ColumnInt would turn null into account 0.
  if (row[1]) s.account = ColumnInt(row[1]);
  s.expiresAt = FromMillis(ColumnInt(row[2]));
  return s;
}

// Must run before the statement, because the range test in SQL computes the sums itself and would
// meet an overflow before it could refuse one.
bool StepInRange(const Counters& d) {
  for (std::int64_t v :
       {d.gold, d.gems, d.won, d.lost, d.teamWon, d.teamLost, d.totalMatchesPlayed}) {
    if (v < -kMaxCounterStep || v > kMaxCounterStep) return false;
  }
  return true;
}

// Whether both databases store a text as given: PostgreSQL cuts a text at a NUL byte and
// refuses ill-formed UTF-8, SQLite keeps either, so such a text is refused up front and
// the two engines answer alike.
bool Storable(std::string_view text) {
  // Decodes one character per round, taking the payload bits of the lead byte and then six from
  // each following byte. The bytes c3 a9 give 3, then (3 << 6) | 0x29 = 0xe9, that is U+00E9.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    unsigned char c = *p;
    if (c == 0) return false;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra = 0;
    std::uint32_t cp = 0;
    if (c >= 0xc2 && c <= 0xdf) {
      extra = 1;
      cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      extra = 2;
      cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;  // a continuation byte first, an overlong lead, or past U+10FFFF
    }
    // The whole sequence must fit before its bytes are read: a lead that wants two more bytes with
    // only two left, itself included, is refused here.
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3f);
    }
    // The lead byte alone does not rule these out: e0 80 80 decodes to 0 and is overlong, ed a0 80
    // gives the surrogate 0xd800, and f4 90 80 80 gives 0x110000, past the last code point.
    bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    p += extra + 1;
  }
  return true;
}

template <typename... Texts>
bool AllStorable(Texts... texts) {
  return (Storable(texts) && ...);
}

// Locks the account's row for the rest of the transaction (both engines: an update that
// changes nothing) and says whether it exists.
std::optional<bool> LockAccount(SqlTransaction& tx, AccountId id) {
  // Three answers that callers must keep apart: nullopt when the statement failed, false when
  // there is no such account, true when the row exists and is now locked.
  auto rows = tx.Run("UPDATE accounts SET id = id WHERE id = $1 RETURNING id", {SqlValue::Int(id)});
  if (!rows) return std::nullopt;
  return !rows->empty();
}

}  // namespace

bool IsStorableText(std::string_view text) {
  return Storable(text);
}

Status RunBody(const std::function<Status(SqlTransaction&)>& body, SqlTransaction& tx) {
  try {
    return body(tx);
  } catch (const std::exception& e) {
    engine::log::Error("store", "a transaction failed: {}", e.what());
    return Status::Unavailable;
  }
}

std::int64_t ColumnInt(const std::optional<std::string>& column) {
  if (!column) return 0;
  std::int64_t value = 0;
  // On unreadable or too large a number from_chars leaves `value` untouched, which is what makes
  // the answer 0.
  std::from_chars(column->data(), column->data() + column->size(), value);
  return value;
}

std::string ColumnText(const std::optional<std::string>& column) {
  return column ? *column : std::string();
}

SqlStore::SqlStore(std::unique_ptr<SqlEngine> engine, const StoreOptions& options)
    : engine_(std::move(engine)), options_(options) {}

// --- Accounts -------------------------------------------------------------------------------

Result<AccountId> SqlStore::CreateAccount(std::string_view password) {
  // The slow hash runs before the transaction, so it never holds the database's write lock.
  std::string hash = HashPassword(password, options_.passwordCost);
  // Covers a cost out of range as well as an OpenSSL failure; HashPassword has logged either. An
  // empty hash must not reach the table.
  if (hash.empty()) return {Status::Unavailable};
  Result<AccountId> result;
  result.status = engine_->Transact(false, [&](SqlTransaction& tx) {
    // Only the hash and the starting gold are given; the other columns take the table's defaults.
    auto rows = tx.Run("INSERT INTO accounts (password_hash, gold) VALUES ($1, $2) RETURNING id",
                       {SqlValue::Text(hash), SqlValue::Int(options_.startingGold)});
    if (!rows || rows->size() != 1) return Status::Unavailable;
    result.value = ColumnInt((*rows)[0][0]);
    return Status::Ok;
  });
  return result;
}

// Runs inside the caller's transaction, so a caller that has just written the row reads its own
// changes. `passwordHash` may be null when the hash is not wanted.
Result<Account> SqlStore::ReadAccount(SqlTransaction& tx, AccountId id, std::string* passwordHash) {
  auto rows =
      tx.Run(std::string("SELECT ") + std::string(kAccountColumns) + " FROM accounts WHERE id = $1",
             {SqlValue::Int(id)});
  if (!rows) return {Status::Unavailable};
  if (rows->empty()) return {Status::NotFound};
  if (passwordHash) *passwordHash = ColumnText((*rows)[0][11]);
  return {Status::Ok, AccountFromRow((*rows)[0])};
}

Result<Account> SqlStore::SignIn(AccountId id, std::string_view password) {
  std::string hash;
  Result<Account> result;
  result.status = engine_->Transact(true, [&](SqlTransaction& tx) {
    result = ReadAccount(tx, id, &hash);
    return result.status;
  });
  // `result` may already hold the account when the commit fails, so a fresh result with nothing
  // but the status is returned.
  if (!result.ok()) return {result.status};
  // Verified outside the transaction: the hash is slow on purpose.
  if (!VerifyPassword(password, hash)) return {Status::WrongPassword};
  return result;
}

Result<Account> SqlStore::GetAccount(AccountId id) {
  Result<Account> result;
  // The body assigns the whole result, status included, and Transact's return value then
  // overwrites the status. That order matters: a failed commit replaces the body's Ok with
  // Unavailable.
  result.status = engine_->Transact(true, [&](SqlTransaction& tx) {
    result = ReadAccount(tx, id, nullptr);
    return result.status;
  });
  return result;
}

Result<Account> SqlStore::AttachSocial(AccountId id, std::string_view fbId, std::string_view fbName,
                                       std::string_view firebaseToken) {
  if (!AllStorable(fbId, fbName, firebaseToken)) return {Status::Invalid};
  Result<Account> result;
  result.status = engine_->Transact(false, [&](SqlTransaction& tx) {
    // The lock comes before the id is taken from other accounts, so an unknown account ends the
    // operation without touching them.
    auto exists = LockAccount(tx, id);
    if (!exists) return Status::Unavailable;
    if (!*exists) return Status::NotFound;
    // A social id belongs to one account: the latest to attach it (a player who reinstalled
    // and got a new account keeps his friends and challenges).
    if (!fbId.empty() && !tx.Run("UPDATE accounts SET fb_id = NULL WHERE fb_id = $1 AND id <> $2",
                                 {SqlValue::Text(fbId), SqlValue::Int(id)}))
      return Status::Unavailable;
    // An empty social id is stored as null, meaning none, and so clears one attached earlier. The
    // name and the Firebase token are overwritten as given, empty or not.
    if (!tx.Run("UPDATE accounts SET fb_id = $2, fb_name = $3, firebase_token = $4 WHERE id = $1",
                {SqlValue::Int(id), fbId.empty() ? SqlValue::Null() : SqlValue::Text(fbId),
                 SqlValue::Text(fbName), SqlValue::Text(firebaseToken)}))
      return Status::Unavailable;
    result = ReadAccount(tx, id, nullptr);
    return result.status;
  });
  return result;
}

Result<AccountId> SqlStore::FindBySocialId(std::string_view fbId) {
  // Neither kind can be attached: AttachSocial stores an empty id as null and refuses an
  // unstorable one, so the answer is known without a query.
  if (fbId.empty() || !Storable(fbId)) return {Status::NotFound};
  Result<AccountId> result;
  result.status = engine_->Transact(true, [&](SqlTransaction& tx) {
    auto rows = tx.Run("SELECT id FROM accounts WHERE fb_id = $1", {SqlValue::Text(fbId)});
    if (!rows) return Status::Unavailable;
    if (rows->empty()) return Status::NotFound;
    result.value = ColumnInt((*rows)[0][0]);
    return Status::Ok;
  });
  return result;
}

Result<Counters> SqlStore::AddToCounters(AccountId id, const Counters& d) {
  // Refused here also for an account that does not exist, since the step is judged before the row
  // is looked for.
  if (!StepInRange(d)) return {Status::Refused};
  Result<Counters> result;
  result.status = engine_->Transact(false, [&](SqlTransaction& tx) {
    // One conditional update: either every counter stays within range and all change,
    // or the row is left as it was.
    auto rows = tx.Run(
        "UPDATE accounts SET gold = gold + $2, gems = gems + $3, won = won + $4, "
        "lost = lost + $5, team_won = team_won + $6, team_lost = team_lost + $7, "
        "total_matches_played = total_matches_played + $8 "
        "WHERE id = $1 AND gold + $2 BETWEEN 0 AND $9 AND gems + $3 BETWEEN 0 AND $9 "
        "AND won + $4 BETWEEN 0 AND $9 AND lost + $5 BETWEEN 0 AND $9 "
        "AND team_won + $6 BETWEEN 0 AND $9 AND team_lost + $7 BETWEEN 0 AND $9 "
        "AND total_matches_played + $8 BETWEEN 0 AND $9 "
        "RETURNING gold, gems, won, lost, team_won, team_lost, total_matches_played",
        {SqlValue::Int(id), SqlValue::Int(d.gold), SqlValue::Int(d.gems), SqlValue::Int(d.won),
         SqlValue::Int(d.lost), SqlValue::Int(d.teamWon), SqlValue::Int(d.teamLost),
         SqlValue::Int(d.totalMatchesPlayed), SqlValue::Int(kMaxCounter)});
    if (!rows) return Status::Unavailable;
    // A returned row means all seven changes were applied. With gold at 100, a step of gold -150
    // and won +1 makes the gold test fail on -50, so no row matches and the win is not counted
    // either.
    if (!rows->empty()) {
      result.value = CountersFromRow((*rows)[0]);
      return Status::Ok;
    }
    // The update matches no row either when the account is missing or when a counter would leave
    // its range; this second query tells the two apart.
    auto exists = tx.Run("SELECT 1 FROM accounts WHERE id = $1", {SqlValue::Int(id)});
    if (!exists) return Status::Unavailable;
    return exists->empty() ? Status::NotFound : Status::Refused;
  });
  return result;
}

// --- Sessions -------------------------------------------------------------------------------

Result<std::string> SqlStore::InsertSession(SqlTransaction& tx, std::string_view handshakeKey,
                                            std::optional<AccountId> account, TimePoint now) {
  std::string token = NewSessionToken();
  std::string digest = TokenDigest(token);
  // Both must be tested: after a failed token generation, TokenDigest would still produce a digest
  // for the empty text.
  if (token.empty() || digest.empty()) return {Status::Unavailable};
  // The row gets only the digest; the token itself exists nowhere but in the returned result. The
  // lifetime is counted from `now`, so a renewed session gets a full one.
  auto rows = tx.Run(
      "INSERT INTO sessions (token_digest, handshake_key, account_id, expires_at) "
      "VALUES ($1, $2, $3, $4)",
      {SqlValue::Text(digest), SqlValue::Text(handshakeKey),
       account ? SqlValue::Int(*account) : SqlValue::Null(),
       SqlValue::Int(ToMillis(now + options_.sessionLifetime))});
  if (!rows) return {Status::Unavailable};
  return {Status::Ok, std::move(token)};
}

Result<std::string> SqlStore::BeginSession(std::string_view handshakeKey, TimePoint now) {
  if (!Storable(handshakeKey)) return {Status::Invalid};
  Result<std::string> result;
  result.status = engine_->Transact(false, [&](SqlTransaction& tx) {
    // A new session belongs to no account; RenewSession with `bindTo` binds it later.
    result = InsertSession(tx, handshakeKey, std::nullopt, now);
    return result.status;
  });
  return result;
}

Result<Session> SqlStore::FindSession(std::string_view token, TimePoint now) {
  std::string digest = TokenDigest(token);
  Result<Session> result;
  result.status = engine_->Transact(true, [&](SqlTransaction& tx) {
    // An expired session counts as missing even while its row is still there. The test is the
    // exact opposite of the one in PurgeExpiredSessions: a session with expires_at 5000 is found
    // at 4999, and at 5000 it is gone and may be purged.
    auto rows = tx.Run(
        "SELECT handshake_key, account_id, expires_at FROM sessions "
        "WHERE token_digest = $1 AND expires_at > $2",
        {SqlValue::Text(digest), SqlValue::Int(ToMillis(now))});
    if (!rows) return Status::Unavailable;
    if (rows->empty()) return Status::NotFound;
    result.value = SessionFromRow((*rows)[0]);
    return Status::Ok;
  });
  return result;
}

Result<std::string> SqlStore::RenewSession(std::string_view token, std::optional<AccountId> bindTo,
                                           TimePoint now) {
  std::string digest = TokenDigest(token);
  Result<std::string> result;
  result.status = engine_->Transact(false, [&](SqlTransaction& tx) {
    // Locking the account first makes two renewals that bind to the same account take turns, so
    // the later one sees and removes the session the earlier one created.
    if (bindTo) {
      auto exists = LockAccount(tx, *bindTo);
      if (!exists) return Status::Unavailable;
      if (!*exists) return Status::NotFound;
    }
    // Taking the old row out first means two renewals of one token cannot both succeed.
    auto old = tx.Run(
        "DELETE FROM sessions WHERE token_digest = $1 AND expires_at > $2 "
        "RETURNING handshake_key, account_id, expires_at",
        {SqlValue::Text(digest), SqlValue::Int(ToMillis(now))});
    if (!old) return Status::Unavailable;
    // Unknown, expired and already renewed tokens all end here, before any other session of the
    // account is removed.
    if (old->empty()) return Status::NotFound;
    Session session = SessionFromRow((*old)[0]);
    // Binding ends the account's other sessions, so only the one inserted below remains. Without
    // `bindTo` the new session keeps the account of the old one, if it had any.
    if (bindTo) {
      if (!tx.Run("DELETE FROM sessions WHERE account_id = $1", {SqlValue::Int(*bindTo)}))
        return Status::Unavailable;
      session.account = bindTo;
    }
    // The handshake key carries over to the new token. If the insert fails, its status rolls back
    // the deletes above, and the old token stays valid.
    result = InsertSession(tx, session.handshakeKey, session.account, now);
    return result.status;
  });
  return result;
}

Result<Session> SqlStore::SessionOfAccount(AccountId id, TimePoint now) {
  Result<Session> result;
  result.status = engine_->Transact(true, [&](SqlTransaction& tx) {
    // Should several live sessions be bound to the account, the one that expires last is chosen.
    auto rows = tx.Run(
        "SELECT handshake_key, account_id, expires_at FROM sessions "
        "WHERE account_id = $1 AND expires_at > $2 ORDER BY expires_at DESC LIMIT 1",
        {SqlValue::Int(id), SqlValue::Int(ToMillis(now))});
    if (!rows) return Status::Unavailable;
    if (rows->empty()) return Status::NotFound;
    result.value = SessionFromRow((*rows)[0]);
    return Status::Ok;
  });
  return result;
}

Status SqlStore::EndSession(std::string_view token) {
  std::string digest = TokenDigest(token);
  return engine_->Transact(false, [&](SqlTransaction& tx) {
    // There is no expiry test, so ending a session that has expired but is not yet purged still
    // gives Ok. RETURNING is there to show whether a row was removed.
    auto rows = tx.Run("DELETE FROM sessions WHERE token_digest = $1 RETURNING account_id",
                       {SqlValue::Text(digest)});
    if (!rows) return Status::Unavailable;
    return rows->empty() ? Status::NotFound : Status::Ok;
  });
}

Result<std::int64_t> SqlStore::PurgeExpiredSessions(TimePoint now) {
  Result<std::int64_t> result;
  result.status = engine_->Transact(false, [&](SqlTransaction& tx) {
    auto rows = tx.Run("DELETE FROM sessions WHERE expires_at <= $1 RETURNING expires_at",
                       {SqlValue::Int(ToMillis(now))});
    if (!rows) return Status::Unavailable;
    // The social-network stand-in's tokens expire alike.
    if (!tx.Run("DELETE FROM social_tokens WHERE expires_at <= $1", {SqlValue::Int(ToMillis(now))}))
      return Status::Unavailable;
    result.value = static_cast<std::int64_t>(rows->size());
    return Status::Ok;
  });
  return result;
}

// --- Purchases ------------------------------------------------------------------------------

Result<Counters> SqlStore::Purchase(AccountId id, std::string_view itemId, std::int64_t price) {
  if (!Storable(itemId)) return {Status::Invalid};
  // A negative price would add gold through the subtraction below. Zero is allowed and still
  // records the ownership.
  if (price < 0 || price > kMaxCounterStep) return {Status::Refused};
  Result<Counters> result;
  result.status = engine_->Transact(false, [&](SqlTransaction& tx) {
    auto exists = LockAccount(tx, id);
    if (!exists) return Status::Unavailable;
    if (!*exists) return Status::NotFound;
    // Ownership is recorded before payment: a conflict returns no row and ends the purchase before
    // any gold is taken, so an item is not paid for twice.
    auto added = tx.Run(
        "INSERT INTO purchases (account_id, item_id) VALUES ($1, $2) "
        "ON CONFLICT (account_id, item_id) DO NOTHING RETURNING account_id",
        {SqlValue::Int(id), SqlValue::Text(itemId)});
    if (!added) return Status::Unavailable;
    if (added->empty()) return Status::AlreadyOwned;
    // Balance test and deduction are one statement. With 50 gold and a price of 80 no row matches,
    // and the Refused below undoes the purchase row just inserted.
    auto paid = tx.Run(
        "UPDATE accounts SET gold = gold - $2 WHERE id = $1 AND gold >= $2 "
        "RETURNING gold, gems, won, lost, team_won, team_lost, total_matches_played",
        {SqlValue::Int(id), SqlValue::Int(price)});
    if (!paid) return Status::Unavailable;
    if (paid->empty()) return Status::Refused;  // rolls the ownership back too
    result.value = CountersFromRow((*paid)[0]);
    return Status::Ok;
  });
  return result;
}

Result<std::vector<std::string>> SqlStore::OwnedItems(AccountId id) {
  Result<std::vector<std::string>> result;
  result.status = engine_->Transact(true, [&](SqlTransaction& tx) {
    // The account itself is not looked up, so an unknown id gives Ok with an empty list, the same
    // as an account that owns nothing.
    auto rows = tx.Run("SELECT item_id FROM purchases WHERE account_id = $1 ORDER BY seq",
                       {SqlValue::Int(id)});
    if (!rows) return Status::Unavailable;
    for (const SqlRow& row : *rows) result.value.push_back(ColumnText(row[0]));
    return Status::Ok;
  });
  return result;
}

Status SqlStore::SetStrikerInUse(AccountId id, std::string_view itemId) {
  if (!Storable(itemId)) return Status::Invalid;
  return engine_->Transact(false, [&](SqlTransaction& tx) {
    auto exists = LockAccount(tx, id);
    if (!exists) return Status::Unavailable;
    if (!*exists) return Status::NotFound;
    // An empty id needs no ownership and is stored as an empty text, which clears the choice.
    if (!itemId.empty()) {
      auto owned = tx.Run("SELECT 1 FROM purchases WHERE account_id = $1 AND item_id = $2",
                          {SqlValue::Int(id), SqlValue::Text(itemId)});
      if (!owned) return Status::Unavailable;
      if (owned->empty()) return Status::NotOwned;
    }
    // The row is known to exist and is locked since LockAccount, so it is enough that the
    // statement was not refused.
    auto set = tx.Run("UPDATE accounts SET striker_in_use = $2 WHERE id = $1",
                      {SqlValue::Int(id), SqlValue::Text(itemId)});
    return set ? Status::Ok : Status::Unavailable;
  });
}

// --- Friend challenges ----------------------------------------------------------------------

Status SqlStore::AddPendingChallenge(std::string_view fbId, std::string_view challengeJson) {
  if (!AllStorable(fbId, challengeJson)) return Status::Invalid;
  return engine_->Transact(false, [&](SqlTransaction& tx) {
    // Stored as plain text: the JSON is not parsed, and the social id need not belong to an
    // account yet. Repeated challenges are each inserted as a row of their own.
    auto rows = tx.Run("INSERT INTO pending_challenges (fb_id, challenge) VALUES ($1, $2)",
                       {SqlValue::Text(fbId), SqlValue::Text(challengeJson)});
    return rows ? Status::Ok : Status::Unavailable;
  });
}

Result<std::vector<std::string>> SqlStore::TakePendingChallenges(std::string_view fbId) {
  if (!Storable(fbId)) return {Status::Ok};  // nothing can wait for such an id
  Result<std::vector<std::string>> result;
  result.status = engine_->Transact(false, [&](SqlTransaction& tx) {
    // Reading and deleting are one statement, so two simultaneous calls cannot both take the same
    // challenge. The caller may use the list only when the status is Ok, since it is filled before
    // the commit.
    auto rows = tx.Run("DELETE FROM pending_challenges WHERE fb_id = $1 RETURNING seq, challenge",
                       {SqlValue::Text(fbId)});
    if (!rows) return Status::Unavailable;
    // RETURNING promises no order.
    std::sort(rows->begin(), rows->end(),
              [](const SqlRow& a, const SqlRow& b) { return ColumnInt(a[0]) < ColumnInt(b[0]); });
    for (const SqlRow& row : *rows) result.value.push_back(ColumnText(row[1]));
    return Status::Ok;
  });
  return result;
}

// --- Election mode --------------------------------------------------------------------------

Status SqlStore::AddPartyWin(std::string_view partyName) {
  if (!Storable(partyName)) return Status::Invalid;
  return engine_->Transact(false, [&](SqlTransaction& tx) {
    // The first win inserts a row with 1 and later ones add to it; as a single statement it loses
    // no win when two arrive together. The prefix in party_wins.wins names the stored row, as
    // opposed to the one offered for insertion.
    auto rows = tx.Run(
        "INSERT INTO party_wins (party_name, wins) VALUES ($1, 1) "
        "ON CONFLICT (party_name) DO UPDATE SET wins = party_wins.wins + 1",
        {SqlValue::Text(partyName)});
    return rows ? Status::Ok : Status::Unavailable;
  });
}

Result<std::vector<PartyWins>> SqlStore::PartiesStats() {
  Result<std::vector<PartyWins>> result;
  result.status = engine_->Transact(true, [&](SqlTransaction& tx) {
    auto rows = tx.Run("SELECT party_name, wins FROM party_wins");
    if (!rows) return Status::Unavailable;
    for (const SqlRow& row : *rows) result.value.push_back({ColumnText(row[0]), ColumnInt(row[1])});
    // Sorted here, by bytes: the two databases collate text differently.
    std::sort(result.value.begin(), result.value.end(),
              [](const PartyWins& a, const PartyWins& b) { return a.partyName < b.partyName; });
    return Status::Ok;
  });
  return result;
}

}  // namespace server::store
