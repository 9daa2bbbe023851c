#pragma once
// What scene files may contain: component kinds by key, behaviour types by name with their
// public fields, and the object names each controller needs.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/errors.hpp"
#include "platform/math.hpp"
#include "platform/refs.hpp"
#include "platform/scene_fields.hpp"

namespace engine {

class SceneLoader;

// A behaviour field the scene file may set.
template <class T>
using FieldPtr =
    std::variant<int T::*, float T::*, bool T::*, std::string T::*, Vec2 T::*, Vec3 T::*,
                 ObjectRef T::*,
                 SpriteRef T::*, std::vector<std::string> T::*, std::vector<ObjectRef> T::*>;

template <class T>
struct Field {
  std::string name;
  FieldPtr<T> member;
  bool required = false;  // the scene file must set it
  bool shows = false;     // names an object the behaviour shows as it begins
};

// The fields of a class, in the scene file's terms:
//   f("isOk", &MakingFood::isOk).Required("Obj", &LoadingOverlay::Obj);
// A required field missing from the file fails the load, naming the file, object and field.
template <class T>
class FieldList {
 public:
  template <class M>
  FieldList& operator()(std::string name, M T::*member) {
    fields.push_back({std::move(name), FieldPtr<T>(member), false});
    return *this;
  }
  // Fields a class takes from a base it shares with others (the loading overlay's, say).
  template <class M, class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>)
  FieldList& operator()(std::string name, M B::*member) {
    return (*this)(std::move(name), static_cast<M T::*>(member));
  }
  template <class M, class B>
  requires(std::is_base_of_v<B, T>) FieldList& Required(std::string name, M B::*member) {
    (*this)(std::move(name), static_cast<M T::*>(member));
    fields.back().required = true;
    return *this;
  }
  // A required object field whose object, inactive in the file, the behaviour's Begin shows:
  // the scene's first picture has it (an overlay the scene opens behind), which is what may be
  // made ready before the scene comes (see scene_needs.hpp).
  template <class B>
  requires(std::is_base_of_v<B, T>) FieldList& Shows(std::string name, ObjectRef B::*member) {
    Required(std::move(name), member);
    fields.back().shows = true;
    return *this;
  }
  std::vector<Field<T>> fields;
};

// Applies one JSON value to a behaviour field; object references are resolved after the whole
// scene exists, through `defer`.
using DeferredRef = std::function<void(SceneLoader&)>;

class Registry {
 public:
  using ComponentLoader =
      std::function<void(GameObject&, const nlohmann::json&, const FileContext&, SceneLoader&)>;
  struct BehaviourType {
    std::function<std::unique_ptr<Behaviour>()> create;
    std::function<void(Behaviour&, const std::string& field, const nlohmann::json&,
                       const FileContext&, std::vector<DeferredRef>&)>
        setField;  // throws LoadError for an unknown field
    std::vector<std::string> required;  // fields the scene file must set
    std::vector<std::string> shows;     // of those, the ones naming objects Begin shows
    std::vector<std::string_view> needs;
  };

  void AddComponent(std::string key, ComponentLoader loader) {
    components_[std::move(key)] = std::move(loader);
  }
  const ComponentLoader* FindComponent(const std::string& key) const {
    auto it = components_.find(key);
    return it == components_.end() ? nullptr : &it->second;
  }

  // T: a Script with kTypeName; optional static `Fields(FieldList<T>&)` and `kNeeds` (a range of
  // object names the class's code looks up).
  template <class T>
  void AddBehaviour();
  const BehaviourType* FindBehaviour(const std::string& type) const {
    auto it = behaviours_.find(type);
    return it == behaviours_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> BehaviourNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : behaviours_) out.push_back(k);
    return out;
  }

 private:
  std::map<std::string, ComponentLoader> components_;
  std::map<std::string, BehaviourType> behaviours_;
};

// Resolves an object name in the scene being loaded (defined by the loader).
GameObject* ResolveObject(SceneLoader& loader, const std::string& name);

template <class T>
void Registry::AddBehaviour() {
  BehaviourType type;
  type.create = [] { return std::make_unique<T>(); };
  type.setField = [](Behaviour& b, const std::string& field, const nlohmann::json& v,
                     const FileContext& ctx, std::vector<DeferredRef>& defer) {
    FieldList<T> list;
    if constexpr (requires { T::Fields(list); }) T::Fields(list);
    T& t = static_cast<T&>(b);
    std::string where = "behaviours." + std::string(T::kTypeName) + "." + field;
    for (auto& [name, ptr, required, shows] : list.fields) {
      if (name != field) continue;
      std::visit(
          [&](auto member) {
            using M = std::remove_reference_t<decltype(t.*member)>;
            if constexpr (std::is_same_v<M, int>) t.*member = ReadInt(v, ctx, where);
            else if constexpr (std::is_same_v<M, float>) t.*member = ReadFloat(v, ctx, where);
            else if constexpr (std::is_same_v<M, bool>) t.*member = ReadBool(v, ctx, where);
            else if constexpr (std::is_same_v<M, std::string>) t.*member = ReadString(v, ctx, where);
            else if constexpr (std::is_same_v<M, Vec2>) t.*member = ReadVec2(v, ctx, where);
            else if constexpr (std::is_same_v<M, Vec3>) t.*member = ReadVec3(v, ctx, where);
            else if constexpr (std::is_same_v<M, SpriteRef>) {
              std::string s = ReadString(v, ctx, where);
              auto slash = s.find('/');
              if (slash == std::string::npos) ctx.Fail(where, "expected \"collection/sprite\"");
              t.*member = {s.substr(0, slash), s.substr(slash + 1)};
            } else if constexpr (std::is_same_v<M, std::vector<std::string>>) {
              if (!v.is_array()) ctx.Fail(where, "expected an array of strings");
              (t.*member).clear();
              for (auto& e : v) (t.*member).push_back(ReadString(e, ctx, where));
            } else if constexpr (std::is_same_v<M, ObjectRef>) {
              std::string target = ReadString(v, ctx, where);
              defer.push_back([&t, member, target, ctx, where](SceneLoader& l) {
                GameObject* o = ResolveObject(l, target);
                if (!o) ctx.Fail(where, "no object named \"" + target + "\" in the scene");
                t.*member = o;
              });
            } else if constexpr (std::is_same_v<M, std::vector<ObjectRef>>) {
              if (!v.is_array()) ctx.Fail(where, "expected an array of object names");
              std::vector<std::string> names;
              for (auto& e : v) names.push_back(ReadString(e, ctx, where));
              defer.push_back([&t, member, names, ctx, where](SceneLoader& l) {
                (t.*member).clear();
                for (auto& n : names) {
                  GameObject* o = ResolveObject(l, n);
                  if (!o) ctx.Fail(where, "no object named \"" + n + "\" in the scene");
                  (t.*member).push_back(o);
                }
              });
            }
          },
          ptr);
      return;
    }
    ctx.Fail(where, std::string("unknown field of ") + std::string(T::kTypeName));
  };
  FieldList<T> list;
  if constexpr (requires { T::Fields(list); }) T::Fields(list);
  for (auto& f : list.fields) {
    if (f.required) type.required.push_back(f.name);
    if (f.shows) type.shows.push_back(f.name);
  }
  if constexpr (requires { T::kNeeds; })
    for (auto n : T::kNeeds) type.needs.push_back(n);
  behaviours_[std::string(T::kTypeName)] = std::move(type);
}

}  // namespace engine
