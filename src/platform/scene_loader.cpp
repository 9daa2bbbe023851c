#include "platform/scene_loader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <set>

#include "platform/behaviour.hpp"
#include "platform/camera.hpp"
#include "platform/collider.hpp"
#include "platform/json_file.hpp"
#include "platform/log.hpp"
#include "platform/parked_check.hpp"
#include "platform/scene_checks.hpp"

namespace engine {

using nlohmann::json;

void FileContext::Fail(const std::string& field, const std::string& message) const {
  std::string text = file + ": ";
  if (!object.empty()) text += "object \"" + object + "\": ";
  if (!field.empty()) text += field + ": ";
  throw LoadError(text + message);
}

float ReadFloat(const json& v, const FileContext& ctx, const std::string& field) {
  if (!v.is_number()) ctx.Fail(field, "expected a number, found " + v.dump());
  if (std::abs(v.get<double>()) > std::numeric_limits<float>::max())
    ctx.Fail(field, "the number " + v.dump() + " is too large");
  return v.get<float>();
}

int ReadInt(const json& v, const FileContext& ctx, const std::string& field) {
  if (!v.is_number_integer()) ctx.Fail(field, "expected an integer, found " + v.dump());
  // Tested before the conversion, unsigned as unsigned: 2^64 - 1 must not read as -1.
  bool fits = v.is_number_unsigned()
                  ? v.get<unsigned long long>() <= std::numeric_limits<int>::max()
                  : v.get<long long>() >= std::numeric_limits<int>::min() &&
                        v.get<long long>() <= std::numeric_limits<int>::max();
  if (!fits) ctx.Fail(field, "the number " + v.dump() + " is too large");
  return v.get<int>();
}

bool ReadBool(const json& v, const FileContext& ctx, const std::string& field) {
  if (!v.is_boolean()) ctx.Fail(field, "expected true or false, found " + v.dump());
  return v.get<bool>();
}

std::string ReadString(const json& v, const FileContext& ctx, const std::string& field) {
  if (!v.is_string()) ctx.Fail(field, "expected a string, found " + v.dump());
  return v.get<std::string>();
}

Vec3 ReadVec3(const json& v, const FileContext& ctx, const std::string& field, float defaultZ) {
  if (!v.is_array() || v.size() < 2 || v.size() > 3)
    ctx.Fail(field, "expected [x, y] or [x, y, z], found " + v.dump());
  Vec3 out{ReadFloat(v[0], ctx, field), ReadFloat(v[1], ctx, field), defaultZ};
  if (v.size() == 3) out.z = ReadFloat(v[2], ctx, field);
  return out;
}

Vec2 ReadVec2(const json& v, const FileContext& ctx, const std::string& field) {
  if (!v.is_array() || v.size() != 2) ctx.Fail(field, "expected [x, y], found " + v.dump());
  return {ReadFloat(v[0], ctx, field), ReadFloat(v[1], ctx, field)};
}

Color ReadColor(const json& v, const FileContext& ctx, const std::string& field) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    unsigned r, g, b, a = 255;
    if ((s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
        (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4))
      return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    ctx.Fail(field, "expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], found " + v.dump());
  }
  if (!v.is_array() || v.size() < 3 || v.size() > 4)
    ctx.Fail(field, "expected [r, g, b] or [r, g, b, a] (0..1), found " + v.dump());
  Color c{ReadFloat(v[0], ctx, field), ReadFloat(v[1], ctx, field), ReadFloat(v[2], ctx, field),
          1};
  if (v.size() == 4) c.a = ReadFloat(v[3], ctx, field);
  return c;
}

void CheckKeys(const json& obj, std::initializer_list<std::string_view> allowed,
               const FileContext& ctx, const std::string& where) {
  if (!obj.is_object()) ctx.Fail(where, "expected an object, found " + obj.dump());
  for (auto& [k, v] : obj.items()) {
    bool ok = false;
    for (auto a : allowed) ok = ok || a == k;
    if (!ok) ctx.Fail(where.empty() ? k : where + "." + k, "unknown field");
  }
}

GameObject* ResolveObject(SceneLoader& loader, const std::string& name) {
  return loader.Resolve(name);
}

SceneLoader::SceneLoader(const Registry& registry, std::filesystem::path assetsDir)
    : registry_(registry), assetsDir_(std::move(assetsDir)) {}

std::filesystem::path SceneLoader::SceneFile(int index) const {
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%02d-", index);
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(assetsDir_ / "scenes", ec)) {
    std::string n = e.path().filename().string();
    if (n.rfind(prefix, 0) == 0 && e.path().extension() == ".json") return e.path();
  }
  throw LoadError((assetsDir_ / "scenes").string() + ": no scene file for build index " +
                  std::to_string(index) + " (expected " + prefix + "NAME.json)");
}

void SceneLoader::Build(World& world, int index) { BuildFile(world, SceneFile(index)); }

void SceneLoader::BuildFile(World& world, const std::filesystem::path& file) {
  world_ = &world;
  created_.clear();
  seenInMargin_.clear();
  deferred_.clear();
  materials_.clear();
  made_.clear();
  messages_.clear();
  world.BeginBuild();
  try {
    ReadFile(file, 0);
    for (auto& d : deferred_) d(*this);
    CheckBehaviours();
  } catch (...) {
    // A broken scene runs none of its code: nothing half-built gets an Init.
    world.AbandonBuild();
    for (GameObject* o : created_) world.Destroy(o);
    made_.clear();
    messages_.clear();
    throw;
  }
  made_.clear();
  messages_.clear();
  WarnParked(file);
  world.EndBuild();
}

void SceneLoader::WarnParked(const std::filesystem::path& file) const {
  std::vector<GameObject*> checked;
  for (GameObject* o : created_)
    if (std::find(seenInMargin_.begin(), seenInMargin_.end(), o) == seenInMargin_.end())
      checked.push_back(o);
  Camera* cam = world_->MainCamera();
  Vec2 centre = cam ? cam->gameObject().Position().xy() : Vec2{};
  for (const ParkedObject& p : FindParked(checked, centre, cam ? cam->zoom : 1, assetsDir_)) {
    char where[128];
    std::snprintf(where, sizeof where, "(%.2f, %.2f) to (%.2f, %.2f)", p.min.x, p.min.y, p.max.x,
                  p.max.y);
    Warn(file.string() + ": object \"" + p.object->name() + "\" at " + where +
         " lies beyond the design area but within the widest or the tallest window, which show "
         "it: park it past them, or mark it \"seenInMargin\": true");
  }
}

void SceneLoader::CheckBehaviours() {
  for (const Made& m : made_) {
    std::string type(m.behaviour->TypeName());
    for (const std::string& field : m.missing)
      m.where.Fail("behaviours." + type + "." + field, "required, not set");
    for (std::string_view name : m.type->needs)
      if (!Resolve(std::string(name)))
        m.where.Fail("behaviours." + type,
                     "needs an object named \"" + std::string(name) + "\", which the scene lacks");
  }
  for (const Made& m : made_) {
    SceneChecks checks(*this, *m.behaviour, m.where);
    m.behaviour->CheckNames(checks);
  }
  for (const Message& m : messages_) {
    SceneChecks checks(*this, m.ctx);
    if (!m.target.empty()) checks.Object(m.targetField, m.target);
    checks.StepOf(m.methodField, m.target.empty() ? m.from : Resolve(m.target), m.method);
  }
}

void SceneLoader::CheckMessage(const FileContext& ctx, GameObject& from, std::string targetField,
                               std::string target, std::string methodField, std::string method) {
  messages_.push_back({ctx, &from, std::move(targetField), std::move(target),
                       std::move(methodField), std::move(method)});
}

void SceneLoader::ReadFile(const std::filesystem::path& file, int depth) {
  FileContext ctx{file.string(), {}};
  if (depth > 8) ctx.Fail("include", "includes nest too deeply");
  std::shared_ptr<const json> keep = Parse(file);  // an include may replace the entry
  const json& root = *keep;
  CheckKeys(root, {"include", "materials", "objects"}, ctx, "");
  if (root.contains("materials")) {
    if (!root["materials"].is_object()) ctx.Fail("materials", "expected an object");
    for (auto& [name, m] : root["materials"].items()) {
      CheckKeys(m, {"color", "offset"}, ctx, "materials." + name);
      auto mat = std::make_shared<Material>();
      if (m.contains("color")) mat->color = ReadColor(m["color"], ctx, "materials." + name);
      if (m.contains("offset")) mat->textureOffset = ReadVec2(m["offset"], ctx, "materials." + name);
      materials_[name] = mat;
    }
  }
  if (root.contains("include")) {
    if (!root["include"].is_array()) ctx.Fail("include", "expected an array of file names");
    for (auto& inc : root["include"]) {
      std::string rel = ReadString(inc, ctx, "include");
      std::filesystem::path p = assetsDir_ / "scenes" / rel;
      if (!std::filesystem::exists(p)) ctx.Fail("include", "no such file \"" + p.string() + "\"");
      ReadFile(p, depth + 1);
    }
  }
  if (root.contains("objects")) AddObjects(root["objects"], nullptr, file.string(), 0);
}

std::shared_ptr<const json> SceneLoader::Parse(const std::filesystem::path& file) {
  // Scenes are loaded again and again, and read ahead (NeedsOf) just before: a file read as
  // before is not parsed again.
  std::string text = ReadTextFile(file);
  Parsed& parsed = parsed_[file.string()];
  if (!parsed.root || parsed.text != text) {
    parsed.root = std::make_shared<const json>(ParseJsonText(text, file.string()));
    parsed.text = std::move(text);
  }
  return parsed.root;
}

namespace {

// "Root/Child/Grandchild", the object's place in the file.
std::string PathOf(const GameObject* o) {
  std::string path;
  for (; o; o = o->parent()) path = o->name() + (path.empty() ? "" : "/" + path);
  return path;
}

}  // namespace

void SceneLoader::AddObjects(const json& list, GameObject* parent, const std::string& file,
                             int depth) {
  FileContext ctx{file, parent ? PathOf(parent) : ""};
  if (!list.is_array()) ctx.Fail(parent ? "children" : "objects", "expected an array of objects");
  if (depth >= kMaxDepth && !list.empty())
    ctx.Fail("children", "objects nest more than " + std::to_string(kMaxDepth) + " levels deep");
  for (auto& o : list) AddObject(o, parent, file, depth);
}

void SceneLoader::AddObject(const json& o, GameObject* parent, const std::string& file, int depth) {
  FileContext ctx{file, {}};
  if (!o.is_object()) ctx.Fail("objects", "expected an object, found " + o.dump());
  if (!o.contains("name")) ctx.Fail("objects", "an object without a \"name\"");
  ctx.object = ReadString(o["name"], ctx, "name");
  GameObject* obj = world_->Create(ctx.object, parent);
  created_.push_back(obj);
  // Transform and flags first, so that components can read them.
  for (auto& [key, v] : o.items()) {
    if (key == "pos") obj->localPosition = ReadVec3(v, ctx, key);
    else if (key == "rot") {
      if (v.is_number()) obj->localEuler = {0, 0, ReadFloat(v, ctx, key)};
      else obj->localEuler = ReadVec3(v, ctx, key);
    } else if (key == "scale") {
      if (v.is_number()) {
        float s = ReadFloat(v, ctx, key);
        obj->localScale = {s, s, 1};
      } else {
        obj->localScale = ReadVec3(v, ctx, key, 1);
      }
    } else if (key == "persistent") obj->persistent = ReadBool(v, ctx, key);
    else if (key == "seenInMargin" && ReadBool(v, ctx, key))
      seenInMargin_.push_back(obj);
  }
  for (auto& [key, v] : o.items()) {
    if (key == "name" || key == "pos" || key == "rot" || key == "scale" || key == "persistent" ||
        key == "seenInMargin" || key == "active" || key == "children" || key == "behaviours")
      continue;
    const Registry::ComponentLoader* loader = registry_.FindComponent(key);
    if (!loader) ctx.Fail(key, "unknown field");
    (*loader)(*obj, v, ctx, *this);
  }
  if (o.contains("behaviours")) {
    const json& list = o["behaviours"];
    if (!list.is_array()) ctx.Fail("behaviours", "expected an array");
    for (auto& b : list) {
      if (!b.is_object() || !b.contains("type"))
        ctx.Fail("behaviours", "each behaviour needs a \"type\"");
      std::string type = ReadString(b["type"], ctx, "behaviours.type");
      const Registry::BehaviourType* bt = registry_.FindBehaviour(type);
      if (!bt) ctx.Fail("behaviours.type", "unknown behaviour type \"" + type + "\"");
      std::unique_ptr<Behaviour> behaviour = bt->create();
      for (auto& [field, value] : b.items())
        if (field != "type") bt->setField(*behaviour, field, value, ctx, deferred_);
      Made made{ctx, bt, behaviour.get(), {}};
      for (const std::string& field : bt->required)
        if (!b.contains(field)) made.missing.push_back(field);
      made_.push_back(std::move(made));
      obj->Attach(std::move(behaviour));
    }
  }
  if (o.contains("children")) AddObjects(o["children"], obj, file, depth + 1);
  // Activation last, so that children exist when an inactive parent hides them.
  if (o.contains("active")) obj->SetActive(ReadBool(o["active"], ctx, "active"));
}

GameObject* SceneLoader::Resolve(const std::string& name) const {
  for (GameObject* o : created_)
    if (o->name() == name) return o;
  return world_ ? world_->FindAny(name) : nullptr;
}

std::shared_ptr<Material> SceneLoader::SharedMaterial(const std::string& name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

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

bool SceneLoader::SpriteExists(const std::string& collection, const std::string& sprite) const {
  std::error_code ec;
  return std::filesystem::exists(assetsDir_ / "art" / collection / (sprite + ".svg"), ec) ||
         std::filesystem::exists(assetsDir_ / "art" / collection / (sprite + ".png"), ec);
}

// ---- core components ----

namespace {

void LoadSprite(GameObject& obj, const json& v, const FileContext& ctx, SceneLoader& loader) {
  CheckKeys(v, {"sprite", "order", "color", "material", "size", "mode", "late"}, ctx, "sprite");
  auto* s = obj.Add<SpriteRenderer>();
  if (v.contains("sprite")) {
    std::string ref = ReadString(v["sprite"], ctx, "sprite.sprite");
    auto slash = ref.find('/');
    if (slash == std::string::npos)
      ctx.Fail("sprite.sprite", "expected \"collection/sprite\", found \"" + ref + "\"");
    s->collection = ref.substr(0, slash);
    s->sprite = ref.substr(slash + 1);
    if (!loader.SpriteExists(s->collection, s->sprite))
      ctx.Fail("sprite.sprite", "no sprite \"" + s->sprite + "\" in collection \"" +
                                    s->collection + "\" (assets/art/" + s->collection + "/)");
  }
  if (v.contains("order")) s->sortingOrder = ReadInt(v["order"], ctx, "sprite.order");
  if (v.contains("color")) s->color = ReadColor(v["color"], ctx, "sprite.color");
  if (v.contains("material")) {
    std::string m = ReadString(v["material"], ctx, "sprite.material");
    s->material = loader.SharedMaterial(m);
    if (!s->material) ctx.Fail("sprite.material", "no shared material \"" + m + "\"");
  }
  if (v.contains("mode")) {
    std::string m = ReadString(v["mode"], ctx, "sprite.mode");
    if (m == "simple") s->drawMode = SpriteRenderer::DrawMode::Simple;
    else if (m == "sized") s->drawMode = SpriteRenderer::DrawMode::Sized;
    else if (m == "tiled") s->drawMode = SpriteRenderer::DrawMode::Tiled;
    else ctx.Fail("sprite.mode", "expected simple, sized or tiled, found \"" + m + "\"");
  }
  if (v.contains("size")) s->size = ReadVec2(v["size"], ctx, "sprite.size");
  if (v.contains("late")) s->late = ReadBool(v["late"], ctx, "sprite.late");
}

void LoadBox(GameObject& obj, const json& v, const FileContext& ctx, const std::string& where) {
  CheckKeys(v, {"size", "offset", "trigger", "enabled"}, ctx, where);
  auto* c = obj.Add<BoxCollider>();
  if (v.contains("size")) c->size = ReadVec2(v["size"], ctx, where + ".size");
  if (v.contains("offset")) c->offset = ReadVec2(v["offset"], ctx, where + ".offset");
  if (v.contains("trigger")) c->isTrigger = ReadBool(v["trigger"], ctx, where + ".trigger");
  if (v.contains("enabled")) c->enabled = ReadBool(v["enabled"], ctx, where + ".enabled");
}

// One box, or a list of boxes: the first one that is not removed is the object's collider, so a
// later box takes over when code removes the one before it.
void LoadCollider(GameObject& obj, const json& v, const FileContext& ctx, SceneLoader&) {
  if (!v.is_array()) return LoadBox(obj, v, ctx, "collider");
  if (v.empty()) ctx.Fail("collider", "expected at least one box");
  for (size_t i = 0; i < v.size(); ++i)
    LoadBox(obj, v[i], ctx, "collider[" + std::to_string(i) + "]");
}

void LoadCamera(GameObject& obj, const json& v, const FileContext& ctx, SceneLoader&) {
  CheckKeys(v, {"zoom", "background", "bars"}, ctx, "camera");
  auto* c = obj.Add<Camera>();
  if (v.contains("zoom")) c->zoom = ReadFloat(v["zoom"], ctx, "camera.zoom");
  if (v.contains("background")) c->background = ReadColor(v["background"], ctx, "camera.background");
  if (v.contains("bars")) c->bars = ReadColor(v["bars"], ctx, "camera.bars");
}

}  // namespace

void RegisterCoreComponents(Registry& registry) {
  registry.AddComponent("sprite", LoadSprite);
  registry.AddComponent("collider", LoadCollider);
  registry.AddComponent("camera", LoadCamera);
}

}  // namespace engine
