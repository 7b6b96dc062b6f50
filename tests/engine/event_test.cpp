#include "engine/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

TEST(Event, HandlersRunInSubscriptionOrderAndStopWhenTokenDies) {
  Event<int> e;
  std::vector<int> calls;
  Subscription a = e.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
  {
    Subscription b = e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    EXPECT_TRUE(e.HasSubscribers());
    e.Raise(1);
  }
  e.Raise(2);
  a.Reset();
  EXPECT_FALSE(e.HasSubscribers());
  e.Raise(3);
  EXPECT_EQ(calls, (std::vector<int>{11, 12, 21}));
}

TEST(Event, UnsubscribingDuringRaiseSkipsRemovedAndDefersAdded) {
  Event<> e;
  std::vector<char> calls;
  Subscription second;
  Subscription added;
  Subscription first = e.Subscribe([&] {
    calls.push_back('a');
    second.Reset();  // removes a handler that has not run yet
    added = e.Subscribe([&] { calls.push_back('n'); });
  });
  second = e.Subscribe([&] { calls.push_back('b'); });
  Subscription self;
  self = e.Subscribe([&] {
    calls.push_back('c');
    self.Reset();  // removes itself while running
  });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<char>{'a', 'c'}));
  calls.clear();
  first.Reset();
  e.Raise();
  EXPECT_EQ(calls, (std::vector<char>{'n'}));
}

TEST(Event, HandlerMayDestroyTheEventItRuns) {
  auto e = std::make_unique<Event<>>();
  int calls = 0;
  Subscription a = e->Subscribe([&] {
    ++calls;
    e.reset();
  });
  Subscription b = e->Subscribe([&] { ++calls; });
  e->Raise();
  EXPECT_EQ(calls, 2);  // the raise finishes on its own copy of the handler list
  a.Reset();            // token outliving its event is inert
  b.Reset();
}

}  // namespace
}  // namespace engine
