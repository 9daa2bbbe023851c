#pragma once
// A list of callbacks that other code may join or leave from any thread. Joining and leaving
// replace the whole list (build the new one from the current one, swap it in) under a short lock;
// a notification takes the list once and calls it unlocked, so a callback that joins or leaves
// during it takes effect from the next notification.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace game {

// Only `Owner` may notify.
template <class Owner, class... Args>
class EventList {
 public:
  using Callback = std::function<void(Args...)>;
  using Token = std::uint64_t;  // names a subscription for Unsubscribe

  Token Subscribe(Callback callback) {
    Token token = next_.fetch_add(1);
    Update([&](List& l) { l.emplace_back(token, callback); });
    return token;
  }
  void Unsubscribe(Token token) {
    Update([&](List& l) { std::erase_if(l, [&](const auto& e) { return e.first == token; }); });
  }
  bool empty() const {
    auto list = Current();
    return !list || list->empty();
  }

 private:
  friend Owner;
  using List = std::vector<std::pair<Token, Callback>>;

  void Notify(Args... args) const {
    std::shared_ptr<const List> list = Current();
    if (!list) return;
    for (const auto& [token, callback] : *list) callback(args...);
  }

  std::shared_ptr<const List> Current() const {
    std::lock_guard lock(mutex_);
    return list_;
  }

  template <class F>
  void Update(F change) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    change(*next);
    list_ = std::move(next);
  }

  // A mutex rather than std::atomic<std::shared_ptr>, which not every C++ library has.
  mutable std::mutex mutex_;
  std::shared_ptr<const List> list_;
  std::atomic<Token> next_{1};
};

}  // namespace game
