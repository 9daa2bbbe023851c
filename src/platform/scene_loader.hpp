#pragma once
// Builds scenes from assets/scenes/NN-name.json.
//
// A scene file:
//   { "include": ["prefabs/praise.json"],          // objects of shared prefab files
//     "materials": {"road": {"color": [1,1,1,1]}},  // shared materials, by name
//     "objects": [ { "name": "Kabab1", "pos": [x, y, z], "rot": deg, "scale": [sx, sy],
//                    "active": true, "persistent": false, "seenInMargin": false,
//                    "sprite": {...}, "collider": {...}, ...   // components by key
//                    // "collider" may also be a list of boxes: [{...}, {...}]
//                    "behaviours": [ {"type": "Drag", "Field": value, ...} ],
//                    "children": [ ... ] } ] }
// Every mistake is reported with the file, the object and the field. Once every object exists and
// every reference is filled, each behaviour the file made is checked: its required fields are
// set, the object names its class needs exist, and its CheckNames finds every step and object it
// names. Objects nest at most kMaxDepth levels deep.
//
// Beyond the design area only scenery may show: an object that lies wholly outside it but within
// the widest or the tallest window at load is warned about (parked_check.hpp), unless it is
// marked "seenInMargin": true as meant to be seen there.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/registry.hpp"
#include "platform/scene_needs.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace engine {

class SceneLoader {
 public:
  static constexpr int kMaxDepth = 64;

  SceneLoader(const Registry& registry, std::filesystem::path assetsDir);

  // The file for a build index: assets/scenes/NN-*.json.
  std::filesystem::path SceneFile(int index) const;
  // Loads a scene into the world (which must be between frames, with the old scene gone).
  void Build(World& world, int index);
  // Loads any scene file (tests use small fixture scenes).
  void BuildFile(World& world, const std::filesystem::path& file);

  // What a scene file (with its includes) names, without building it (see scene_needs.hpp);
  // nothing for a file that cannot be read.
  SceneNeeds NeedsOf(int index);

  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  World& world() { return *world_; }
  std::shared_ptr<Material> SharedMaterial(const std::string& name) const;
  bool SpriteExists(const std::string& collection, const std::string& sprite) const;
  GameObject* Resolve(const std::string& name) const;
  // A message that a component of `from` sends by name (a UI button's click, an animator's clip
  // end), checked once the scene exists: `target` ("" for `from` itself) must carry a behaviour
  // with the step `method`. The fields name the keys ("button.target", "button.method").
  void CheckMessage(const FileContext& ctx, GameObject& from, std::string targetField,
                    std::string target, std::string methodField, std::string method);

 private:
  void AddObjects(const nlohmann::json& list, GameObject* parent, const std::string& file,
                  int depth);
  void AddObject(const nlohmann::json& obj, GameObject* parent, const std::string& file, int depth);
  void ReadFile(const std::filesystem::path& file, int depth);
  // The file's contents, parsed once for as long as its text stays the same.
  std::shared_ptr<const nlohmann::json> Parse(const std::filesystem::path& file);
  void CheckBehaviours();
  // Warns about the objects the file parks where some windows show them.
  void WarnParked(const std::filesystem::path& file) const;

  const Registry& registry_;
  std::filesystem::path assetsDir_;
  World* world_ = nullptr;
  std::vector<GameObject*> created_;
  std::vector<const GameObject*> seenInMargin_;  // meant to be seen beyond the design area
  std::vector<DeferredRef> deferred_;
  std::map<std::string, std::shared_ptr<Material>> materials_;
  // Each behaviour the file made, for the checks once the scene exists.
  struct Made {
    FileContext where;
    const Registry::BehaviourType* type;
    Behaviour* behaviour;
    std::vector<std::string> missing;  // required fields the file left out
  };
  std::vector<Made> made_;
  struct Message {
    FileContext ctx;
    GameObject* from;
    std::string targetField, target, methodField, method;
  };
  std::vector<Message> messages_;
  struct Parsed {
    std::string text;
    std::shared_ptr<const nlohmann::json> root;
  };
  std::map<std::string, Parsed> parsed_;  // by file
};

}  // namespace engine
