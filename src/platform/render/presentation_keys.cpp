// The scene-file keys of presentation.hpp: each reads its fields with errors naming the file,
// the object and the field.
#include <set>

#include "platform/particles.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/clip_rect.hpp"
#include "platform/render/presentation.hpp"
#include "platform/render/text_label.hpp"
#include "platform/render/texture_scroll.hpp"
#include "platform/scene_loader.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_element.hpp"

namespace engine {

using nlohmann::json;

namespace {

// One of `names` (their index), or an error listing them.
int ReadChoice(const json& v, std::initializer_list<const char*> names, const FileContext& ctx,
               const std::string& field) {
  std::string s = ReadString(v, ctx, field);
  int i = 0;
  std::string list;
  for (const char* n : names) {
    if (s == n) return i;
    list += (i++ ? ", " : "") + std::string(n);
  }
  ctx.Fail(field, "expected one of " + list + ", found \"" + s + "\"");
}

std::shared_ptr<Material> ReadMaterial(const json& v, const FileContext& ctx,
                                       const std::string& field, SceneLoader& loader) {
  std::string name = ReadString(v, ctx, field);
  auto m = loader.SharedMaterial(name);
  if (!m) ctx.Fail(field, "no shared material \"" + name + "\"");
  return m;
}

Vec2 ReadRange(const json& v, const FileContext& ctx, const std::string& field) {
  Vec2 r = ReadVec2(v, ctx, field);
  if (r.x > r.y) ctx.Fail(field, "expected [min, max] with min <= max, found " + v.dump());
  return r;
}

Vec2 ReadSize(const json& v, const FileContext& ctx, const std::string& field) {
  Vec2 s = ReadVec2(v, ctx, field);
  if (s.x < 0 || s.y < 0) ctx.Fail(field, "a size cannot be negative, found " + v.dump());
  return s;
}

float ReadNonNegative(const json& v, const FileContext& ctx, const std::string& field) {
  float f = ReadFloat(v, ctx, field);
  if (f < 0) ctx.Fail(field, "cannot be negative, found " + v.dump());
  return f;
}

int ReadCount(const json& v, const FileContext& ctx, const std::string& field) {
  int n = ReadInt(v, ctx, field);
  if (n < 0) ctx.Fail(field, "cannot be negative, found " + v.dump());
  return n;
}

void SplitSprite(const json& v, const FileContext& ctx, const std::string& field,
                 SceneLoader& loader, std::string& collection, std::string& sprite) {
  std::string ref = ReadString(v, ctx, field);
  auto slash = ref.find('/');
  if (slash == std::string::npos)
    ctx.Fail(field, "expected \"collection/sprite\", found \"" + ref + "\"");
  collection = ref.substr(0, slash);
  sprite = ref.substr(slash + 1);
  if (!loader.SpriteExists(collection, sprite))
    ctx.Fail(field, "no sprite \"" + sprite + "\" in collection \"" + collection +
                        "\" (assets/art/" + collection + "/)");
}

template <class C>
C* AddOnce(GameObject& obj, const FileContext& ctx, const std::string& key) {
  if (obj.Get<C>()) ctx.Fail(key, "the object has one already");
  return obj.Add<C>();
}

void LoadParticles(GameObject& obj, const json& v, const FileContext& ctx, SceneLoader& loader) {
  CheckKeys(
      v,
      {"sprite", "duration", "loop", "burst", "rate", "lifetime", "speed", "direction", "spread",
       "gravity", "spin", "size", "colorStart", "colorEnd", "box", "order", "max", "playOnAwake"},
      ctx, "particles");
  auto* e = AddOnce<ParticleEmitter>(obj, ctx, "particles");
  ParticleSettings& s = e->settings;
  for (auto& [key, value] : v.items()) {
    std::string f = "particles." + key;
    if (key == "sprite")
      SplitSprite(value, ctx, f, loader, s.collection, s.sprite);
    else if (key == "duration")
      s.duration = ReadNonNegative(value, ctx, f);
    else if (key == "loop")
      s.looping = ReadBool(value, ctx, f);
    else if (key == "burst")
      s.burst = ReadCount(value, ctx, f);
    else if (key == "rate")
      s.rate = ReadNonNegative(value, ctx, f);
    else if (key == "lifetime")
      s.lifetime = ReadRange(value, ctx, f);
    else if (key == "speed")
      s.speed = ReadRange(value, ctx, f);
    else if (key == "direction")
      s.direction = ReadFloat(value, ctx, f);
    else if (key == "spread")
      s.spread = ReadFloat(value, ctx, f);
    else if (key == "gravity")
      s.gravity = ReadFloat(value, ctx, f);
    else if (key == "spin")
      s.spin = ReadFloat(value, ctx, f);
    else if (key == "size")
      s.size = ReadSize(value, ctx, f);
    else if (key == "colorStart")
      s.colorStart = ReadColor(value, ctx, f);
    else if (key == "colorEnd")
      s.colorEnd = ReadColor(value, ctx, f);
    else if (key == "box")
      s.emitBox = ReadSize(value, ctx, f);
    else if (key == "order")
      s.sortingOrder = ReadInt(value, ctx, f);
    else if (key == "max")
      s.maxParticles = ReadCount(value, ctx, f);
    else if (key == "playOnAwake")
      e->playOnAwake = ReadBool(value, ctx, f);
  }
  if (s.lifetime.x <= 0) ctx.Fail("particles.lifetime", "particles must live longer than 0 s");
}

void LoadText(GameObject& obj, const json& v, const FileContext& ctx, SceneLoader& loader) {
  CheckKeys(v,
            {"text", "size", "bold", "color", "material", "align", "valign", "wrap", "outline",
             "outlineColor", "order"},
            ctx, "text");
  auto* t = AddOnce<TextLabel>(obj, ctx, "text");
  for (auto& [key, value] : v.items()) {
    std::string f = "text." + key;
    if (key == "text")
      t->text = ReadString(value, ctx, f);
    else if (key == "size")
      t->size = ReadNonNegative(value, ctx, f);
    else if (key == "bold")
      t->bold = ReadBool(value, ctx, f);
    else if (key == "color")
      t->color = ReadColor(value, ctx, f);
    else if (key == "material")
      t->material = ReadMaterial(value, ctx, f, loader);
    else if (key == "align")
      t->align =
          static_cast<TextLabel::Align>(ReadChoice(value, {"left", "center", "right"}, ctx, f));
    else if (key == "valign")
      t->valign =
          static_cast<TextLabel::VAlign>(ReadChoice(value, {"top", "middle", "bottom"}, ctx, f));
    else if (key == "wrap")
      t->wrap = ReadNonNegative(value, ctx, f);
    else if (key == "outline")
      t->outline = ReadNonNegative(value, ctx, f);
    else if (key == "outlineColor")
      t->outlineColor = ReadColor(value, ctx, f);
    else if (key == "order")
      t->sortingOrder = ReadInt(value, ctx, f);
  }
}

void LoadAnimator(GameObject& obj, const json& v, const FileContext& ctx, SceneLoader& loader) {
  CheckKeys(v, {"collection", "clips", "play", "playOnAwake", "onComplete", "target"}, ctx,
            "animator");
  auto* a = AddOnce<SpriteAnimator>(obj, ctx, "animator");
  if (!v.contains("collection")) ctx.Fail("animator.collection", "required");
  a->collection = ReadString(v["collection"], ctx, "animator.collection");
  if (!v.contains("clips") || !v["clips"].is_array() || v["clips"].empty())
    ctx.Fail("animator.clips", "expected an array of one or more clips");
  std::set<std::string> names;
  for (size_t i = 0; i < v["clips"].size(); ++i) {
    const json& c = v["clips"][i];
    std::string where = "animator.clips[" + std::to_string(i) + "]";
    CheckKeys(c, {"name", "frames", "fps", "loop"}, ctx, where);
    SpriteAnimator::Clip clip;
    if (!c.contains("name")) ctx.Fail(where + ".name", "required");
    clip.name = ReadString(c["name"], ctx, where + ".name");
    if (!names.insert(clip.name).second)
      ctx.Fail(where + ".name", "a second clip named \"" + clip.name + "\"");
    if (!c.contains("frames") || !c["frames"].is_array() || c["frames"].empty())
      ctx.Fail(where + ".frames", "expected an array of one or more sprite names");
    for (auto& f : c["frames"]) {
      std::string sprite = ReadString(f, ctx, where + ".frames");
      if (!loader.SpriteExists(a->collection, sprite))
        ctx.Fail(where + ".frames", "no sprite \"" + sprite + "\" in collection \"" +
                                        a->collection + "\" (assets/art/" + a->collection + "/)");
      clip.frames.push_back(sprite);
    }
    if (c.contains("fps")) clip.fps = ReadFloat(c["fps"], ctx, where + ".fps");
    if (clip.fps <= 0) ctx.Fail(where + ".fps", "must be more than 0");
    if (c.contains("loop")) clip.loop = ReadBool(c["loop"], ctx, where + ".loop");
    a->clips.push_back(std::move(clip));
  }
  a->defaultClip = a->clips.front().name;
  if (v.contains("play")) {
    a->defaultClip = ReadString(v["play"], ctx, "animator.play");
    if (!names.count(a->defaultClip))
      ctx.Fail("animator.play", "no clip named \"" + a->defaultClip + "\"");
  }
  if (v.contains("playOnAwake"))
    a->playOnAwake = ReadBool(v["playOnAwake"], ctx, "animator.playOnAwake");
  if (v.contains("onComplete"))
    a->completedMethod = ReadString(v["onComplete"], ctx, "animator.onComplete");
  if (v.contains("target")) a->completedTarget = ReadString(v["target"], ctx, "animator.target");
  loader.CheckMessage(ctx, obj, "animator.target", a->completedTarget, "animator.onComplete",
                      a->completedMethod);
}

void LoadClip(GameObject& obj, const json& v, const FileContext& ctx, SceneLoader&) {
  CheckKeys(v, {"size", "offset"}, ctx, "clip");
  auto* c = AddOnce<ClipRect>(obj, ctx, "clip");
  if (!v.contains("size")) ctx.Fail("clip.size", "required");
  c->size = ReadSize(v["size"], ctx, "clip.size");
  if (v.contains("offset")) c->offset = ReadVec2(v["offset"], ctx, "clip.offset");
}

void LoadUi(GameObject& obj, const json& v, const FileContext& ctx, SceneLoader&) {
  CheckKeys(v, {"anchor", "size", "block", "late"}, ctx, "ui");
  auto* e = AddOnce<UiElement>(obj, ctx, "ui");
  if (v.contains("anchor"))
    e->anchor =
        static_cast<Anchor>(ReadChoice(v["anchor"],
                                       {"center", "top", "bottom", "left", "right", "top-left",
                                        "top-right", "bottom-left", "bottom-right"},
                                       ctx, "ui.anchor"));
  if (v.contains("size")) e->size = ReadSize(v["size"], ctx, "ui.size");
  if (v.contains("block")) e->blocksInput = ReadBool(v["block"], ctx, "ui.block");
  if (v.contains("late")) e->late = ReadBool(v["late"], ctx, "ui.late");
}

void LoadPanel(GameObject& obj, const json& v, const FileContext& ctx, SceneLoader& loader) {
  CheckKeys(v, {"size", "radius", "color", "material", "order"}, ctx, "panel");
  auto* p = AddOnce<Panel>(obj, ctx, "panel");
  if (v.contains("size")) p->size = ReadSize(v["size"], ctx, "panel.size");
  if (v.contains("radius")) p->radius = ReadNonNegative(v["radius"], ctx, "panel.radius");
  if (v.contains("color")) p->color = ReadColor(v["color"], ctx, "panel.color");
  if (v.contains("material"))
    p->material = ReadMaterial(v["material"], ctx, "panel.material", loader);
  if (v.contains("order")) p->sortingOrder = ReadInt(v["order"], ctx, "panel.order");
}

void LoadButton(GameObject& obj, const json& v, const FileContext& ctx, SceneLoader& loader) {
  CheckKeys(v, {"size", "offset", "interactable", "method", "target"}, ctx, "button");
  auto* b = AddOnce<UiButton>(obj, ctx, "button");
  if (v.contains("size")) b->size = ReadSize(v["size"], ctx, "button.size");
  if (v.contains("offset")) b->offset = ReadVec2(v["offset"], ctx, "button.offset");
  if (v.contains("interactable"))
    b->interactable = ReadBool(v["interactable"], ctx, "button.interactable");
  if (v.contains("method")) b->method = ReadString(v["method"], ctx, "button.method");
  if (v.contains("target")) b->target = ReadString(v["target"], ctx, "button.target");
  loader.CheckMessage(ctx, obj, "button.target", b->target, "button.method", b->method);
}

void LoadScroll(GameObject& obj, const json& v, const FileContext& ctx, SceneLoader&) {
  CheckKeys(v, {"speed"}, ctx, "scroll");
  auto* s = AddOnce<TextureScroll>(obj, ctx, "scroll");
  if (!v.contains("speed")) ctx.Fail("scroll.speed", "required");
  s->speed = ReadVec2(v["speed"], ctx, "scroll.speed");
}

}  // namespace

void RegisterPresentation(Registry& registry) {
  registry.AddComponent("particles", LoadParticles);
  registry.AddComponent("text", LoadText);
  registry.AddComponent("animator", LoadAnimator);
  registry.AddComponent("clip", LoadClip);
  registry.AddComponent("ui", LoadUi);
  registry.AddComponent("panel", LoadPanel);
  registry.AddComponent("button", LoadButton);
  registry.AddComponent("scroll", LoadScroll);
}

}  // namespace engine
