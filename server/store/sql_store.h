// The store's operations written once in SQL that SQLite and PostgreSQL both accept;
// the engine underneath supplies the connection and the transactions.
#pragma once

#include <memory>

#include "server/store/sql_engine.h"
#include "server/store/store.h"

namespace server::store {

class SqlStore final : public Store {
 public:
  // The engine comes with its tables in place: OpenSqliteStore creates them before it hands the
  // engine over.
  SqlStore(std::unique_ptr<SqlEngine> engine, const StoreOptions& options);

  Result<AccountId> CreateAccount(std::string_view password) override;
  Result<Account> SignIn(AccountId id, std::string_view password) override;
  Result<Account> GetAccount(AccountId id) override;
  Result<Account> AttachSocial(AccountId id, std::string_view fbId, std::string_view fbName,
                               std::string_view firebaseToken) override;
  Result<AccountId> FindBySocialId(std::string_view fbId) override;
  Result<Counters> AddToCounters(AccountId id, const Counters& delta) override;

  Result<std::string> BeginSession(std::string_view handshakeKey, TimePoint now) override;
  Result<Session> FindSession(std::string_view token, TimePoint now) override;
  Result<std::string> RenewSession(std::string_view token, std::optional<AccountId> bindTo,
                                   TimePoint now) override;
  Result<Session> SessionOfAccount(AccountId id, TimePoint now) override;
  Status EndSession(std::string_view token) override;
  Result<std::int64_t> PurgeExpiredSessions(TimePoint now) override;

  Result<Counters> Purchase(AccountId id, std::string_view itemId, std::int64_t price) override;
  Result<std::vector<std::string>> OwnedItems(AccountId id) override;
  Status SetStrikerInUse(AccountId id, std::string_view itemId) override;

  Status AddPendingChallenge(std::string_view fbId, std::string_view challengeJson) override;
  Result<std::vector<std::string>> TakePendingChallenges(std::string_view fbId) override;

  Result<SocialIdentity> CreateSocialIdentity(std::string_view firstName, std::string_view lastName,
                                              std::string_view loginKeyDigest) override;
  Result<std::vector<SocialIdentity>> SocialIdentities(std::size_t limit) override;
  Result<SocialIdentity> GetSocialIdentity(std::string_view id) override;
  Result<std::string> BeginSocialSession(std::string_view id, std::string_view loginKeyDigest,
                                         TimePoint now) override;
  Result<SocialIdentity> SocialIdentityOfToken(std::string_view token, TimePoint now) override;
  Status AddSocialFriendship(std::string_view a, std::string_view b,
                             std::size_t maxFriends) override;
  Result<std::vector<SocialIdentity>> SocialFriends(std::string_view id) override;
  Result<std::string> RegisterPushDevice(std::string_view deviceId, std::string_view freshToken,
                                         TimePoint now) override;

  Status AddPartyWin(std::string_view partyName) override;
  Result<std::vector<PartyWins>> PartiesStats() override;

 private:
  // Works inside the caller's open transaction, so its reads and the caller's writes see one
  // consistent state.
  Result<Account> ReadAccount(SqlTransaction& tx, AccountId id, std::string* passwordHash);
  Result<std::string> InsertSession(SqlTransaction& tx, std::string_view handshakeKey,
                                    std::optional<AccountId> account, TimePoint now);

  // Sole owner: destroying the store destroys the engine, which for SQLite finalizes the prepared
  // statements and closes the connection.
  std::unique_ptr<SqlEngine> engine_;
  StoreOptions options_;
};

/// Whether both engines store `text` as given (well-formed UTF-8 without NUL bytes).
bool IsStorableText(std::string_view text);

}  // namespace server::store
