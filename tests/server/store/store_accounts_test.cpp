// The store's accounts, counters, purchases, social links, waiting challenges and party
// wins, on both engines.
#include <gtest/gtest.h>

#include <algorithm>

#include "server/store/store_fixture.h"

namespace server::store::testing {
namespace {

using AccountsTest = StoreTest;

TEST_P(AccountsTest, NewAccountsStartWithTheStartingGoldAndTheRestZero) {
  auto first = store_->CreateAccount("Zq7pW2xK9m");
  auto second = store_->CreateAccount("Zq7pW2xK9m");
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(second.ok());
  EXPECT_NE(first.value, second.value);
  EXPECT_GT(first.value, 0);

  auto account = store_->GetAccount(first.value);
  ASSERT_TRUE(account.ok());
  // Comparing the whole structure, with only the gold set, also catches a counter that starts at
  // something other than zero.
  Counters expected;
  expected.gold = 1000;
  EXPECT_EQ(account.value.counters, expected);
  EXPECT_EQ(account.value.id, first.value);
  EXPECT_EQ(account.value.fbId, "");
}

TEST_P(AccountsTest, SignInChecksThePassword) {
  auto id = store_->CreateAccount("Zq7pW2xK9m").value;
  // A known id with a bad password and an unknown id give different statuses. Only one account has
  // been made here, so id + 1000 belongs to nobody. The near misses differ in one letter's case,
  // by a missing last character, and by being empty.
  struct Case {
    AccountId id;
    const char* password;
    Status expected;
  } cases[] = {
      {id, "Zq7pW2xK9m", Status::Ok},
      {id, "zq7pW2xK9m", Status::WrongPassword},
      {id, "Zq7pW2xK9", Status::WrongPassword},
      {id, "", Status::WrongPassword},
      {id + 1000, "Zq7pW2xK9m", Status::NotFound},
      {-1, "Zq7pW2xK9m", Status::NotFound},
  };
  for (const Case& c : cases) {
    auto result = store_->SignIn(c.id, c.password);
    EXPECT_EQ(result.status, c.expected) << c.id << " " << c.password;
    if (result.ok()) {
      EXPECT_EQ(result.value.id, id);
    }
  }
}

TEST_P(AccountsTest, ThePasswordIsStoredOnlyAsASaltedHash) {
  store_->CreateAccount("Zq7pW2xK9m");
  store_->CreateAccount("Zq7pW2xK9m");
  // Reads the column itself, past the store's interface, since what matters is what lies in the
  // database.
  auto hashes = RawTexts("SELECT password_hash FROM accounts");
  ASSERT_EQ(hashes.size(), 2u);
  EXPECT_NE(hashes[0], hashes[1]);  // salted: the same password hashes differently
  for (const std::string& hash : hashes) {
    EXPECT_EQ(hash.find("Zq7pW2xK9m"), std::string::npos);
    // rfind with position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(hash.rfind("scrypt$", 0), 0u) << hash;
  }
}

TEST_P(AccountsTest, CountersChangeTogetherOrNotAtAll) {
  auto id = store_->CreateAccount("pw").value;
  auto add = [](std::int64_t gold, std::int64_t gems, std::int64_t won) {
    Counters d;
    d.gold = gold;
    d.gems = gems;
    d.won = won;
    return d;
  };
  // The cases run in order on one account and each builds on the last: 1000 - 100 = 900, then 950
  // after the win. Taking 951 would leave -1 and is refused, while taking 950 leaves 0. The two
  // huge amounts are applied to zero gold; the gain would fit in 64 bits and is refused all the
  // same, so the store sets a bound tighter than the integer's. Reordering the cases changes the
  // expected values.
  struct Case {
    const char* what;
    Counters delta;
    Status expected;
    std::int64_t goldAfter, gemsAfter, wonAfter;
  } cases[] = {
      {"deduct 100", add(-100, 0, 0), Status::Ok, 900, 0, 0},
      {"win with gems", add(50, 3, 1), Status::Ok, 950, 3, 1},
      {"more gold than there is", add(-951, 0, 0), Status::Refused, 950, 3, 1},
      {"one counter negative refuses all", add(100, -4, 1), Status::Refused, 950, 3, 1},
      {"down to exactly zero", add(-950, -3, -1), Status::Ok, 0, 0, 0},
      {"absurdly large gain", add(INT64_MAX / 2, 0, 0), Status::Refused, 0, 0, 0},
      {"absurdly large loss", add(INT64_MIN / 2, 0, 0), Status::Refused, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto result = store_->AddToCounters(id, c.delta);
    EXPECT_EQ(result.status, c.expected) << c.what;
    // Read back after refusals too, which shows that a refused change left no part behind, such as
    // the 100 gold that came with too many gems taken.
    auto stored = store_->GetAccount(id).value.counters;
    EXPECT_EQ(stored.gold, c.goldAfter) << c.what;
    EXPECT_EQ(stored.gems, c.gemsAfter) << c.what;
    EXPECT_EQ(stored.won, c.wonAfter) << c.what;
    if (result.ok()) {
      EXPECT_EQ(result.value, stored) << c.what;
    }
  }
  EXPECT_EQ(store_->AddToCounters(id + 1000, add(1, 0, 0)).status, Status::NotFound);
}

TEST_P(AccountsTest, APurchaseTakesTheGoldAndRecordsOwnershipTogether) {
  auto id = store_->CreateAccount("pw").value;
  // The gold goes from 1000 to 600 here and to 500 with the next purchase, which is why a price of
  // 501 is refused and one of 500 is accepted below.
  auto bought = store_->Purchase(id, "s004", 400);
  ASSERT_TRUE(bought.ok());
  EXPECT_EQ(bought.value.gold, 600);
  EXPECT_TRUE(store_->Purchase(id, "s002", 100).ok());

  // Owned already, too dear, or at a negative price: nothing changes.
  EXPECT_EQ(store_->Purchase(id, "s004", 400).status, Status::AlreadyOwned);
  EXPECT_EQ(store_->Purchase(id, "s009", 501).status, Status::Refused);
  // Subtracting a negative price would add gold, so it is refused although the account could pay
  // it.
  EXPECT_EQ(store_->Purchase(id, "s010", -100).status, Status::Refused);
  EXPECT_EQ(store_->Purchase(id + 1000, "s004", 1).status, Status::NotFound);
  EXPECT_EQ(store_->GetAccount(id).value.counters.gold, 500);
  // The items come back in the order they were bought, not sorted by name.
  EXPECT_EQ(store_->OwnedItems(id).value, (std::vector<std::string>{"s004", "s002"}));

  // Exactly the gold left is enough.
  EXPECT_TRUE(store_->Purchase(id, "s009", 500).ok());
  EXPECT_EQ(store_->GetAccount(id).value.counters.gold, 0);
}

TEST_P(AccountsTest, TheStrikerInUseIsOneTheAccountOwns) {
  auto id = store_->CreateAccount("pw").value;
  auto other = store_->CreateAccount("pw").value;
  EXPECT_EQ(store_->GetAccount(id).value.strikerInUse, "");  // the default striker
  ASSERT_TRUE(store_->Purchase(id, "s004", 400).ok());
  // The other account's purchase makes "s007" an item that somebody owns, so the refusal below
  // shows that ownership is looked up per account and not just by item.
  ASSERT_TRUE(store_->Purchase(other, "s007", 400).ok());

  EXPECT_EQ(store_->SetStrikerInUse(id, "s004"), Status::Ok);
  EXPECT_EQ(store_->SignIn(id, "pw").value.strikerInUse, "s004");
  // Not bought, bought by someone else, or no such account: nothing changes.
  EXPECT_EQ(store_->SetStrikerInUse(id, "s005"), Status::NotOwned);
  EXPECT_EQ(store_->SetStrikerInUse(id, "s007"), Status::NotOwned);
  // The missing account is reported as such, ahead of the question of ownership.
  EXPECT_EQ(store_->SetStrikerInUse(id + 1000, "s004"), Status::NotFound);
  EXPECT_EQ(store_->GetAccount(id).value.strikerInUse, "s004");
  EXPECT_EQ(store_->GetAccount(other).value.strikerInUse, "");

  // Back to the default, which needs no purchase.
  EXPECT_EQ(store_->SetStrikerInUse(id, std::string_view()), Status::Ok);
  EXPECT_EQ(store_->GetAccount(id).value.strikerInUse, "");
}

TEST_P(AccountsTest, ASocialIdBelongsToTheLatestAccountToAttachIt) {
  auto first = store_->CreateAccount("pw").value;
  auto second = store_->CreateAccount("pw").value;
  auto attached = store_->AttachSocial(first, "fb-17", "Asha", "push-1");
  ASSERT_TRUE(attached.ok());
  EXPECT_EQ(attached.value.fbId, "fb-17");
  EXPECT_EQ(attached.value.fbName, "Asha");
  EXPECT_EQ(attached.value.firebaseToken, "push-1");
  EXPECT_EQ(attached.value.counters.gold, 1000);
  EXPECT_EQ(store_->FindBySocialId("fb-17").value, first);

  // Attaching an id that is in use is no error: it moves to the new account, and the first one is
  // left with an empty id.
  ASSERT_TRUE(store_->AttachSocial(second, "fb-17", "Asha", "push-2").ok());
  EXPECT_EQ(store_->FindBySocialId("fb-17").value, second);
  EXPECT_EQ(store_->GetAccount(first).value.fbId, "");

  EXPECT_EQ(store_->FindBySocialId("fb-99").status, Status::NotFound);
  // The first account now reads back with an empty social id, yet searching for the empty text
  // must not find it. Otherwise a client without a social id would be matched to some unlinked
  // account.
  EXPECT_EQ(store_->FindBySocialId("").status, Status::NotFound);
  EXPECT_EQ(store_->AttachSocial(second + 1000, "fb-18", "B", "t").status, Status::NotFound);
}

TEST_P(AccountsTest, WaitingChallengesAreHandedOverOnceInArrivalOrder) {
  for (const char* c : {R"({"roomId":"a"})", R"({"roomId":"b"})", R"({"roomId":"c"})"})
    ASSERT_EQ(store_->AddPendingChallenge("fb-17", c), Status::Ok);
  ASSERT_EQ(store_->AddPendingChallenge("fb-18", R"({"roomId":"x"})"), Status::Ok);

  // Taking reads and removes in one call, so the second take below is empty. The challenge for
  // "fb-18" stays until its own id asks for it.
  auto taken = store_->TakePendingChallenges("fb-17");
  ASSERT_TRUE(taken.ok());
  EXPECT_EQ(taken.value, (std::vector<std::string>{R"({"roomId":"a"})", R"({"roomId":"b"})",
                                                   R"({"roomId":"c"})"}));
  EXPECT_TRUE(store_->TakePendingChallenges("fb-17").value.empty());
  EXPECT_EQ(store_->TakePendingChallenges("fb-18").value.size(), 1u);
}

TEST_P(AccountsTest, PartyWinsAreCountedPerParty) {
  EXPECT_TRUE(store_->PartiesStats().value.empty());
  for (const char* party : {"Lotus", "Hand", "Lotus", "Broom", "Lotus"})
    ASSERT_EQ(store_->AddPartyWin(party), Status::Ok);
  auto stats = store_->PartiesStats();
  ASSERT_TRUE(stats.ok());
  ASSERT_EQ(stats.value.size(), 3u);
  // The list is sorted by party name, not by wins or first appearance: "Lotus" was added first and
  // has the most wins, yet comes last.
  EXPECT_EQ(stats.value[0].partyName, "Broom");
  EXPECT_EQ(stats.value[0].winCount, 1);
  EXPECT_EQ(stats.value[1].partyName, "Hand");
  EXPECT_EQ(stats.value[2].partyName, "Lotus");
  EXPECT_EQ(stats.value[2].winCount, 3);
}

// Values are bound, never spliced into the SQL: quotes and statement separators are data.
TEST_P(AccountsTest, HostileTextIsStoredAsGiven) {
  // Holds a quote that would end an SQL string, a separator, a comment mark and the placeholder
  // forms `$1` and `?`. It is then used as password, social id, name, token, item and party, so
  // each of those paths has to bind it.
  const std::string hostile = "x'); DROP TABLE accounts; --\"$1?";
  auto id = store_->CreateAccount(hostile).value;
  EXPECT_TRUE(store_->SignIn(id, hostile).ok());
  ASSERT_TRUE(store_->AttachSocial(id, hostile, hostile, hostile).ok());
  EXPECT_EQ(store_->FindBySocialId(hostile).value, id);
  ASSERT_TRUE(store_->Purchase(id, hostile, 1).ok());
  EXPECT_EQ(store_->OwnedItems(id).value, std::vector<std::string>{hostile});
  ASSERT_EQ(store_->AddPartyWin(hostile), Status::Ok);
  EXPECT_EQ(store_->PartiesStats().value.at(0).partyName, hostile);
  EXPECT_EQ(store_->GetAccount(id).value.fbName, hostile);
}

// PostgreSQL cuts text at a NUL byte and refuses ill-formed UTF-8 where SQLite keeps both:
// such texts are refused alike on both engines, and change nothing.
TEST_P(AccountsTest, TextsThatADatabaseWouldAlterAreRefused) {
  auto id = store_->CreateAccount("pw").value;
  ASSERT_TRUE(store_->AttachSocial(id, "fb-17", "Asha", "push").ok());
  // The explicit length of 7 keeps the NUL and the "x" behind it; built from the literal alone,
  // the string would stop at "fb-17" and be valid.
  const std::string bad[] = {
      std::string("fb-17\0x", 7),  // a NUL byte
      "\xff",                      // not UTF-8 at all
      "\xc0\xaf",                  // an overlong "/"
      "\xed\xa0\x80",              // a UTF-16 surrogate
      "Ash\xe2\x82",               // cut in the middle of a character
  };
  // Each text is tried in one argument at a time with good values in the others, so the refusal
  // can come only from that text.
  for (const std::string& text : bad) {
    EXPECT_EQ(store_->AttachSocial(id, text, "Asha", "push").status, Status::Invalid);
    EXPECT_EQ(store_->AttachSocial(id, "fb-17", text, "push").status, Status::Invalid);
    EXPECT_EQ(store_->Purchase(id, text, 100).status, Status::Invalid);
    EXPECT_EQ(store_->SetStrikerInUse(id, text), Status::Invalid);
    EXPECT_EQ(store_->BeginSession(text, T0()).status, Status::Invalid);
    EXPECT_EQ(store_->AddPendingChallenge(text, "{}"), Status::Invalid);
    EXPECT_EQ(store_->AddPartyWin(text), Status::Invalid);
    // A lookup stores nothing, so a text that can never have been stored is simply not found,
    // where the writing calls answer Invalid.
    EXPECT_EQ(store_->FindBySocialId(text).status, Status::NotFound);
  }
  // Gold still at 1000 shows that none of the purchases at 100 was charged, and "fb-17" that no
  // failed attach had cleared the link.
  auto account = store_->GetAccount(id).value;
  EXPECT_EQ(account.fbId, "fb-17");
  EXPECT_EQ(account.fbName, "Asha");
  EXPECT_EQ(account.counters.gold, 1000);
  EXPECT_TRUE(store_->OwnedItems(id).value.empty());
  EXPECT_TRUE(store_->PartiesStats().value.empty());

  // Any well-formed text, from every plane, is kept exactly.
  const std::string name =
      "\xc3\x81sha \xe0\xa4\x95\xe0\xa5\x88\xe0\xa4\xb0\xe0\xa4\xae \xf0\x9f\x8e\xaf";
  // The name mixes one-, two-, three- and four-byte sequences, so the check for bad text must
  // accept every length and not just plain ASCII.
  ASSERT_TRUE(store_->AttachSocial(id, "fb-17", name, "push").ok());
  EXPECT_EQ(store_->GetAccount(id).value.fbName, name);
}

// A TEST_P runs only once it is instantiated. This line does so with each engine as the parameter,
// so every test above must hold on both.
CARROM_STORE_ON_BOTH_ENGINES(AccountsTest);

}  // namespace
}  // namespace server::store::testing
