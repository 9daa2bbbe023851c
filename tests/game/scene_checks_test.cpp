// Damaged copies of every scene file of the game: a misspelt step in any binding the file writes,
// a required field left out, an object renamed away. Each stops the load with an error that
// names the file, the object and the field; none crashes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/wiring.hpp"
#include "core/scenes.hpp"
#include "platform/json_file.hpp"
#include "platform/registry.hpp"
#include "scene_harness.hpp"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const fs::path kScenes = fs::path(FOODTRUCK_SOURCE_ASSETS) / "scenes";

json SceneOf(const game::SceneInfo& s) {
  return engine::ReadJsonFile(kScenes / s.file);
}

// Every object of the file (children too), as a pointer into the file.
std::vector<json::json_pointer> ObjectsOf(const json& scene) {
  std::vector<json::json_pointer> out;
  std::function<void(const json&, const json::json_pointer&)> walk = [&](const json& list,
                                                                         const auto& at) {
    for (size_t i = 0; i < list.size(); ++i) {
      json::json_pointer p = at / i;
      out.push_back(p);
      if (list[i].contains("children")) walk(list[i]["children"], p / "children");
    }
  };
  if (scene.contains("objects")) walk(scene["objects"], json::json_pointer("/objects"));
  return out;
}

struct Damage {
  std::string kind;  // for the trace
  json scene;
  std::string expected;  // part of the message, after the file's name
};

// A misspelt step in each binding the file writes, and each required field left out.
std::vector<Damage> DamagesOf(const json& scene, const engine::Registry& registry) {
  std::vector<Damage> out;
  auto misspell = [&](const std::string& kind, const json::json_pointer& at,
                      const std::string& name, const std::string& field) {
    const std::string step = scene[at].get<std::string>();
    if (step.empty()) return;
    Damage d{kind, scene,
             "object \"" + name + "\": " + field + ": \"" + step + "x\" is not a step"};
    d.scene[at] = step + "x";
    out.push_back(std::move(d));
  };
  for (const json::json_pointer& o : ObjectsOf(scene)) {
    const json& obj = scene[o];
    const std::string name = obj["name"];
    for (size_t k = 0; obj.contains("behaviours") && k < obj["behaviours"].size(); ++k) {
      const json& b = obj["behaviours"][k];
      const std::string type = b["type"];
      const json::json_pointer at = o / "behaviours" / k;
      if (type == "TapButton")
        for (const char* key : {"TouchDown", "TouchUp"})
          if (b.contains(key))
            misspell("tap button", at / key, name, "behaviours.TapButton." + std::string(key));
      for (const std::string& field : registry.FindBehaviour(type)->required) {
        if (!b.contains(field)) continue;
        Damage d{"required field", scene,
                 "object \"" + name + "\": behaviours." + type + "." + field + ": required"};
        d.scene[at].erase(field);
        out.push_back(std::move(d));
      }
    }
    if (obj.contains("button") && obj["button"].contains("method"))
      misspell("UI button", o / "button" / "method", name, "button.method");
    if (obj.contains("animator") && obj["animator"].contains("onComplete"))
      misspell("animator", o / "animator" / "onComplete", name, "animator.onComplete");
  }
  return out;
}

class DamagedScene : public ::testing::TestWithParam<game::SceneInfo> {
 protected:
  DamagedScene() { game::RegisterAll(registry); }
  engine::Registry registry;
};

TEST_P(DamagedScene, TheCopyAsItIsLoads) {
  EXPECT_EQ(testing_support::LoadErrorOf(SceneOf(GetParam()), std::string(GetParam().file)), "");
}

TEST_P(DamagedScene, EachMisspeltBindingOrMissingRequiredFieldFailsNamingFileObjectAndField) {
  const std::string file(GetParam().file);
  const std::string path = testing_support::ScratchSceneFile(file).string();
  std::vector<Damage> damages = DamagesOf(SceneOf(GetParam()), registry);
  ASSERT_FALSE(damages.empty()) << "the file binds nothing and requires nothing?";
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.kind + ": " + d.expected);
    const std::string error = testing_support::LoadErrorOf(d.scene, file);
    EXPECT_EQ(error.rfind(path + ": " + d.expected, 0), 0u) << error;
  }
}

// Whatever object goes missing, the load either does without it or names the file and the
// object; the objects a controller, a row or a binding names are among those it cannot do
// without.
TEST_P(DamagedScene, AnObjectRenamedAwayIsNamedOrNotNeeded) {
  const std::string file(GetParam().file);
  const std::string path = testing_support::ScratchSceneFile(file).string();
  const json scene = SceneOf(GetParam());
  int refused = 0;
  for (const json::json_pointer& o : ObjectsOf(scene)) {
    const std::string name = scene[o]["name"];
    json renamed = scene;
    renamed[o]["name"] = name + "Gone";
    const std::string error = testing_support::LoadErrorOf(renamed, file);
    if (error.empty()) continue;
    ++refused;
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find("\"" + name + "\""), std::string::npos) << error;
  }
  EXPECT_GT(refused, 0) << "no object of the file is needed by its code?";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, DamagedScene, ::testing::ValuesIn(game::kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// The scene table and the scene folder agree: every row's file exists, and every numbered scene
// file is a row of the table.
TEST(SceneTable, NamesEveryNumberedSceneFileOnce) {
  for (const game::SceneInfo& s : game::kScenes)
    EXPECT_TRUE(fs::exists(kScenes / s.file)) << s.file;
  for (const auto& e : fs::directory_iterator(kScenes)) {
    const std::string n = e.path().filename().string();
    if (e.path().extension() != ".json" || n.size() < 3 || !isdigit(n[0]) || !isdigit(n[1]))
      continue;
    bool listed = false;
    for (const game::SceneInfo& s : game::kScenes) listed = listed || s.file == n;
    EXPECT_TRUE(listed) << n << " is in assets/scenes but not in the scene table";
  }
}

}  // namespace
