#pragma once
// What a tween is asked to do: a typed struct for C++ call sites, and the key/value table that
// scene scripts write ("position", "easeType", "looptype", ...), which reads into the same struct.
//
//   tween::MoveTo(*arrow, tween::Args{.y = 1.8f, .time = 0.5f, .ease = Ease::easeOutSine,
//                                     .loop = LoopType::pingPong});
// (The struct is named at the call: with the Table overload beside it, a bare designated list
// does not compile with every C++ library.)
//   tween::ScaleTo(*obj, tween::Table{{"x", 0.98}, {"looptype", "pingPong"}, {"speed", 0.1}});
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/math.hpp"
#include "platform/tween/ease.hpp"

namespace engine {
class GameObject;
}

namespace engine::tween {

enum class LoopType : int { none, loop, pingPong };

struct Args {
  // Target per axis: position, scale factor or angle in degrees. An axis left unset keeps its
  // value. (Every member has an initialiser so that designated initialisers may skip any.)
  std::optional<float> x{}, y{}, z{};
  std::optional<float> alpha{};  // fades
  float time = 1;                // seconds
  // Units (or degrees, or alpha) per second; replaces `time`: when the tween starts, its duration
  // becomes the distance to the target divided by the speed.
  std::optional<float> speed{};
  float delay = 0;
  Ease ease = Ease::easeOutExpo;
  LoopType loop = LoopType::none;
  bool local = false;        // moves and rotations: parent space instead of world space
  std::string onComplete{};  // method invoked by name when the tween ends ("" = none)
  GameObject* onCompleteTarget = nullptr;  // receiver of onComplete; the tweened object if unset

  friend bool operator==(const Args&, const Args&) = default;
};

// One value of a key/value table.
using Value =
    std::variant<int, float, double, bool, std::string, Vec3, Ease, LoopType, GameObject*>;
using Table = std::vector<std::pair<std::string, Value>>;

// Reads a table into Args. Keys match without regard to case; numbers may be ints, floats or
// doubles; an ease or loop type may be given by name, number or enumerator. Unknown keys and
// values of the wrong kind are reported through `problems` and skipped.
Args ReadTable(const Table& table, std::vector<std::string>* problems = nullptr);

std::optional<LoopType> LoopTypeFromName(std::string_view name);

}  // namespace engine::tween
