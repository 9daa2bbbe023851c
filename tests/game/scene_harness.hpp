#pragma once
// Plays a real scene file headless, as the binary does, for the scene tests: the game's own
// registry and systems, a fresh game state, keys kept in memory, and the input-script language
// to drive the pointer.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.hpp"
#include "platform/scene_loader.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"

namespace testing_support {

class SceneHarness {
 public:
  // `set`: game-state fields to set before the scene loads (as --set does).
  explicit SceneHarness(std::vector<std::pair<std::string, std::string>> set = {},
                        unsigned long long seed = 1);
  ~SceneHarness();

  void Load(int scene);
  // Loads `scene` and from then on builds only that scene: a load of any other scene is recorded
  // in `loads` and leaves the world empty, so a test sees where a scene leads whatever the next
  // scene holds.
  void LoadOnly(int scene);
  std::vector<int> loads;
  // Plays input-script text; "" when every command held, else the runner's message.
  std::string Play(const std::string& script);
  void Frames(int n);
  void Seconds(double s);

  engine::GameObject* Find(const std::string& name) const { return world.Find(name); }
  engine::GameObject* FindAny(const std::string& name) const { return world.FindAny(name); }
  // Any object with that name, active or not; throws when the scene has none.
  engine::GameObject& Get(const std::string& name) const;
  // A part of that object; throws when it lacks one.
  template <class T>
  T& Part(const std::string& name) const {
    T* t = Get(name).Get<T>();
    if (!t) throw std::runtime_error("\"" + name + "\" lacks a part the test reads");
    return *t;
  }
  // Trace events seen since construction, as "kind text" ("step Pizza.OvenOpen").
  const std::vector<std::string>& trace() const { return trace_; }
  bool Traced(const std::string& line) const;
  // Debug-log lines, in order.
  std::vector<std::string> LogLines() const;
  // What a scene's file names, read as the game reads it to make that scene ready ahead.
  engine::SceneNeeds NeedsOf(int scene) { return loader_->NeedsOf(scene); }

  engine::World world;
  engine::Store store;

 private:
  engine::Registry registry_;
  std::optional<engine::SceneLoader> loader_;
  std::vector<std::string> trace_;
  int listener_ = 0;
};

// A scene file (by its file name in assets/scenes) with its includes inlined and the object
// `name` left out wherever it stands in the tree: for checking that a scene lacking an object
// its code needs fails to load.
nlohmann::json SceneWithout(const std::string& sceneFile, const std::string& name);

// Writes `scene` to a scratch folder as `fileName` and builds it with the game's registry and
// systems: the load error's message, "" when it loaded. The file's path, for the messages.
std::string LoadErrorOf(const nlohmann::json& scene, const std::string& fileName);
std::filesystem::path ScratchSceneFile(const std::string& fileName);

}  // namespace testing_support
