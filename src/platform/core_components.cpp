#include "platform/core_components.hpp"

#include "platform/camera.hpp"
#include "platform/collider.hpp"
#include "platform/scene_loader.hpp"
#include "platform/sprite.hpp"

namespace engine {

using nlohmann::json;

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
      ctx.Fail("sprite.sprite", "no sprite \"" + s->sprite + "\" in collection \"" + s->collection +
                                    "\" (assets/art/" + s->collection + "/)");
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
    if (m == "simple")
      s->drawMode = SpriteRenderer::DrawMode::Simple;
    else if (m == "sized")
      s->drawMode = SpriteRenderer::DrawMode::Sized;
    else if (m == "tiled")
      s->drawMode = SpriteRenderer::DrawMode::Tiled;
    else
      ctx.Fail("sprite.mode", "expected simple, sized or tiled, found \"" + m + "\"");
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
  if (v.contains("background"))
    c->background = ReadColor(v["background"], ctx, "camera.background");
  if (v.contains("bars")) c->bars = ReadColor(v["bars"], ctx, "camera.bars");
}

}  // namespace

void RegisterCoreComponents(Registry& registry) {
  registry.AddComponent("sprite", LoadSprite);
  registry.AddComponent("collider", LoadCollider);
  registry.AddComponent("camera", LoadCamera);
}

}  // namespace engine
