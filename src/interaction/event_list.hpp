#pragma once
// A list of callbacks that other code may join or leave from any thread. Joining and leaving
// replace the whole list with a compare-and-swap retry loop (read the list, build the new one,
// swap it in only if the list is still the one read); a notification reads the list once, so a
// callback that joins or leaves during it takes effect from the next notification.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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
    auto list = list_.load();
    return !list || list->empty();
  }

 private:
  friend Owner;
  using List = std::vector<std::pair<Token, Callback>>;

  void Notify(Args... args) const {
    std::shared_ptr<const List> list = list_.load();
    if (!list) return;
    for (const auto& [token, callback] : *list) callback(args...);
  }

  template <class F>
  void Update(F change) {
    std::shared_ptr<const List> seen = list_.load();
    for (;;) {
      auto next = std::make_shared<List>(seen ? *seen : List{});
      change(*next);
      if (list_.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> list_;
  std::atomic<Token> next_{1};
};

}  // namespace game
