/*
 * Turns the loosely typed tables of scene scripts into Args. ReadTable walks the entries in order
 * and picks the field by the lower-cased key, while the small converters try the variant's
 * alternatives one after another. An empty optional from a converter means the value has the wrong
 * kind, and the field then keeps what it held before.
 */
#include "platform/tween/args.hpp"

#include <cctype>

namespace engine::tween {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for a negative char.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A bool or a string is no number here, so "2" in quotes is refused.
std::optional<float> Number(const Value& v) {
  if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* d = std::get_if<double>(&v)) return static_cast<float>(*d);
  return std::nullopt;
}

// A number must be an int: 13 picks easeOutSine, 13.0 is refused.
std::optional<Ease> EaseOf(const Value& v) {
  if (auto* e = std::get_if<Ease>(&v)) return *e;
  if (auto* s = std::get_if<std::string>(&v)) return EaseFromName(*s);
  if (auto* i = std::get_if<int>(&v)) return EaseFromNumber(*i);
  return std::nullopt;
}

std::optional<LoopType> LoopOf(const Value& v) {
  if (auto* l = std::get_if<LoopType>(&v)) return *l;
  if (auto* s = std::get_if<std::string>(&v)) return LoopTypeFromName(*s);
  // The range is tested before the cast, which would accept any int: 2 gives pingPong, 3 gives
  // nothing.
  if (auto* i = std::get_if<int>(&v); i && *i >= 0 && *i <= 2) return static_cast<LoopType>(*i);
  return std::nullopt;
}

}  // namespace

std::optional<LoopType> LoopTypeFromName(std::string_view name) {
  std::string n = Lower(name);
  if (n == "none") return LoopType::none;
  if (n == "loop") return LoopType::loop;
  if (n == "pingpong") return LoopType::pingPong;
  return std::nullopt;
}

// Later entries win: {"x", 1} followed by {"X", 2} leaves x at 2. With a null `problems`, bad
// entries are skipped silently.
Args ReadTable(const Table& table, std::vector<std::string>* problems) {
  Args a;
  for (const auto& entry : table) {
    // Not a structured binding: clang before 16 cannot capture one in the lambda below.
    const auto& rawKey = entry.first;
    const auto& value = entry.second;
    std::string key = Lower(rawKey);
    bool ok = true;
    auto number = [&](auto assign) {
      if (auto n = Number(value))
        assign(*n);
      else
        ok = false;
    };
    // Sets all three axes, so position (1, 2, 3) followed by x = 5 gives (5, 2, 3).
    if (key == "position") {
      if (auto* p = std::get_if<Vec3>(&value)) {
        a.x = p->x;
        a.y = p->y;
        a.z = p->z;
      } else {
        ok = false;
      }
    } else if (key == "x")
      number([&](float n) { a.x = n; });
    else if (key == "y")
      number([&](float n) { a.y = n; });
    else if (key == "z")
      number([&](float n) { a.z = n; });
    else if (key == "alpha" || key == "amount")
      number([&](float n) { a.alpha = n; });
    else if (key == "time")
      number([&](float n) { a.time = n; });
    else if (key == "speed")
      number([&](float n) { a.speed = n; });
    else if (key == "delay")
      number([&](float n) { a.delay = n; });
    else if (key == "easetype") {
      if (auto e = EaseOf(value))
        a.ease = *e;
      else
        ok = false;
    } else if (key == "looptype") {
      if (auto l = LoopOf(value))
        a.loop = *l;
      else
        ok = false;
    } else if (key == "islocal") {
      if (auto* b = std::get_if<bool>(&value))
        a.local = *b;
      else
        ok = false;
    } else if (key == "oncomplete") {
      if (auto* s = std::get_if<std::string>(&value))
        a.onComplete = *s;
      else
        ok = false;
    } else if (key == "oncompletetarget") {
      // A null pointer counts as the right kind and leaves the completion to the tweened object.
      if (auto* o = std::get_if<GameObject*>(&value))
        a.onCompleteTarget = *o;
      else
        ok = false;
    } else {
      if (problems) problems->push_back("unknown key \"" + rawKey + "\"");
      continue;
    }
    if (!ok && problems) problems->push_back("key \"" + rawKey + "\": value of the wrong kind");
  }
  return a;
}

}  // namespace engine::tween
