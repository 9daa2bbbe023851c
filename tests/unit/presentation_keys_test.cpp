// The scene-file keys of the presentation: what a good file sets, and what each kind of mistake
// reports (the file, the object, the field).
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core_components.hpp"
#include "platform/errors.hpp"
#include "platform/particles.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/clip_rect.hpp"
#include "platform/render/presentation.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "platform/render/text_label.hpp"
#include "platform/render/texture_scroll.hpp"
#include "platform/scene_loader.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_element.hpp"
#include "render_test_support.hpp"
#include "test_behaviours.hpp"

namespace fs = std::filesystem;

namespace {

class PresentationKeys : public ::testing::Test {
 protected:
  PresentationKeys() : assets(testing_support::ScratchArt()), loader(registry, assets) {
    engine::RegisterCoreComponents(registry);
    engine::RegisterPresentation(registry);
    testing_support::RegisterTestBehaviours(registry);
    engine::InstallPresentation(world, assets);
  }
  fs::path Scratch(const std::string& objects) {
    fs::path p = assets / "scenes" / "scratch.json";
    std::ofstream(p) << R"({"materials": {"shared": {"color": [1, 1, 1, 0.5]}}, "objects": [)"
                     << objects << "]}";
    return p;
  }
  // The load error for a scene of these objects; empty when it loads.
  std::string Error(const std::string& objects) {
    fs::path file = Scratch(objects);
    world.SetSceneBuilder([&](engine::World& w, int) { loader.BuildFile(w, file); });
    try {
      world.LoadSceneNow(0);
    } catch (const engine::LoadError& e) {
      return e.what();
    }
    return {};
  }
  fs::path assets;
  engine::Registry registry;
  engine::SceneLoader loader;
  engine::World world;
};

}  // namespace

TEST_F(PresentationKeys, AGoodFileSetsEveryField) {
  ASSERT_EQ(Error(R"(
    {"name": "Sparks", "particles": {"sprite": "t/white", "burst": 4, "rate": 2.5,
       "lifetime": [0.2, 0.4], "size": [0.1, 0.3], "colorEnd": "#ff000080", "order": 7,
       "loop": true, "playOnAwake": true, "box": [1, 2], "max": 9}},
    {"name": "Label", "text": {"text": "Hi", "size": 30, "bold": true, "align": "left",
       "valign": "top", "wrap": 200, "material": "shared", "order": 3},
     "behaviours": [{"type": "Recorder"}]},
    {"name": "Hat", "sprite": {"sprite": "t/white"},
     "animator": {"collection": "t", "clips": [{"name": "a", "frames": ["white", "bar"],
       "fps": 4, "loop": true}, {"name": "b", "frames": ["level"]}], "play": "b",
       "onComplete": "Number", "target": "Label"}},
    {"name": "Window", "clip": {"size": [2, 1], "offset": [0, 0.5]},
     "scroll": {"speed": [0.1, 0]}, "sprite": {"sprite": "t/white"}},
    {"name": "Hud", "ui": {"anchor": "bottom-right", "block": true, "size": [3, 1], "late": true},
     "panel": {"size": [3, 1], "radius": 0.2, "color": "#fff4dc", "order": 2},
     "button": {"method": "Ping", "target": "Label", "size": [1, 0.5], "interactable": false}})"),
            "");
  auto* p = world.Find("Sparks")->Get<engine::ParticleEmitter>();
  EXPECT_EQ(p->settings.sprite, "white");
  EXPECT_EQ(p->settings.burst, 4);
  EXPECT_EQ(p->settings.sortingOrder, 7);
  EXPECT_EQ(p->settings.maxParticles, 9);
  EXPECT_TRUE(p->settings.looping && p->playOnAwake);
  EXPECT_FLOAT_EQ(p->settings.colorEnd.a, 128 / 255.0f);
  auto* t = world.Find("Label")->Get<engine::TextLabel>();
  EXPECT_EQ(t->align, engine::TextLabel::Align::Left);
  EXPECT_EQ(t->valign, engine::TextLabel::VAlign::Top);
  EXPECT_FLOAT_EQ(t->DrawnColor().a, 0.5f);
  auto* a = world.Find("Hat")->Get<engine::SpriteAnimator>();
  ASSERT_EQ(a->clips.size(), 2u);
  EXPECT_EQ(a->defaultClip, "b");
  EXPECT_TRUE(a->clips[0].loop);
  EXPECT_FALSE(a->clips[1].loop);
  EXPECT_EQ(a->completedTarget, "Label");
  EXPECT_FLOAT_EQ(world.Find("Window")->Get<engine::ClipRect>()->offset.y, 0.5f);
  EXPECT_FLOAT_EQ(world.Find("Window")->Get<engine::TextureScroll>()->speed.x, 0.1f);
  engine::GameObject* hud = world.Find("Hud");
  EXPECT_EQ(hud->Get<engine::UiElement>()->anchor, engine::Anchor::BottomRight);
  EXPECT_TRUE(hud->Get<engine::UiElement>()->blocksInput);
  EXPECT_TRUE(hud->Get<engine::UiElement>()->late);
  EXPECT_FLOAT_EQ(hud->Get<engine::Panel>()->radius, 0.2f);
  EXPECT_FALSE(hud->Get<engine::UiButton>()->interactable);
  EXPECT_EQ(hud->Get<engine::UiButton>()->target, "Label");
}

TEST_F(PresentationKeys, MistakesNameTheFileTheObjectAndTheField) {
  struct Case {
    const char* objects;
    const char* message;
  };
  const Case cases[] = {
      {R"({"name": "P", "particles": {"sprite": "t/nope"}})",
       R"(object "P": particles.sprite: no sprite "nope" in collection "t")"},
      {R"({"name": "P", "particles": {"sprite": "white"}})",
       R"(object "P": particles.sprite: expected "collection/sprite")"},
      {R"({"name": "P", "particles": {"burst": 2.5}})",
       R"(object "P": particles.burst: expected an integer)"},
      {R"({"name": "P", "particles": {"lifetime": [2, 1]}})",
       R"(object "P": particles.lifetime: expected [min, max] with min <= max)"},
      {R"({"name": "P", "particles": {"lifetime": [0, 1]}})",
       R"(object "P": particles.lifetime: particles must live longer than 0 s)"},
      {R"({"name": "P", "particles": {"colour": [1, 1, 1]}})",
       R"(object "P": particles.colour: unknown field)"},
      {R"({"name": "L", "text": {"align": "middle"}})",
       R"(object "L": text.align: expected one of left, center, right, found "middle")"},
      {R"({"name": "L", "text": {"material": "gone"}})",
       R"(object "L": text.material: no shared material "gone")"},
      {R"({"name": "L", "text": {"size": -3}})", R"(object "L": text.size: cannot be negative)"},
      {R"({"name": "A", "animator": {"clips": [{"name": "x", "frames": ["white"]}]}})",
       R"(object "A": animator.collection: required)"},
      {R"({"name": "A", "animator": {"collection": "t", "clips": []}})",
       R"(object "A": animator.clips: expected an array of one or more clips)"},
      {R"({"name": "A", "animator": {"collection": "t", "clips": [{"name": "x", "frames": ["white", "nope"]}]}})",
       R"(object "A": animator.clips[0].frames: no sprite "nope" in collection "t")"},
      {R"({"name": "A", "animator": {"collection": "t", "clips": [{"name": "x", "frames": ["white"], "fps": 0}]}})",
       R"(object "A": animator.clips[0].fps: must be more than 0)"},
      {R"({"name": "A", "animator": {"collection": "t", "clips": [{"name": "x", "frames": ["white"]}, {"name": "x", "frames": ["bar"]}]}})",
       R"(object "A": animator.clips[1].name: a second clip named "x")"},
      {R"({"name": "A", "animator": {"collection": "t", "play": "y", "clips": [{"name": "x", "frames": ["white"]}]}})",
       R"(object "A": animator.play: no clip named "y")"},
      {R"({"name": "C", "clip": {"offset": [0, 0]}})", R"(object "C": clip.size: required)"},
      {R"({"name": "C", "clip": {"size": [-1, 1]}})",
       R"(object "C": clip.size: a size cannot be negative)"},
      {R"({"name": "U", "ui": {"anchor": "middle"}})",
       R"(object "U": ui.anchor: expected one of center, top, bottom, left, right, top-left)"},
      {R"({"name": "U", "ui": {"late": 1}})", R"(object "U": ui.late: expected true or false)"},
      {R"({"name": "U", "panel": {"radius": "big"}})",
       R"(object "U": panel.radius: expected a number)"},
      {R"({"name": "B", "button": {"method": 3}})",
       R"(object "B": button.method: expected a string)"},
      {R"({"name": "B", "button": {"method": "Go", "target": "Nobody"}})",
       R"(object "B": button.target: no object named "Nobody" in the scene)"},
      {R"({"name": "A", "animator": {"collection": "t", "target": "Nobody", "clips": [{"name": "x", "frames": ["white"]}]}})",
       R"(object "A": animator.target: no object named "Nobody" in the scene)"},
      // The messages go to steps that the target's behaviours have; no target: the object itself.
      {R"({"name": "R", "behaviours": [{"type": "Recorder"}]},
          {"name": "B", "button": {"method": "Pong", "target": "R"}})",
       R"(object "B": button.method: "Pong" is not a step of any behaviour of "R" (it has Recorder (Ping, Number)))"},
      {R"({"name": "B", "button": {"method": "Ping"}})",
       R"(object "B": button.method: "Ping" is not a step of any behaviour of "B" (it has no behaviours))"},
      {R"({"name": "A", "behaviours": [{"type": "Recorder"}], "animator": {"collection": "t", "onComplete": "Pinged", "clips": [{"name": "x", "frames": ["white"]}]}})",
       R"(object "A": animator.onComplete: "Pinged" is not a step of any behaviour of "A")"},
      {R"({"name": "S", "scroll": {}})", R"(object "S": scroll.speed: required)"},
  };
  for (const Case& c : cases) {
    std::string error = Error(c.objects);
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    EXPECT_EQ(error.rfind((assets / "scenes" / "scratch.json").string() + ": ", 0), 0u) << error;
  }
}

TEST(SpriteCatalog, ReadsTheSvgRootSize) {
  fs::path root = fs::temp_directory_path() / "foodtruck-catalog-size-test";
  fs::remove_all(root);
  fs::create_directories(root / "art" / "c");
  const std::string past(5000, ' ');  // beyond the start that the catalog reads first
  struct Case {
    std::string svgTag;
    std::optional<engine::Vec2> size;  // nullopt: the collection is refused
  } cases[] = {
      {R"(<svg width="120" height="40px">)", engine::Vec2{120, 40}},
      {R"(<svg
           width = '12.5'  height=' 8 px '>)",
       engine::Vec2{12.5f, 8}},
      {R"(<svg width="12" height="8 pt">)", std::nullopt},
      // Other attributes that end in "width" are not the width.
      {R"(<svg stroke-width="3" viewBox="0 0 30 60">)", engine::Vec2{30, 60}},
      {R"(<svg width="100%" height="100%" viewBox="0 0 7 9">)", engine::Vec2{7, 9}},
      {R"(<svg width="-4" height="4" viewBox="0 0 5 5">)", engine::Vec2{5, 5}},
      {R"(<svg width="100%" height="50%">)", std::nullopt},
      {R"(<svg viewBox="0 0 0 10">)", std::nullopt},
      // The viewBox's numbers are read as a stream reads floats: signs, exponents, anything after
      // the fourth; no commas, hex or numbers past a float's range.
      {R"(<svg viewBox=" -5 +2.5e1	1E2 .5e2 ">)", engine::Vec2{100, 50}},
      {R"(<svg viewBox="0 0 4 3)junk">)", engine::Vec2{4, 3}},
      {R"(<svg viewBox="0,0,7,9">)", std::nullopt},
      {R"(<svg viewBox="0 0 0x10 8">)", std::nullopt},
      {R"(<svg viewBox="0 0 1e39 5">)", std::nullopt},
      {R"(<svg viewBox="0 0 5 1e">)", std::nullopt},
      {R"(<svg width="10" height="10")", std::nullopt},
      // A root element after a long start, or running on past it, is found all the same.
      {"<!--" + past + "-->" + R"(<svg width="3" height="4">)", engine::Vec2{3, 4}},
      {std::string(4090, ' ') + R"(<svg width="5" height="6">)", engine::Vec2{5, 6}},
      {R"(<svg width="7")" + past + R"(height="8">)", engine::Vec2{7, 8}},
      {past + "<rect/>", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svgTag.size() > 80 ? "..." + c.svgTag.substr(c.svgTag.size() - 40) : c.svgTag);
    std::ofstream(root / "art" / "c" / "a.svg") << c.svgTag;
    engine::SpriteCatalog catalog(root);
    if (!c.size) {
      EXPECT_THROW(catalog.Collection("c"), engine::LoadError);
      continue;
    }
    const engine::SpriteInfo* a = catalog.Find("c", "a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->sizePx, *c.size);
  }
  fs::remove_all(root);
}

TEST(SpriteCatalog, ReadsSizesAndPivotsAndReportsBrokenManifests) {
  fs::path root = fs::temp_directory_path() / "foodtruck-catalog-test";
  fs::create_directories(root / "art" / "c");
  std::ofstream(root / "art" / "c" / "a.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="40px"></svg>)";
  std::ofstream(root / "art" / "c" / "b.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 60"></svg>)";
  auto manifestError = [&](const std::string& text) -> std::string {
    std::ofstream(root / "art" / "c" / "manifest.json") << text;
    engine::SpriteCatalog catalog(root);
    try {
      catalog.Collection("c");
    } catch (const engine::LoadError& e) {
      return e.what();
    }
    return {};
  };
  std::string manifest = (root / "art" / "c" / "manifest.json").string();
  EXPECT_EQ(manifestError(R"({"pivots": {"a": "bottom-left", "b": [0.25, 1]}})"), "");
  {
    engine::SpriteCatalog catalog(root);
    const engine::SpriteInfo* a = catalog.Find("c", "a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->sizePx, (engine::Vec2{120, 40}));
    EXPECT_EQ(a->pivot, (engine::Vec2{0, 1}));
    EXPECT_EQ(catalog.Find("c", "b")->sizePx, (engine::Vec2{30, 60}));
    EXPECT_EQ(catalog.Find("c", "b")->pivot, (engine::Vec2{0.25f, 1}));
    EXPECT_EQ(catalog.Find("c", "zz"), nullptr);
    EXPECT_THROW(catalog.Collection("missing"), engine::LoadError);
  }
  EXPECT_EQ(manifestError(R"({"pivots": {"a": "middle"}})")
                .rfind(manifest + ": pivots.a: expected center", 0),
            0u);
  EXPECT_EQ(manifestError(R"({"pivots": {"q": "left"}})"),
            manifest + ": pivots.q: no sprite \"q\" in the collection");
  EXPECT_EQ(manifestError(R"({"pivot": {}})"), manifest + ": pivot: unknown field");
  EXPECT_NE(manifestError(R"({"pivots": {"a": "left",}})").find(manifest + ":1:"),
            std::string::npos);
}
