// What several server processes and crashes need of the store, on both engines: a second
// store on the same database sees everything at once, concurrent changes never overspend,
// and an account whose creation was acknowledged survives the writer being killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "server/store/store_fixture.h"

namespace server::store::testing {
namespace {

using namespace std::chrono_literals;
using DurabilityTest = StoreTest;

TEST_P(DurabilityTest, ASecondStoreOnTheSameDatabaseSharesSessionsAndCounters) {
  auto other = OpenAnother();
  ASSERT_NE(other, nullptr);
  auto id = store_->CreateAccount("pw").value;
  EXPECT_TRUE(other->SignIn(id, "pw").ok());

  // The handshake reaches one process, the sign-in another, the game server a third.
  auto handshake = store_->BeginSession("KEY0000000", T0()).value;
  auto token = other->RenewSession(handshake, id, T0());
  ASSERT_TRUE(token.ok());
  EXPECT_EQ(store_->SessionOfAccount(id, T0()).value.handshakeKey, "KEY0000000");
  EXPECT_EQ(store_->FindSession(token.value, T0()).value.account, id);
  EXPECT_EQ(store_->FindSession(handshake, T0()).status, Status::NotFound);

  Counters deduct;
  deduct.gold = -100;
  ASSERT_TRUE(other->AddToCounters(id, deduct).ok());
  EXPECT_EQ(store_->GetAccount(id).value.counters.gold, 900);
}

TEST_P(DurabilityTest, ConcurrentDeductionsFromTwoStoresNeverOverspend) {
  auto other = OpenAnother();
  ASSERT_NE(other, nullptr);
  auto id = store_->CreateAccount("pw").value;  // 1000 gold: room for ten deductions of 100
  std::atomic<int> accepted{0}, refused{0}, failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    Store* store = t % 2 ? other.get() : store_.get();
    threads.emplace_back([&, store] {
      Counters deduct;
      deduct.gold = -100;
      for (int i = 0; i < 4; ++i) {
        Status s = store->AddToCounters(id, deduct).status;
        (s == Status::Ok ? accepted : s == Status::Refused ? refused : failed)++;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(accepted, 10);
  EXPECT_EQ(refused, 22);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(store_->GetAccount(id).value.counters.gold, 0);
}

TEST_P(DurabilityTest, EverythingIsThereAfterReopening) {
  auto id = store_->CreateAccount("pw").value;
  ASSERT_TRUE(store_->Purchase(id, "s004", 400).ok());
  auto token = store_->BeginSession("KEY0000000", T0()).value;
  store_.reset();
  std::string error;
  store_ = OpenStore(location_, Options(), error);
  ASSERT_NE(store_, nullptr) << error;
  EXPECT_EQ(store_->SignIn(id, "pw").value.counters.gold, 600);
  EXPECT_EQ(store_->OwnedItems(id).value, std::vector<std::string>{"s004"});
  EXPECT_EQ(store_->FindSession(token, T0()).value.handshakeKey, "KEY0000000");
}

// A child process creates accounts as fast as it can and reports each acknowledged id on a
// pipe; it is killed with SIGKILL in the middle. Every acknowledged account must be there,
// with its password, when the store is opened again.
TEST_P(DurabilityTest, AcknowledgedAccountsSurviveTheWriterBeingKilled) {
  store_.reset();  // the child opens its own; no connection crosses fork()
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    std::string error;
    auto store = OpenStore(location_, Options(), error);
    for (int i = 0; store && i < 100000; ++i) {
      auto id = store->CreateAccount("pw" + std::to_string(i));
      if (!id.ok()) break;
      std::string line = std::to_string(id.value) + " " + std::to_string(i) + "\n";
      if (write(pipeFds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
    }
    _exit(1);  // only reached if the store failed
  }
  close(pipeFds[1]);
  std::vector<std::pair<AccountId, int>> acknowledged;
  std::string buffer;
  char chunk[256];
  while (acknowledged.size() < 40) {
    ssize_t n = read(pipeFds[0], chunk, sizeof chunk);
    if (n <= 0) break;
    buffer.append(chunk, static_cast<std::size_t>(n));
    std::size_t end;
    while ((end = buffer.find('\n')) != std::string::npos) {
      AccountId id = std::stoll(buffer.substr(0, end));
      int index = std::stoi(buffer.substr(buffer.find(' ') + 1, end));
      acknowledged.emplace_back(id, index);
      buffer.erase(0, end + 1);
    }
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeFds[0]);
  ASSERT_GE(acknowledged.size(), 40u) << "the writer stopped early";
  EXPECT_TRUE(WIFSIGNALED(status));

  std::string error;
  store_ = OpenStore(location_, Options(), error);
  ASSERT_NE(store_, nullptr) << error;
  for (const auto& [id, index] : acknowledged)
    EXPECT_TRUE(store_->SignIn(id, "pw" + std::to_string(index)).ok()) << id;
  // The store stays usable after the crash.
  EXPECT_TRUE(store_->CreateAccount("after").ok());
}

CARROM_STORE_ON_BOTH_ENGINES(DurabilityTest);

}  // namespace
}  // namespace server::store::testing
