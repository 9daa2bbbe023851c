// The visible area: how much world each window shape shows, where the bars go, that presses on
// the bars reach nothing, and that input scripts may press only what the window shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/collider.hpp"
#include "platform/headless/script_runner.hpp"
#include "platform/world.hpp"
#include "test_behaviours.hpp"

using engine::GameObject;
using engine::ScreenRect;
using engine::Vec2;
using testing_support::Recorder;

namespace {

struct Shape {
  int w, h;
  float zoom;
  ScreenRect picture;    // pixels
  float worldW, worldH;  // world units shown
  bool portrait;
};

void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.w << "x" << s.h << " zoom " << s.zoom;
}

class VisibleShapes : public ::testing::TestWithParam<Shape> {};

}  // namespace

TEST_P(VisibleShapes, ShowTheDesignAreaWholeAndNoMoreThanTheBounds) {
  const Shape& s = GetParam();
  const Vec2 centre{1, -0.5f};
  engine::VisibleArea v = engine::VisibleAreaFor({s.w, s.h}, centre, s.zoom);
  EXPECT_EQ(v.picture, s.picture);
  EXPECT_NEAR(v.WorldSize().x, s.worldW, 2e-3);
  EXPECT_NEAR(v.WorldSize().y, s.worldH, 2e-3);
  EXPECT_EQ(v.Portrait(), s.portrait);
  EXPECT_EQ(v.HasBars(), s.picture != (ScreenRect{0, 0, float(s.w), float(s.h)}));
  // The design area is always inside what is shown, centred on the camera.
  EXPECT_LE(v.worldMin.x, v.designMin.x + 1e-3f);
  EXPECT_LE(v.worldMin.y, v.designMin.y + 1e-3f);
  EXPECT_GE(v.worldMax.x, v.designMax.x - 1e-3f);
  EXPECT_GE(v.worldMax.y, v.designMax.y - 1e-3f);
  EXPECT_NEAR((v.worldMin.x + v.worldMax.x) / 2, centre.x, 2e-3);
  EXPECT_NEAR((v.worldMin.y + v.worldMax.y) / 2, centre.y, 2e-3);
  // The picture's corners are the world rectangle's, and the mapping goes both ways.
  Vec2 topLeft = v.ScreenToWorld({v.picture.x0, v.picture.y0});
  Vec2 bottomRight = v.ScreenToWorld({v.picture.x1, v.picture.y1});
  EXPECT_NEAR(topLeft.x, v.worldMin.x, 1e-4);
  EXPECT_NEAR(topLeft.y, v.worldMax.y, 1e-4);
  EXPECT_NEAR(bottomRight.x, v.worldMax.x, 1e-4);
  EXPECT_NEAR(bottomRight.y, v.worldMin.y, 1e-4);
  for (Vec2 p : {Vec2{2.3f, 0.7f}, v.worldMin, v.worldMax}) {
    Vec2 back = v.ScreenToWorld(v.WorldToScreen(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
  }
  // Just inside the picture's edges is visible; the first pixel of a bar is not.
  EXPECT_TRUE(v.Contains({v.picture.x0, v.picture.y0}));
  EXPECT_TRUE(v.Contains({v.picture.x1 - 0.5f, v.picture.y1 - 0.5f}));
  EXPECT_FALSE(v.Contains({v.picture.x1, v.picture.y0}));
  EXPECT_FALSE(v.Contains({v.picture.x0 - 0.5f, v.picture.y0}));
  EXPECT_FALSE(v.Contains({v.picture.x0, v.picture.y1}));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, VisibleShapes,
    ::testing::Values(
        Shape{1024, 768, 1, {0, 0, 1024, 768}, 9.6f, 7.2f, false},        // 4:3, the taller bound
        Shape{1280, 800, 1, {0, 0, 1280, 800}, 9.6f, 6.0f, false},        // 16:10
        Shape{1280, 720, 1, {0, 0, 1280, 720}, 9.6f, 5.4f, false},        // 16:9, the design shape
        Shape{2340, 1080, 1, {0, 0, 2340, 1080}, 11.7f, 5.4f, false},     // a phone held sideways
        Shape{2560, 1080, 1, {0, 0, 2560, 1080}, 12.8f, 5.4f, false},     // 21:9
        Shape{3840, 1080, 1, {624, 0, 3216, 1080}, 12.96f, 5.4f, false},  // 32:9: pillarbox
        Shape{720, 1280, 1, {0, 370, 720, 910}, 9.6f, 7.2f, true},        // portrait: letterbox
        Shape{800, 800, 1, {0, 100, 800, 700}, 9.6f, 7.2f, false},        // square: letterbox
        Shape{1280, 1024, 1, {0, 32, 1280, 992}, 9.6f, 7.2f, false},      // 5:4
        // Zoomed in, the camera shows less of the same world; the picture keeps its size.
        Shape{3840, 1080, 2, {624, 0, 3216, 1080}, 6.48f, 2.7f, false},
        Shape{1024, 768, 2.5f, {0, 0, 1024, 768}, 3.84f, 2.88f, false}));

TEST(VisibleArea, WorldWithoutACameraShowsTheDesignAreaAtTheOrigin) {
  engine::World world;
  world.viewport = {3840, 1080};
  engine::VisibleArea v = world.Visible();
  EXPECT_NEAR(v.worldMin.x, -6.48f, 1e-3);
  EXPECT_NEAR(v.worldMax.y, 2.7f, 1e-3);
  GameObject* cam = world.Create("Main Camera");
  cam->localPosition = {2, 1, -10};
  cam->Add<engine::Camera>();
  v = world.Visible();
  EXPECT_NEAR(v.worldMin.x, 2 - 6.48f, 1e-3);
  EXPECT_NEAR(v.worldMax.y, 1 + 2.7f, 1e-3);
  EXPECT_EQ(world.ScreenToWorld({1920, 540}), (Vec2{2, 1}));
}

TEST(VisibleArea, BarsTakeTheSceneColourOrADarkerBackground) {
  engine::Camera c;
  c.background = {0.4f, 0.8f, 1, 1};
  engine::Color dark = c.BarColor();
  EXPECT_LT(dark.r, c.background.r);
  EXPECT_LT(dark.b, c.background.b);
  EXPECT_EQ(dark.a, 1);
  c.bars = engine::Color{0.1f, 0.2f, 0.3f, 1};
  EXPECT_EQ(c.BarColor(), (engine::Color{0.1f, 0.2f, 0.3f, 1}));
}

namespace {

// A world at 3840x1080 (bars left and right of x 624..3216) or 720x1280 (above and below
// y 370..910), with a box wider and taller than anything a window shows, so that every press
// would reach it if the bars let it through.
class BarPresses : public ::testing::Test {
 protected:
  void SetUp() override {
    Recorder::Journal().clear();
    GameObject* cam = world.Create("Main Camera");
    cam->Add<engine::Camera>();
    box = world.Create("Box");
    box->Add<engine::BoxCollider>()->size = {40, 40};
    box->Add<Recorder>();
    world.Frame();
    Recorder::Journal().clear();
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(
        std::count(Recorder::Journal().begin(), Recorder::Journal().end(), entry));
  }
  void Queue(engine::PointerEvent::Kind k, Vec2 at) { world.input.Queue({k, at}); }

  engine::World world;
  GameObject* box = nullptr;
};

}  // namespace

TEST_F(BarPresses, APressOnABarReachesNothingNorDoesItsRelease) {
  struct Case {
    engine::Viewport window;
    Vec2 press;
  };
  const Case cases[] = {
      {{3840, 1080}, {300, 540}},   // the left bar
      {{3840, 1080}, {3216, 540}},  // the first pixel of the right bar
      {{720, 1280}, {360, 100}},    // above a portrait picture
      {{720, 1280}, {360, 1200}},   // below it, where the hint is
      {{800, 800}, {400, 99.5f}},   // just above a square window's picture
  };
  for (const Case& c : cases) {
    world.viewport = c.window;
    Recorder::Journal().clear();
    Queue(engine::PointerEvent::Press, c.press);
    world.Frame();
    EXPECT_FALSE(world.input.held()) << c.press.x << ", " << c.press.y;
    // Sliding onto the picture and letting go there does not make it a press either.
    Queue(engine::PointerEvent::Move, world.WorldToScreen({0, 0}));
    world.Frame();
    Queue(engine::PointerEvent::Release, world.WorldToScreen({0, 0}));
    world.Frame();
    EXPECT_EQ(Count("Box.PointerDown") + Count("Box.PointerDrag") + Count("Box.PointerUp"), 0)
        << c.window.width << "x" << c.window.height << " at " << c.press.x << ", " << c.press.y;
  }
}

TEST_F(BarPresses, ADragThatLeavesThePictureStopsAtItsEdge) {
  world.viewport = {3840, 1080};
  engine::VisibleArea v = world.Visible();
  Queue(engine::PointerEvent::Press, {3000, 540});
  world.Frame();
  ASSERT_EQ(Count("Box.PointerDown"), 1);
  Queue(engine::PointerEvent::Move, {3700, 1500});  // over the right bar, below the window
  world.Frame();
  EXPECT_TRUE(v.Contains(world.input.pointer()));
  EXPECT_NEAR(world.PointerWorld().x, v.worldMax.x, 1e-3);
  EXPECT_NEAR(world.PointerWorld().y, v.worldMin.y, 1e-3);
  Queue(engine::PointerEvent::Release, {-50, -50});  // let go beyond the window's far corner
  world.Frame();
  EXPECT_EQ(Count("Box.PointerUp"), 1);
  EXPECT_NEAR(world.PointerWorld().x, v.worldMin.x, 1e-3);
  EXPECT_NEAR(world.PointerWorld().y, v.worldMax.y, 1e-3);
}

namespace {

// Runs a one-line script against a world with a camera and a box at `at`, at a window size.
std::string RunAt(engine::Viewport window, Vec2 at, const std::string& line) {
  engine::World world;
  world.viewport = window;
  world.Create("Main Camera")->Add<engine::Camera>();
  GameObject* o = world.Create("NextBtn");
  o->localPosition = {at.x, at.y, 0};
  o->Add<engine::BoxCollider>()->size = {1, 0.5f};
  engine::ScriptRunner runner(engine::InputScript::Parse("\n" + line, "whole.txt"), world, {});
  while (runner.Step()) world.Frame();
  EXPECT_EQ(runner.exitCode(), runner.message().empty() ? 0 : 2) << line;
  return runner.message();
}

}  // namespace

TEST(ScriptVisibleArea, PressesOutsideTheVisibleAreaFailNamingTheLine) {
  struct Case {
    engine::Viewport window;
    Vec2 object;
    std::string line, message;  // empty: the command runs
  };
  const Case cases[] = {
      {{1024, 768},
       {0, -3.6f},
       "tap NextBtn",
       "whole.txt:2: tap NextBtn: (0.00, -3.60) is outside the visible area at 1024x768"},
      {{1280, 720},
       {0, -3.0f},
       "press-on NextBtn",
       "whole.txt:2: press-on NextBtn: (0.00, -3.00) is outside the visible area at 1280x720"},
      {{1024, 768}, {0, -3.0f}, "press-on NextBtn", ""},  // the taller window shows it
      {{3840, 1080},
       {7.0f, 0},
       "tap NextBtn",
       "whole.txt:2: tap NextBtn: (7.00, 0.00) is outside the visible area at 3840x1080"},
      {{2560, 1080}, {6.3f, 0}, "tap NextBtn", ""},
      {{1280, 720},
       {0, 0},
       "tap-at 4.9 0",
       "whole.txt:2: tap-at 4.9 0: (4.90, 0.00) is outside the visible area at 1280x720"},
      {{720, 1280},
       {0, 0},
       "press 0 3.7",
       "whole.txt:2: press 0 3.7: (0.00, 3.70) is outside the visible area at 720x1280"},
      {{720, 1280}, {0, 0}, "press 0 3.5", ""},
      // A drag from a hidden item, and one to a place the window does not show.
      {{1280, 720},
       {5.5f, 0},
       "drag NextBtn 0 0",
       "whole.txt:2: drag NextBtn 0 0: (5.50, 0.00) is outside the visible area at 1280x720"},
      {{1280, 720},
       {0, 0},
       "drag NextBtn 0 -3",
       "whole.txt:2: drag NextBtn 0 -3: (0.00, -3.00) is outside the visible area at 1280x720"},
      {{1280, 720}, {0, 0}, "drag NextBtn 4 -2", ""},
      // Moving the pointer is no press: it is clamped to the picture while held.
      {{1280, 720}, {0, 0}, "move 9 9", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunAt(c.window, c.object, c.line), c.message)
        << c.line << " at " << c.window.width << "x" << c.window.height;
  }
}
