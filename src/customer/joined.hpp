#pragma once
// Joins constant tables end to end at compile time: a controller's own steps with the customer
// service's, or the object names it needs from several lists. Works for elements without a
// default constructor (engine::Step).
#include <array>
#include <cstddef>
#include <utility>

namespace game {

template <class E, std::size_t A, std::size_t B>
constexpr std::array<E, A + B> Joined(const std::array<E, A>& a, const std::array<E, B>& b) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<E, A + B>{(I < A ? a[I] : b[I - A])...};
  }
  (std::make_index_sequence<A + B>{});
}

template <class E, std::size_t A, std::size_t B, std::size_t... R>
constexpr auto Joined(const std::array<E, A>& a, const std::array<E, B>& b,
                      const std::array<E, R>&... rest) {
  return Joined(a, Joined(b, rest...));
}

}  // namespace game
