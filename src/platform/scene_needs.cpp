#include "platform/scene_needs.hpp"

#include <functional>
#include <optional>
#include <set>

#include "platform/scene_loader.hpp"

namespace engine {

using nlohmann::json;

namespace {

// An object's "pos", "rot" and "scale" read as the scene builds them; nullopt for anything it
// would refuse.
std::optional<Affine> LocalTransformIn(const json& o) {
  FileContext ctx;
  try {
    Vec3 pos = o.contains("pos") ? ReadVec3(o["pos"], ctx, "pos") : Vec3{};
    float angle = !o.contains("rot")     ? 0
                  : o["rot"].is_number() ? ReadFloat(o["rot"], ctx, "rot")
                                         : ReadVec3(o["rot"], ctx, "rot").z;
    Vec2 scale{1, 1};
    if (o.contains("scale") && o["scale"].is_number())
      scale.x = scale.y = ReadFloat(o["scale"], ctx, "scale");
    else if (o.contains("scale"))
      scale = ReadVec3(o["scale"], ctx, "scale", 1).xy();
    return Affine::Trs(pos.xy(), angle, scale);
  } catch (const LoadError&) {
    return std::nullopt;
  }
}

}  // namespace

SceneNeeds SceneLoader::NeedsOf(int index) {
  SceneNeeds out;
  std::set<std::string> strings;
  auto asSprite = [](const std::string& text) -> std::optional<SceneNeeds::Sprite> {
    size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size() ||
        text.find('/', slash + 1) != std::string::npos)
      return std::nullopt;
    return SceneNeeds::Sprite{text.substr(0, slash), text.substr(slash + 1)};
  };
  std::function<void(const json&)> walk = [&](const json& v) {
    if (v.is_string()) {
      const std::string& text = v.get_ref<const std::string&>();
      if (auto sprite = asSprite(text))
        out.sprites.push_back(*sprite);
      else
        strings.insert(text);
    } else if (v.is_structured()) {
      for (const json& child : v) walk(child);
    }
  };
  // The objects the behaviours of active objects show as they begin (an overlay the scene opens
  // behind): on the first picture although inactive in the file.
  std::set<std::string> opening;
  std::function<void(const json&, bool)> begun = [&](const json& list, bool active) {
    if (!list.is_array()) return;
    for (const json& o : list) {
      if (!o.is_object()) continue;
      const bool on = active && o.value("active", true) != false;
      if (on && o.contains("behaviours") && o["behaviours"].is_array())
        for (const json& b : o["behaviours"]) {
          if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) continue;
          if (const Registry::BehaviourType* type =
                  registry_.FindBehaviour(b["type"].get<std::string>()))
            for (const std::string& field : type->shows)
              if (b.contains(field) && b[field].is_string())
                opening.insert(b[field].get<std::string>());
        }
      if (o.contains("children")) begun(o["children"], on);
    }
  };
  // Objects shown at the start: active themselves (or shown as a behaviour begins) and inside
  // active parents, placed by their own and their parents' transforms while every one of those
  // reads plainly. What the opening objects show comes first: it is in front of the rest.
  std::vector<SceneNeeds::Shown> inFront;
  struct Within {
    float z = 0;
    bool ui = false, clipped = false;
  };
  std::function<void(const json&, bool, bool, std::optional<Affine>, Within)> shown =
      [&](const json& list, bool active, bool opened, std::optional<Affine> parent, Within up) {
        if (!list.is_array()) return;
        for (const json& o : list) {
          if (!o.is_object()) continue;
          const bool opens = o.contains("name") && o["name"].is_string() &&
                             opening.contains(o["name"].get<std::string>());
          bool on = active && (o.value("active", true) != false || opens);
          const bool front = opened || opens;
          std::optional<Affine> world = parent;
          Within at = up;
          if (o.contains("ui")) world.reset(), at.ui = true;
          if (o.contains("clip")) at.clipped = true;
          if (o.contains("pos") && o["pos"].is_array() && o["pos"].size() > 2 &&
              o["pos"][2].is_number())
            at.z += o["pos"][2].get<float>();
          if (world) {
            if (std::optional<Affine> local = LocalTransformIn(o))
              world = *world * *local;
            else
              world.reset();
          }
          if (on && !out.camera && o.contains("camera") && o["camera"].is_object() && world) {
            const json& zoom = o["camera"].value("zoom", json(1));
            if (zoom.is_number() && zoom.get<float>() > 0)
              out.camera = SceneNeeds::Camera{world->Apply({0, 0}), zoom.get<float>()};
          }
          if (on && o.contains("sprite") && o["sprite"].is_object() &&
              o["sprite"].contains("sprite") && o["sprite"]["sprite"].is_string())
            if (auto sprite = asSprite(o["sprite"]["sprite"].get<std::string>())) {
              const json& s = o["sprite"];
              bool plain = !s.contains("material") && s.value("mode", json("simple")) == "simple";
              const int order =
                  s.contains("order") && s["order"].is_number_integer() ? s["order"].get<int>() : 0;
              (front ? inFront : out.shown)
                  .push_back(
                      {*sprite, plain ? world : std::nullopt, order, at.z, at.ui, at.clipped});
            }
          if (o.contains("children")) shown(o["children"], on, front, world, at);
        }
      };
  // The file, then its includes (and theirs), parsed as the scene's build will find them.
  std::vector<std::shared_ptr<const json>> files;
  std::function<void(const std::filesystem::path&, int)> read = [&](const std::filesystem::path& f,
                                                                    int depth) {
    if (depth > 8) return;
    files.push_back(Parse(f));
    const json& root = *files.back();
    if (root.contains("include") && root["include"].is_array())
      for (const json& inc : root["include"])
        if (inc.is_string()) read(assetsDir_ / "scenes" / inc.get<std::string>(), depth + 1);
  };
  try {
    read(SceneFile(index), 0);
    for (const auto& root : files)
      if (root->contains("objects")) begun((*root)["objects"], true);
    for (const auto& root : files)
      if (root->contains("objects")) {
        walk((*root)["objects"]);
        shown((*root)["objects"], true, false, Affine{}, {});
      }
  } catch (const std::exception&) {
    return {};  // reported when the scene is built
  }
  out.shown.insert(out.shown.begin(), inFront.begin(), inFront.end());
  std::error_code ec;
  for (const std::string& name : strings)
    if (!name.empty() &&
        std::filesystem::is_regular_file(assetsDir_ / "sounds" / (name + ".json"), ec))
      out.clips.push_back(name);
  return out;
}

}  // namespace engine
