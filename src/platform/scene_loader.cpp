#include "platform/scene_loader.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/behaviour.hpp"
#include "platform/camera.hpp"
#include "platform/json_file.hpp"
#include "platform/log.hpp"
#include "platform/parked_check.hpp"
#include "platform/scene_checks.hpp"

namespace engine {

using nlohmann::json;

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

bool SceneLoader::SpriteExists(const std::string& collection, const std::string& sprite) const {
  std::error_code ec;
  return std::filesystem::exists(assetsDir_ / "art" / collection / (sprite + ".svg"), ec) ||
         std::filesystem::exists(assetsDir_ / "art" / collection / (sprite + ".png"), ec);
}

}  // namespace engine
