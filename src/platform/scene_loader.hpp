#pragma once
// Builds scenes from assets/scenes/NN-name.json.
//
// A scene file:
//   { "include": ["prefabs/praise.json"],          // objects of shared prefab files
//     "materials": {"road": {"color": [1,1,1,1]}},  // shared materials, by name
//     "objects": [ { "name": "Kabab1", "pos": [x, y, z], "rot": deg, "scale": [sx, sy],
//                    "active": true, "persistent": false,
//                    "sprite": {...}, "collider": {...}, ...   // components by key
//                    // "collider" may also be a list of boxes: [{...}, {...}]
//                    "behaviours": [ {"type": "Drag", "Field": value, ...} ],
//                    "children": [ ... ] } ] }
// Every mistake is reported with the file, the object and the field.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/registry.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace engine {

class SceneLoader {
 public:
  SceneLoader(const Registry& registry, std::filesystem::path assetsDir);

  // The file for a build index: assets/scenes/NN-*.json.
  std::filesystem::path SceneFile(int index) const;
  // Loads a scene into the world (which must be between frames, with the old scene gone).
  void Build(World& world, int index);
  // Loads any scene file (tests use small fixture scenes).
  void BuildFile(World& world, const std::filesystem::path& file);

  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  World& world() { return *world_; }
  std::shared_ptr<Material> SharedMaterial(const std::string& name) const;
  bool SpriteExists(const std::string& collection, const std::string& sprite) const;
  GameObject* Resolve(const std::string& name) const;

 private:
  void AddObjects(const nlohmann::json& list, GameObject* parent, const std::string& file);
  void AddObject(const nlohmann::json& obj, GameObject* parent, const std::string& file);
  void ReadFile(const std::filesystem::path& file, int depth);

  const Registry& registry_;
  std::filesystem::path assetsDir_;
  World* world_ = nullptr;
  std::vector<GameObject*> created_;
  std::vector<DeferredRef> deferred_;
  std::map<std::string, std::shared_ptr<Material>> materials_;
  struct Needs {
    std::string file, type;
    std::vector<std::string_view> names;
  };
  std::vector<Needs> needs_;
  struct Parsed {
    std::string text;
    std::shared_ptr<const nlohmann::json> root;
  };
  std::map<std::string, Parsed> parsed_;  // by file
};

// The components every scene may use: "sprite", "collider", "camera".
void RegisterCoreComponents(Registry& registry);

}  // namespace engine
