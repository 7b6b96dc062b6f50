// Sessions: access tokens bound to a handshake key and, after sign-up or sign-in, to an
// account; renewed on every answer, expiring, ended by logout. On both engines.
#include <gtest/gtest.h>

#include <set>

#include "server/store/store_fixture.h"

namespace server::store::testing {
namespace {

using namespace std::chrono_literals;
using SessionsTest = StoreTest;

TEST_P(SessionsTest, AHandshakeBeginsASessionThatSignInBindsToTheAccount) {
  auto id = store_->CreateAccount("pw").value;
  auto handshake = store_->BeginSession("K1K1K1K1K1", T0());
  ASSERT_TRUE(handshake.ok());
  auto before = store_->FindSession(handshake.value, T0());
  ASSERT_TRUE(before.ok());
  EXPECT_EQ(before.value.handshakeKey, "K1K1K1K1K1");
  EXPECT_FALSE(before.value.account.has_value());
  // The lifetime is counted from the time passed in, not from the system clock, which lets the
  // tests compare exact times.
  EXPECT_EQ(before.value.expiresAt, T0() + Options().sessionLifetime);

  // Renewing with an account is what binds the session. It hands out a different token, so a
  // caller must drop the old one and keep the returned one.
  auto signedIn = store_->RenewSession(handshake.value, id, T0() + 1s);
  ASSERT_TRUE(signedIn.ok());
  EXPECT_NE(signedIn.value, handshake.value);
  // The handshake's token is spent; the new one carries the key and the account.
  EXPECT_EQ(store_->FindSession(handshake.value, T0() + 1s).status, Status::NotFound);
  auto after = store_->FindSession(signedIn.value, T0() + 1s);
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(after.value.handshakeKey, "K1K1K1K1K1");
  EXPECT_EQ(after.value.account, id);
  // Renewal restarts the full lifetime: renewed at one second, the session ends one second later
  // than the handshake's would have.
  EXPECT_EQ(after.value.expiresAt, T0() + 1s + Options().sessionLifetime);
  EXPECT_EQ(store_->SessionOfAccount(id, T0() + 1s).value.handshakeKey, "K1K1K1K1K1");

  // A renewal without an account keeps the binding.
  auto renewed = store_->RenewSession(signedIn.value, std::nullopt, T0() + 2s);
  ASSERT_TRUE(renewed.ok());
  EXPECT_EQ(store_->FindSession(renewed.value, T0() + 2s).value.account, id);
  EXPECT_EQ(store_->FindSession(signedIn.value, T0() + 2s).status, Status::NotFound);
}

// An account has one current session. Both handshakes are bound to the same account, and binding
// the second one ends the first, for lookups and for renewals alike.
TEST_P(SessionsTest, ANewHandshakeOfTheAccountMakesTheOldTokenStale) {
  auto id = store_->CreateAccount("pw").value;
  auto old = store_->RenewSession(store_->BeginSession("OLDKEY0000", T0()).value, id, T0()).value;
  auto fresh =
      store_->RenewSession(store_->BeginSession("NEWKEY0000", T0() + 5s).value, id, T0() + 5s);
  ASSERT_TRUE(fresh.ok());
  EXPECT_EQ(store_->FindSession(old, T0() + 6s).status, Status::NotFound);
  EXPECT_EQ(store_->RenewSession(old, std::nullopt, T0() + 6s).status, Status::NotFound);
  EXPECT_EQ(store_->SessionOfAccount(id, T0() + 6s).value.handshakeKey, "NEWKEY0000");
}

TEST_P(SessionsTest, TokensExpireAtTheEndOfTheirLifetime) {
  const auto life = Options().sessionLifetime;
  auto token = store_->BeginSession("KEY0000000", T0()).value;
  // The lifetime excludes its last instant: one millisecond before T0() + life the token works, at
  // exactly T0() + life it is gone.
  EXPECT_TRUE(store_->FindSession(token, T0() + life - 1ms).ok());
  EXPECT_EQ(store_->FindSession(token, T0() + life).status, Status::NotFound);
  EXPECT_EQ(store_->RenewSession(token, std::nullopt, T0() + life).status, Status::NotFound);

  auto id = store_->CreateAccount("pw").value;
  auto bound = store_->RenewSession(store_->BeginSession("KEY1111111", T0()).value, id, T0());
  ASSERT_TRUE(bound.ok());
  // Looking a session up by its account follows the same expiry rule as looking it up by token.
  EXPECT_EQ(store_->SessionOfAccount(id, T0() + life).status, Status::NotFound);

  // Purging takes only what has expired.
  auto live = store_->BeginSession("KEY2222222", T0() + 1h).value;
  auto purged = store_->PurgeExpiredSessions(T0() + life);
  ASSERT_TRUE(purged.ok());
  // The two are the KEY0000000 session and the bound KEY1111111 one, both ending at T0() + life.
  // The handshake token spent by the renewal does not count as a third, and the KEY2222222 session
  // has an hour left.
  EXPECT_EQ(purged.value, 2);
  EXPECT_TRUE(store_->FindSession(live, T0() + life).ok());
}

TEST_P(SessionsTest, LogoutEndsTheSession) {
  auto token = store_->BeginSession("KEY0000000", T0()).value;
  EXPECT_EQ(store_->EndSession(token), Status::Ok);
  EXPECT_EQ(store_->FindSession(token, T0()).status, Status::NotFound);
  // Ending a session twice is reported as NotFound, not as a second success.
  EXPECT_EQ(store_->EndSession(token), Status::NotFound);
}

TEST_P(SessionsTest, UnknownTokensAndAccountsAreRefused) {
  auto id = store_->CreateAccount("pw").value;
  auto token = store_->BeginSession("KEY0000000", T0()).value;
  // An empty token, a very short one, a real token with one character too many and one with its
  // first character missing: only an exact match may be found.
  for (const std::string& bad : {std::string(), std::string("0"), token + "0", token.substr(1)})
    EXPECT_EQ(store_->FindSession(bad, T0()).status, Status::NotFound) << bad;
  // Binding to an account that does not exist changes nothing: the token still works.
  EXPECT_EQ(store_->RenewSession(token, id + 1000, T0()).status, Status::NotFound);
  EXPECT_TRUE(store_->FindSession(token, T0()).ok());
  // The failed binding must not have attached the session to some other account either.
  EXPECT_EQ(store_->SessionOfAccount(id, T0()).status, Status::NotFound);
}

TEST_P(SessionsTest, TokensAreRandomAndNotKeptInTheDatabase) {
  std::set<std::string> tokens;
  for (int i = 0; i < 20; ++i) {
    auto token = store_->BeginSession("KEY0000000", T0()).value;
    EXPECT_EQ(token.size(), 48u);
    tokens.insert(token);
  }
  EXPECT_EQ(tokens.size(), 20u);
  auto stored = RawTexts("SELECT token_digest, handshake_key, expires_at FROM sessions");
  // Twenty rows of three columns give 60 texts. RawTexts leaves out nulls, so the count also shows
  // that each column is filled, and it keeps the search below from passing on an empty result.
  ASSERT_EQ(stored.size(), 60u);
  for (const std::string& token : tokens) {
    // A substring search also catches a token stored inside a longer text.
    for (const std::string& text : stored) EXPECT_EQ(text.find(token), std::string::npos);
  }
}

CARROM_STORE_ON_BOTH_ENGINES(SessionsTest);

}  // namespace
}  // namespace server::store::testing
