#pragma once
// How long to wait before retrying a failed ad load, so that an offline device does not spin:
// 1 s after the first failure, doubling after each further one up to a minute; a load that
// succeeds starts again from 1 s.
#include <algorithm>

namespace game {

class RetryBackoff {
 public:
  static constexpr double kFirst = 1;
  static constexpr double kCap = 60;

  // The wait before the next attempt; the one after it is longer.
  double Next() {
    double d = delay_;
    delay_ = std::min(delay_ * 2, kCap);
    return d;
  }
  void Reset() { delay_ = kFirst; }

 private:
  double delay_ = kFirst;
};

}  // namespace game
