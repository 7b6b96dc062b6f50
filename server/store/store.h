// The account store: accounts with their password hashes and counters, the sessions that
// tie an access token to a client's handshake key, striker purchases, pending friend
// challenges and the election's party wins. One interface, two engines: SQLite (one
// machine, the default) and PostgreSQL (several server processes sharing one database).
//
// Nothing account-related is kept only in a process's memory: every call reads and writes
// the database, so a second process sees a session or a counter change at once.
//
// Time is passed in by the caller (`now`); nothing here reads a clock.
// Texts are well-formed UTF-8 without NUL bytes; a change carrying any other is Invalid,
// a lookup of one finds nothing.
// Every change is one transaction: a call either changes everything it names or nothing.
// Threads: every call is safe from any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/password_hash.h"

namespace server::store {

using AccountId = std::int64_t;
using Clock = std::chrono::system_clock;
using TimePoint = Clock::time_point;

/// The outcome of a store call. Everything but Ok changes nothing.
enum class Status {
  Ok,
  NotFound,       // no such account, or a token that is unknown, ended or expired
  WrongPassword,  // the account exists and the password does not match
  Refused,        // a counter would go negative (gold short for a deduction or a purchase)
  AlreadyOwned,   // the account owns the item already
  NotOwned,       // the account does not own the item it names
  Invalid,        // a text that no database holds alike: a NUL byte or ill-formed UTF-8
  Unavailable,    // the database failed (disk, connection); logged, nothing changed
};

/// A short English name of a status for log lines ("not found").
std::string_view StatusName(Status status);

/// A value with its status; `value` is meaningful only when `status` is Ok.
template <typename T>
struct Result {
  Status status = Status::Unavailable;
  T value{};
  bool ok() const { return status == Status::Ok; }
};

/// The player's counters. Each is a whole number, never negative.
struct Counters {
  std::int64_t gold = 0;
  std::int64_t gems = 0;
  std::int64_t won = 0;
  std::int64_t lost = 0;
  std::int64_t teamWon = 0;
  std::int64_t teamLost = 0;
  std::int64_t totalMatchesPlayed = 0;
  bool operator==(const Counters&) const = default;
};

struct Account {
  AccountId id = 0;
  Counters counters;
  std::string fbId;  // empty until a social account is attached
  std::string fbName;
  std::string firebaseToken;
  std::string strikerInUse;  // empty: the default striker, which every account owns
};

/// What a live access token stands for.
struct Session {
  std::string handshakeKey;          // the client's current symmetric key
  std::optional<AccountId> account;  // empty between the handshake and sign-up or sign-in
  TimePoint expiresAt;
};

/// A person on the social-network stand-in. `id` is the decimal text the Graph API hands
/// out ("100000000000001").
struct SocialIdentity {
  std::string id;
  std::string firstName;
  std::string lastName;
  bool operator==(const SocialIdentity&) const = default;
};

struct PartyWins {
  std::string partyName;
  std::int64_t winCount = 0;
};

/// Settings of a store, the same for both engines.
struct StoreOptions {
  /// Gold of a new account, so the first tables are playable; the other counters start at 0.
  std::int64_t startingGold = 1000;
  /// How long a token stays valid after it was issued.
  std::chrono::seconds sessionLifetime = std::chrono::hours(24);
  /// Cost of the hashes of new passwords; existing hashes keep their own.
  PasswordHashCost passwordCost;
  /// PostgreSQL: how many connections the process keeps open.
  int connections = 4;
};

class Store {
 public:
  virtual ~Store() = default;

  // --- Accounts ---------------------------------------------------------------------------

  /// Creates an account with the starting counters and returns its id. The password is kept
  /// only as a salted slow hash. Once this returns Ok the account is on disk.
  virtual Result<AccountId> CreateAccount(std::string_view password) = 0;
  /// Checks the password of an account and returns the account: NotFound, WrongPassword.
  virtual Result<Account> SignIn(AccountId id, std::string_view password) = 0;
  /// The account as stored, without a password check (the game server's lookups).
  virtual Result<Account> GetAccount(AccountId id) = 0;
  /// Links a social-network account (replacing an earlier link) and returns the account.
  virtual Result<Account> AttachSocial(AccountId id, std::string_view fbId, std::string_view fbName,
                                       std::string_view firebaseToken) = 0;
  /// The account linked to a social id: NotFound when none is.
  virtual Result<AccountId> FindBySocialId(std::string_view fbId) = 0;

  /// Adds `delta` (each part may be negative) to the counters and returns the new ones.
  /// Refused, changing nothing, when any counter would go below zero.
  virtual Result<Counters> AddToCounters(AccountId id, const Counters& delta) = 0;

  // --- Sessions ---------------------------------------------------------------------------

  /// Starts a client's session at its handshake: a fresh random token bound to the key and
  /// to no account yet. The token itself is not stored, only a digest of it.
  virtual Result<std::string> BeginSession(std::string_view handshakeKey, TimePoint now) = 0;
  /// What a live token stands for: NotFound when unknown, ended or expired.
  virtual Result<Session> FindSession(std::string_view token, TimePoint now) = 0;
  /// Replaces a live token by a fresh one with the same handshake key and a new lifetime;
  /// the old token stops working. With `bindTo` the new token is bound to that account and
  /// every other session of the account ends, so only the client's current handshake key
  /// and token are valid for it.
  virtual Result<std::string> RenewSession(std::string_view token, std::optional<AccountId> bindTo,
                                           TimePoint now) = 0;
  /// The live session bound to an account (the game server encrypts with its key).
  virtual Result<Session> SessionOfAccount(AccountId id, TimePoint now) = 0;
  /// Ends a session (logout). Ending an unknown token is NotFound.
  virtual Status EndSession(std::string_view token) = 0;
  /// Deletes sessions that expired before `now`; returns how many.
  virtual Result<std::int64_t> PurgeExpiredSessions(TimePoint now) = 0;

  // --- Purchases --------------------------------------------------------------------------

  /// Buys an item for `price` gold: takes the gold and records ownership together.
  /// Refused when the gold is short, AlreadyOwned when owned; both change nothing.
  virtual Result<Counters> Purchase(AccountId id, std::string_view itemId, std::int64_t price) = 0;
  /// The items an account owns, in the order they were bought.
  virtual Result<std::vector<std::string>> OwnedItems(AccountId id) = 0;
  /// Records the striker the account plays with: one it bought (NotOwned otherwise), or
  /// empty for the default striker. Kept with the account, so every device agrees on it.
  virtual Status SetStrikerInUse(AccountId id, std::string_view itemId) = 0;

  // --- Friend challenges that wait for a player ---------------------------------------------

  /// Keeps a challenge (its JSON text) for the player with that social id.
  virtual Status AddPendingChallenge(std::string_view fbId, std::string_view challengeJson) = 0;
  /// Returns the waiting challenges of a social id, oldest first, and removes them.
  virtual Result<std::vector<std::string>> TakePendingChallenges(std::string_view fbId) = 0;

  // --- The social-network stand-in (server/social/) ------------------------------------------
  // Its identities, their mutual friendships, its access tokens (kept as digests, like the
  // sessions) and the push service's device tokens. A social id that is not the decimal
  // text of one of its identities finds nothing.

  /// Creates an identity; `loginKeyDigest` is the digest of the secret that logs in as it.
  virtual Result<SocialIdentity> CreateSocialIdentity(std::string_view firstName,
                                                      std::string_view lastName,
                                                      std::string_view loginKeyDigest) = 0;
  /// Identities in the order they were made, at most `limit`.
  virtual Result<std::vector<SocialIdentity>> SocialIdentities(std::size_t limit) = 0;
  virtual Result<SocialIdentity> GetSocialIdentity(std::string_view id) = 0;
  /// A fresh access token for the identity when `loginKeyDigest` is its login key's digest:
  /// NotFound, WrongPassword. The token lives as long as a session.
  virtual Result<std::string> BeginSocialSession(std::string_view id,
                                                 std::string_view loginKeyDigest,
                                                 TimePoint now) = 0;
  /// The identity a live social access token stands for: NotFound when unknown or expired.
  virtual Result<SocialIdentity> SocialIdentityOfToken(std::string_view token, TimePoint now) = 0;
  /// Makes two identities friends of each other (Ok when they already are): NotFound when
  /// either is missing, Invalid for an identity and itself, Refused when either already has
  /// `maxFriends` friends.
  virtual Status AddSocialFriendship(std::string_view a, std::string_view b,
                                     std::size_t maxFriends) = 0;
  /// An identity's friends, in the order the friendships were made.
  virtual Result<std::vector<SocialIdentity>> SocialFriends(std::string_view id) = 0;
  /// The push token of a device (`deviceId`, the client's own random name for itself): the
  /// one issued before, or `freshToken` kept for it now.
  virtual Result<std::string> RegisterPushDevice(std::string_view deviceId,
                                                 std::string_view freshToken, TimePoint now) = 0;

  // --- Election mode ------------------------------------------------------------------------

  /// Counts one win for a party.
  virtual Status AddPartyWin(std::string_view partyName) = 0;
  /// Every party with its wins, by name.
  virtual Result<std::vector<PartyWins>> PartiesStats() = 0;
};

/// Opens the store named by `location`: a "postgresql://" or "postgres://" connection string
/// opens PostgreSQL, anything else is the path of a SQLite file (its folder must exist).
/// Creates the tables on first use. Returns null with `error` set when it cannot open.
std::unique_ptr<Store> OpenStore(const std::string& location, const StoreOptions& options,
                                 std::string& error);

}  // namespace server::store
