// Subscriber lists: joining and leaving from many threads at once loses nobody.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "interaction/event_list.hpp"

namespace {

struct Owner {
  game::EventList<Owner, int> list;
  void Fire(int v) { list.Notify(v); }
};

}  // namespace

TEST(EventList, NotifiesInOrderAndForgetsWhoLeft) {
  Owner o;
  std::vector<int> seen;
  auto a = o.list.Subscribe([&](int v) { seen.push_back(v); });
  o.list.Subscribe([&](int v) { seen.push_back(10 * v); });
  o.Fire(1);
  o.list.Unsubscribe(a);
  o.Fire(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST(EventList, ACallbackThatJoinsDuringANotificationHearsTheNextOne) {
  Owner o;
  int late = 0;
  o.list.Subscribe([&](int) { o.list.Subscribe([&](int) { ++late; }); });
  o.Fire(0);
  EXPECT_EQ(late, 0);
  o.Fire(0);
  EXPECT_EQ(late, 1);
}

TEST(EventList, ConcurrentSubscribersAreAllKept) {
  Owner o;
  std::atomic<int> calls{0};
  constexpr int kThreads = 8, kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        auto keep = o.list.Subscribe([&](int) { ++calls; });
        auto drop = o.list.Subscribe([&](int) { calls += 1000000; });
        o.list.Unsubscribe(drop);
        (void)keep;
      }
    });
  for (auto& t : threads) t.join();
  o.Fire(0);
  EXPECT_EQ(calls.load(), kThreads * kEach);
}
