// Buttons that wait out of sight until they slide in, on windows of every shape: while they wait,
// neither the input script nor a press on the window's edge nearest to them reaches them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/camera.hpp"
#include "platform/collider.hpp"
#include "platform/ui/ui_system.hpp"
#include "scene_harness.hpp"

using engine::Vec2;
using testing_support::SceneHarness;

namespace {

struct Window {
  int width, height;
};

// Tablets, 16:10 and 16:9 laptops, phones held sideways, 21:9 and 32:9 monitors, a phone held
// upright, a square window.
constexpr Window kWindows[] = {{1024, 768},  {1280, 800},  {1280, 720}, {2340, 1080},
                               {2560, 1080}, {3840, 1080}, {720, 1280}, {800, 800}};

struct Parked {
  const char* what;
  int scene;
  std::vector<std::pair<std::string, std::string>> set;
  double seconds;      // into the scene, while the button waits
  const char* button;  // a tap button, or a UI button of a screen-space panel
  const char* step;    // what a tap on it would run
};

const std::vector<Parked>& Cases() {
  static const std::vector<Parked> cases = {
      {"pizza next, before anything is baked", 4, {}, 0.7, "NextBtn", "Pizza.NextScene"},
      {"pizza replay, before anything is baked", 4, {}, 0.7, "Replay", "Pizza.ReplayScene"},
      {"kitchen next, before anything is cooked", 3, {}, 1, "NextBtn", "MakingFood.NextScene"},
      {"delivery next, while the car arrives", 2, {}, 1, "NextBtn", "DeliveryFood.NextScene"},
      {"delivery next, while packing",
       2,
       {{"Resumes", "true"}},
       3,
       "NextBtn",
       "DeliveryFood.NextScene"},
      {"open pizza box, before it rises",
       2,
       {{"Resumes", "true"}},
       1,
       "Box",
       "DeliveryFood.BoxClose"},
      {"card, before the car has stopped", 2, {}, 1, "AtmCard", "DeliveryFood.CardSwipe"},
      {"card machine's enter key, during a new order", 2, {}, 1, "Enter", "DeliveryFood.EnterBtn"},
      {"drinks home, mid-order", 5, {}, 8, "HomeBtn", "Drink.Home"},
      {"drinks replay, mid-order", 5, {}, 8, "ReplayBtn", "Drink.Replay"},
      {"quit dialog's yes, closed", 0, {}, 5, "BtnYes", "ExitDialog.BtnYes"},
  };
  return cases;
}

// Where the button takes a press, in window pixels: its collider's centre, or the UI button's.
std::optional<Vec2> PressPoint(SceneHarness& h, const std::string& name) {
  engine::GameObject& o = h.Get(name);
  if (auto* c = o.Get<engine::BoxCollider>())
    return h.world.Visible().WorldToScreen(o.WorldMatrix().Apply(c->offset));
  auto* ui = h.world.System<engine::UiSystem>();
  return ui ? ui->ButtonCentre(h.world, name) : std::nullopt;
}

std::string Tap(Vec2 world) {
  std::ostringstream s;
  s.precision(9);
  s << "tap-at " << world.x << " " << world.y << "\n";
  return s.str();
}

class ParkedButton : public ::testing::TestWithParam<Window> {};

TEST_P(ParkedButton, WaitsOutOfReach) {
  const Window win = GetParam();
  for (const Parked& c : Cases()) {
    SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(win.width) + "x" +
                 std::to_string(win.height));
    SceneHarness h(c.set);
    h.store.SetInt("PolicyOff", 100);  // the menu usable, no policy panel over it
    h.store.SetInt("ConsentSet", 1);
    h.world.viewport = {win.width, win.height};
    h.LoadOnly(c.scene);
    h.Seconds(c.seconds);

    std::optional<Vec2> at = PressPoint(h, c.button);
    ASSERT_TRUE(at) << c.button << " takes no press";
    const engine::VisibleArea area = h.world.Visible();
    EXPECT_FALSE(area.Contains(*at)) << c.button << " is in view";

    // The script runner refuses it, as a player could not reach it.
    const std::string refused = h.Play(std::string("tap ") + c.button + "\n");
    EXPECT_NE(refused.find("outside the visible area"), std::string::npos) << refused;
    // A press on the picture's edge nearest to it reaches nothing that leads on.
    const engine::ScreenRect& p = area.picture;
    Vec2 edge{std::clamp(at->x, p.x0 + 1, p.x1 - 1), std::clamp(at->y, p.y0 + 1, p.y1 - 1)};
    EXPECT_EQ(h.Play(Tap(area.ScreenToWorld(edge)) + "wait 0.2\n"), "");
    EXPECT_FALSE(h.Traced("step " + std::string(c.step)));
    EXPECT_EQ(h.loads, std::vector<int>{c.scene});
    EXPECT_FALSE(h.world.quitRequested());
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ParkedButton, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& i) {
                           return std::to_string(i.param.width) + "x" +
                                  std::to_string(i.param.height);
                         });

}  // namespace
