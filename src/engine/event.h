// Multicast callbacks: engine::Event<Args...> and the Subscription token that ends a
// subscription when it is destroyed.
//
// Raising is safe while handlers subscribe or unsubscribe (themselves or others), and
// while the event itself is destroyed by a handler: a handler removed during a raise is
// not called afterwards, a handler added during a raise is first called by the next one.
// Threads: main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Ends its subscription when destroyed or reset. Movable, not copyable.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  /// Unsubscribes now; does nothing if already ended.
  void Reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  /// True while the token still holds a subscription.
  bool Active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

/// Holds several subscriptions and ends them all together (a component's lifetime).
class SubscriptionBag {
 public:
  void Add(Subscription s) { subscriptions_.push_back(std::move(s)); }
  void Clear() { subscriptions_.clear(); }
  SubscriptionBag& operator+=(Subscription s) {
    Add(std::move(s));
    return *this;
  }

 private:
  std::vector<Subscription> subscriptions_;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Adds a handler; it stays subscribed as long as the returned token lives.
  [[nodiscard]] Subscription Subscribe(Handler handler) {
    auto entry = std::make_shared<Entry>(Entry{std::move(handler)});
    state_->entries.push_back(entry);
    std::weak_ptr<State> weak_state = state_;
    std::weak_ptr<Entry> weak_entry = entry;
    return Subscription([weak_state, weak_entry] {
      auto state = weak_state.lock();
      auto found = weak_entry.lock();
      if (!state || !found) return;
      found->handler = nullptr;
      state->Compact();
    });
  }

  /// Calls every handler subscribed when the raise began, in subscription order.
  void Raise(Args... args) const {
    std::shared_ptr<State> state = state_;  // survives a handler destroying the event
    const std::size_t count = state->entries.size();
    ++state->depth;
    for (std::size_t i = 0; i < count && i < state->entries.size(); ++i) {
      std::shared_ptr<Entry> entry = state->entries[i];
      if (entry->handler) entry->handler(args...);
    }
    --state->depth;
    state->Compact();
  }

  /// True if at least one handler is subscribed.
  bool HasSubscribers() const {
    for (const auto& entry : state_->entries) {
      if (entry->handler) return true;
    }
    return false;
  }

  /// Number of live handlers.
  std::size_t SubscriberCount() const {
    std::size_t n = 0;
    for (const auto& entry : state_->entries) n += entry->handler ? 1 : 0;
    return n;
  }

  /// Removes every handler; their tokens become inert.
  void Clear() {
    for (auto& entry : state_->entries) entry->handler = nullptr;
    state_->Compact();
  }

 private:
  struct Entry {
    Handler handler;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
    int depth = 0;
    // Removal is deferred while a raise walks the list, so indices stay valid.
    void Compact() {
      if (depth > 0) return;
      std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return !e->handler; });
    }
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
