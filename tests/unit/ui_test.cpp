// Screen-space UI: buttons take presses before the world, click on a release over them, block
// when asked to, and report their screen centres for input scripts.
#include <gtest/gtest.h>

#include "platform/collider.hpp"
#include "platform/log.hpp"
#include "platform/render/clip_rect.hpp"
#include "platform/render/presentation.hpp"
#include "platform/sprite.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_element.hpp"
#include "platform/ui/ui_system.hpp"
#include "render_test_support.hpp"
#include "test_behaviours.hpp"

using engine::GameObject;
using engine::PointerEvent;
using engine::Vec2;
using testing_support::Recorder;

namespace {

// Drives screen-space buttons through a real world at 960 x 540, where one world unit covers 100
// pixels. The fixture places one button near the top right corner and, behind it, a collider
// larger than the window, so a press the UI does not take shows up in the journal as
// "Back.PointerDown". Tests queue pointer events and run frames, then read three results: the
// click counter, the static Recorder journal and the trace. The journal outlives a single test, so
// the fixture empties it before building the world and again afterwards, which drops the entries
// made while Recorders were being added.
class UiTest : public ::testing::Test {
 protected:
  UiTest() : assets(testing_support::ScratchArt()) {
    Recorder::Journal().clear();
    engine::InstallPresentation(world, assets);
    world.viewport = {960, 540};
    world.Create("Main Camera")->Add<engine::Camera>();
    // A world collider right under the button: it must not see presses the button takes.
    back = world.Create("Back");
    back->Add<engine::BoxCollider>()->size = {20, 20};
    back->Add<Recorder>();
    button = AddButton("Button", engine::Anchor::TopRight, {-1, -0.5f});
    // With no target set, the message goes to the button's own object, so a click is journaled as
    // "Button.Ping".
    button->method = "Ping";
    button->AddClickHandler([this] { ++clicks; });
    Recorder::Journal().clear();
  }
  engine::UiButton* AddButton(const std::string& name, engine::Anchor anchor, Vec2 offset) {
    GameObject* o = world.Create(name);
    o->Add<engine::UiElement>()->anchor = anchor;
    o->localPosition = {offset.x, offset.y, 0};
    auto* s = o->Add<engine::SpriteRenderer>();
    s->collection = "t";
    s->sprite = "white";  // 1 x 1
    o->Add<Recorder>();
    return o->Add<engine::UiButton>();
  }
  // Runs a frame after each event, so the press has been handled before the release is queued.
  // With a single frame for both, the release would still be waiting in the queue when the test
  // looks at the results.
  void Tap(Vec2 press, Vec2 release) {
    world.input.Queue({PointerEvent::Press, press});
    world.Frame();
    world.input.Queue({PointerEvent::Release, release});
    world.Frame();
  }
  // Matches a whole entry, object name and method together, so "Ping" alone would never be found.
  bool Saw(const std::string& s) {
    auto& j = Recorder::Journal();
    return std::find(j.begin(), j.end(), s) != j.end();
  }
  // Dereferences the optional without a check, so the button must be showing when this is called.
  // In the fixture's window the result is (860, 50): 100 pixels in from the right edge and 50 down
  // from the top.
  Vec2 centre() { return *world.System<engine::UiSystem>()->ButtonCentre(world, "Button"); }

  std::filesystem::path assets;
  engine::World world;
  GameObject* back;
  engine::UiButton* button;
  int clicks = 0;
};

}  // namespace

TEST_F(UiTest, APressAndAReleaseOnTheButtonClickItAndTheWorldSeesNeither) {
  std::vector<std::string> trace;
  // The listener writes to a local vector by reference, so it has to be removed before the test
  // returns; the trace is global and would go on calling it.
  int listener = engine::GlobalTrace().AddListener([&](std::string_view k, std::string_view t) {
    trace.push_back(std::string(k) + " " + std::string(t));
  });
  // The button is 100 pixels wide and high, so it reaches 50 pixels from its centre and a slide of
  // (20, 10) stays on it.
  Tap(centre(), centre() + Vec2{20, 10});  // a little slide, still on the button
  engine::GlobalTrace().RemoveListener(listener);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Saw("Button.Ping"));
  EXPECT_FALSE(Saw("Back.PointerDown"));
  EXPECT_FALSE(Saw("Back.PointerUp"));
  EXPECT_NE(std::find(trace.begin(), trace.end(), "tap Button Ping"), trace.end());
}

TEST_F(UiTest, AReleaseOffTheButtonDoesNotClick) {
  Tap(centre(), centre() + Vec2{200, 200});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(Saw("Button.Ping"));
  EXPECT_FALSE(Saw("Back.PointerDown"));
}

TEST_F(UiTest, TheMessageGoesToTheNamedTarget) {
  button->target = "Back";
  Tap(centre(), centre());
  EXPECT_TRUE(Saw("Back.Ping"));
  EXPECT_FALSE(Saw("Button.Ping"));
}

TEST_F(UiTest, PressesTheButtonCannotTakeReachTheWorld) {
  // Taken before the cases alter the button, because centre() needs one that is showing.
  Vec2 onButton = centre();
  auto* sprite = button->gameObject().Get<engine::SpriteRenderer>();
  struct Case {
    const char* what;
    std::function<void()> setUp;
    Vec2 press;
  };
  const Case cases[] = {
      {"a press beside the button", [] {}, {100, 400}},
      {"not interactable", [&] { button->interactable = false; }, onButton},
      {"fully transparent", [&] { sprite->color.a = 0; }, onButton},
      {"inactive", [&] { button->gameObject().SetActive(false); }, onButton},
  };
  for (const Case& c : cases) {
    // Cases share one button and one journal. Without this reset a "Back.PointerDown" left by the
    // previous case would satisfy the check, and a hidden button would stay hidden for the next
    // one.
    Recorder::Journal().clear();
    button->interactable = true;
    button->gameObject().SetActive(true);
    sprite->color.a = 1;
    c.setUp();
    Tap(c.press, c.press);
    EXPECT_TRUE(Saw("Back.PointerDown")) << c.what;
    EXPECT_EQ(clicks, 0) << c.what;
  }
}

TEST_F(UiTest, ABlockingRootSwallowsPressesOnTheWholeWindow) {
  GameObject* dialog = world.Create("Dialog");
  auto* e = dialog->Add<engine::UiElement>();
  // No size is set yet, and an unsized blocker covers the window; that is why the tap at (100,
  // 400), far from the button, is swallowed too.
  e->blocksInput = true;
  dialog->Add<engine::Panel>()->sortingOrder = 10;  // in front of the button
  Tap({100, 400}, {100, 400});
  Tap(centre(), centre());
  EXPECT_FALSE(Saw("Back.PointerDown"));
  EXPECT_EQ(clicks, 0);
  // Sized, it blocks only its own area.
  e->size = {1, 1};
  // The journal needs no clearing here: the check above has shown that it holds no
  // "Back.PointerDown", so an entry found now comes from this tap.
  Tap({100, 400}, {100, 400});
  EXPECT_TRUE(Saw("Back.PointerDown"));
}

TEST_F(UiTest, OfOverlappingButtonsTheOneDrawnInFrontTakesThePress) {
  engine::UiButton* front = AddButton("Front", engine::Anchor::TopRight, {-1, -0.5f});
  int frontClicks = 0;
  front->AddClickHandler([&] { ++frontClicks; });
  // Both buttons sit at the same spot, so only the sorting order can decide. Creation order alone
  // would have favoured this one.
  front->gameObject().Get<engine::SpriteRenderer>()->sortingOrder = -1;  // behind, though later
  Tap(centre(), centre());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(frontClicks, 0);
  front->gameObject().Get<engine::SpriteRenderer>()->sortingOrder = 1;
  Tap(centre(), centre());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(frontClicks, 1);
}

// Offsets count upwards in y while screen pixels count downwards. At 1280 x 720 a unit is 720 /
// 5.4 = 133.33 pixels, so one unit below the top centre is (640, 133.33). At 1920 x 540 the
// picture ends at x 312 + 1296 = 1608, and one unit less gives 1508.
TEST_F(UiTest, ButtonsSitAtTheirAnchorOnEveryWindowShape) {
  struct Case {
    int w, h;
    engine::Anchor anchor;
    Vec2 offset, expected;  // design units; screen pixels
  };
  const Case cases[] = {
      {960, 540, engine::Anchor::TopRight, {-1, -0.5f}, {860, 50}},
      {1920, 1080, engine::Anchor::TopRight, {-1, -0.5f}, {1720, 100}},
      {1296, 540, engine::Anchor::TopRight, {-1, -0.5f}, {1196, 50}},  // 2.4:1: in the corner
      // Past the bounds in the picture's corner, beside the bars: 1296 x 540 from x 312, and
      // 960 x 720 from y 180.
      {1920, 540, engine::Anchor::TopRight, {-1, -0.5f}, {1508, 50}},
      {960, 1080, engine::Anchor::BottomLeft, {1, 0.5f}, {100, 850}},
      {960, 540, engine::Anchor::Center, {0.5f, 0.5f}, {530, 220}},
      {1280, 720, engine::Anchor::Top, {0, -1}, {640, 133.33f}},
  };
  for (const Case& c : cases) {
    world.viewport = {c.w, c.h};
    button->gameObject().Get<engine::UiElement>()->anchor = c.anchor;
    button->gameObject().localPosition = {c.offset.x, c.offset.y, 0};
    // No frame runs after the viewport and anchor change, so the centre has to be worked out from
    // the current values at the time of the call.
    auto at = world.System<engine::UiSystem>()->ButtonCentre(world, "Button");
    ASSERT_TRUE(at) << c.w << "x" << c.h;
    EXPECT_NEAR(at->x, c.expected.x, 0.5) << c.w << "x" << c.h;
    EXPECT_NEAR(at->y, c.expected.y, 0.5) << c.w << "x" << c.h;
  }
}

TEST_F(UiTest, AButtonScrolledOutOfItsClipIsNeitherTappableNorListed) {
  GameObject* list = world.Create("List");
  list->Add<engine::UiElement>();
  list->Add<engine::ClipRect>()->size = {2, 1};
  engine::UiButton* row = AddButton("Row", engine::Anchor::Center, {0, 0});
  // Without its own UiElement the row is placed by its parent, so localPosition scrolls it
  // relative to the list.
  row->gameObject().Remove<engine::UiElement>();
  row->gameObject().SetParent(list);
  world.Frame();
  int rowClicks = 0;
  row->AddClickHandler([&] { ++rowClicks; });
  auto* ui = world.System<engine::UiSystem>();
  // Half inside: its centre is the middle of the visible half.
  row->gameObject().localPosition = {0, 0.5f, 0};
  auto half = ui->ButtonCentre(world, "Row");
  ASSERT_TRUE(half);
  // The clip reaches 0.5 units either side of the list's centre and the row now spans 0 to 1. The
  // visible part is 0 to 0.5, whose middle is 0.25 units, or 25 pixels, above y 270.
  EXPECT_NEAR(half->y, 270 - 25, 0.5);
  // The row now spans 0.7 to 1.7, wholly above the clip's edge at 0.5. The tap below aims at its
  // centre, 120 pixels up, and goes through to the world.
  row->gameObject().localPosition = {0, 1.2f, 0};
  EXPECT_FALSE(ui->ButtonCentre(world, "Row"));
  Tap({480, 270 - 120}, {480, 270 - 120});
  EXPECT_EQ(rowClicks, 0);
  EXPECT_TRUE(Saw("Back.PointerDown"));
}

TEST_F(UiTest, UiIsDrawnAboveTheWorldAndAHeldButtonDarker) {
  auto* s = back->Add<engine::SpriteRenderer>();
  s->collection = "t";
  s->sprite = "white";
  s->sortingOrder = 1000;
  s->color = {1, 0, 0, 1};
  // Stretches the 1 x 1 sprite over the whole window, so red would show at the button's centre if
  // a world sorting order of 1000 could outrank the UI.
  back->localScale = {20, 20, 1};
  testing_support::Canvas canvas(960, 540, assets);
  Vec2 at = centre();
  canvas.Draw(world);
  EXPECT_TRUE(testing_support::Near(canvas.At(static_cast<int>(at.x), static_cast<int>(at.y)), 255,
                                    255, 255));
  // No release follows, so the button is still held when the second picture is drawn. Its white
  // then falls from 255 to 204, a factor of 0.8.
  world.input.Queue({PointerEvent::Press, at});
  world.Frame();
  canvas.Draw(world);
  EXPECT_TRUE(testing_support::Near(canvas.At(static_cast<int>(at.x), static_cast<int>(at.y)), 204,
                                    204, 204));
}
