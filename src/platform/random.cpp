#include "platform/random.hpp"

namespace engine {

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Own mapping instead of std::uniform_int_distribution, whose output differs between
  // standard libraries; a seed must give the same run everywhere.
  std::uint64_t span = static_cast<std::uint64_t>(maxExclusive) - static_cast<std::uint64_t>(min);
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do r = gen_();
  while (r >= limit);
  return min + static_cast<int>(r % span);
}

float Random::Value() { return static_cast<float>(gen_() >> 40) / static_cast<float>(1 << 24); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
