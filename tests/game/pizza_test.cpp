// The oven scene through its real scene file: which taps count when, the pan's drag and the
// oven's area, the bake watch's bands, and the cooked and the burnt endings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/wiring.hpp"
#include "interaction/tap_button.hpp"
#include "pizza/drag_oven.hpp"
#include "pizza/pizza.hpp"
#include "platform/audio_source.hpp"
#include "platform/camera.hpp"
#include "platform/collider.hpp"
#include "platform/errors.hpp"
#include "platform/json_file.hpp"
#include "platform/particles.hpp"
#include "platform/sprite.hpp"
#include "scene_expect.hpp"
#include "scene_harness.hpp"

using engine::Vec2;
using engine::Vec3;
using testing_support::SceneHarness;

namespace {

const std::string kToPan = "wait-step OvenBtnAl 5\ntap OvenDoor\nwait-draggable Pan 5\n";
const std::string kToSwitch = kToPan + "drag Pan 1.3 0.4\nwait-enabled OnBtn 5\n";
const std::string kSwitchOn = "tap OnBtn\nwait-step SmilyM 5\n";

constexpr Vec3 kPanHome{-2.8f, -0.2655173f, 0};
constexpr Vec3 kPanOut{1.525373f, 0.3883283f, 0};
constexpr Vec2 kNextIn{1.359338f, -2.102321f}, kReplayIn{1.178129f, -2.047292f};
constexpr float kButtonsParkedY = -4.5f;
constexpr Vec2 kBarIn{-2.62238f, 1.318515f}, kBarOut{-8.8f, 1.318515f};

// Scene 4 with a builder that notes every load and builds only the oven scene, so that the
// endings' loads are seen whatever the other scenes hold.
class PizzaScene : public ::testing::Test {
 protected:
  PizzaScene() { h.LoadOnly(4); }

  engine::GameObject& Get(const std::string& name) const { return h.Get(name); }
  template <class T>
  T& Part(const std::string& name) const {
    return h.Part<T>(name);
  }
  const std::string& Sprite(const std::string& name) const {
    return Part<engine::SpriteRenderer>(name).sprite;
  }
  int Order(const std::string& name) const {
    return Part<engine::SpriteRenderer>(name).sortingOrder;
  }
  // The pan's own sprite and its two children's, in child order.
  std::vector<int> PanOrders() const {
    engine::GameObject& pan = Get("Pan");
    return {Order("Pan"), pan.Child(0)->Get<engine::SpriteRenderer>()->sortingOrder,
            pan.Child(1)->Get<engine::SpriteRenderer>()->sortingOrder};
  }
  game::TapButton& Button(const std::string& name) const { return Part<game::TapButton>(name); }
  game::Pizza& pizza() const { return Part<game::Pizza>("Pizza"); }
  engine::AudioSource& hum() const { return Part<engine::AudioSource>("OvenSoundLoop"); }
  Vec3 Local(const std::string& name) const { return Get(name).localPosition; }
  float SmileyX() const { return Local("Smily").x; }
  float ArrowAlpha() const { return Part<engine::SpriteRenderer>("Arrow").color.a; }
  bool HasDragOven() const { return Get("Pan").Get<game::DragOven>() != nullptr; }
  long Count(const std::string& line) const {
    return std::count(h.trace().begin(), h.trace().end(), line);
  }
  // Runs frames until the smiley's local x passes `x`.
  void UntilSmileyPasses(float x) {
    for (int i = 0; SmileyX() <= x; ++i) {
      ASSERT_LT(i, 900) << "the smiley never passed " << x;
      h.Frames(1);
    }
  }

  SceneHarness h;
};

constexpr auto ExpectArrowAt = testing_support::ExpectArrowBobbingAt;

using testing_support::ExpectAt;

TEST_F(PizzaScene, TapsBeforeTheirStepEnablesThemDoNothing) {
  // The door while the pan arrives, the switch while the pan arrives, while the door is ready,
  // and while the door opens; the door again once it is opening.
  ASSERT_EQ(h.Play("tap OvenDoor\ntap OnBtn\nwait-step OvenBtnAl 5\ntap OnBtn\ntap OvenDoor\n"
                   "tap OnBtn\ntap OvenDoor\nwait-step PanD 5\ntap OnBtn"),
            "");
  EXPECT_EQ(Count("step Pizza.OvenOpen"), 1);
  EXPECT_EQ(Count("tap OvenDoor OvenOpen"), 1);
  EXPECT_EQ(Count("tap OnBtn OnBtn"), 0);
  EXPECT_FALSE(h.Traced("step Pizza.OnBtn"));
  EXPECT_FALSE(hum().isPlaying());
  EXPECT_EQ(Sprite("OnBtn"), "off");
  ExpectAt(Local("Bar"), kBarOut);
  EXPECT_TRUE(h.world.screen.landscapeLeft);
}

TEST_F(PizzaScene, APanLetGoOutsideTheOvenGoesBackToTheCounter) {
  ASSERT_EQ(h.Play(kToPan), "");
  const Vec3 home = Local("Pan");
  ExpectAt(home, kPanHome.xy());
  // The children's orders on release are fixed, whatever they were before.
  for (int i = 0; i < 2; ++i) Get("Pan").Child(i)->Get<engine::SpriteRenderer>()->sortingOrder = 3;

  ASSERT_EQ(h.Play("press-on Pan\nmove -1 1.5"), "");
  EXPECT_EQ(PanOrders(), (std::vector<int>{50, 51, 52}));
  ExpectArrowAt(Get("Arrow"), {1.466352f, 0.911913f});
  EXPECT_EQ(ArrowAlpha(), 1);

  ASSERT_EQ(h.Play("release"), "");
  EXPECT_EQ(Local("Pan"), home);
  EXPECT_EQ(PanOrders(), (std::vector<int>{10, 11, 12}));
  ExpectArrowAt(Get("Arrow"), {-2.810701f, 0.8556364f});
  EXPECT_EQ(ArrowAlpha(), 1);
  EXPECT_TRUE(HasDragOven());
  EXPECT_FALSE(h.Traced("step Pizza.OvenClose"));

  // And it may be tried again.
  ASSERT_EQ(h.Play("drag Pan 1.3 0.4\nwait-step OvenClose 1"), "");
  EXPECT_EQ(PanOrders(), (std::vector<int>{4, 5, 6}));
}

TEST_F(PizzaScene, ThePanIsTakenTheMomentItIsInsideWithoutARelease) {
  ASSERT_EQ(h.Play(kToPan + "press-on Pan\nmove 0.5 0.3"), "");
  ASSERT_TRUE(h.world.input.held());
  EXPECT_TRUE(h.Traced("drop Pan"));
  EXPECT_TRUE(h.Traced("step Pizza.OvenClose"));
  EXPECT_EQ(PanOrders(), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(ArrowAlpha(), 0);
  EXPECT_FALSE(HasDragOven());
  EXPECT_EQ(Get("Pan").Get<engine::BoxCollider>(), nullptr);

  // Neither the pointer nor the release reach the pan any more: it goes on into the oven, and
  // the arrow is not pointed back at the counter.
  ASSERT_EQ(h.Play("move -2 0\nrelease\nwait 1"), "");
  ExpectAt(Local("Pan"), {1.300511f, -0.5261121f});
  EXPECT_NEAR(Get("Pan").localScale.x, 0.6009322f, 1e-4);
  EXPECT_NEAR(Get("Pan").localScale.y, 0.3845966f, 1e-4);
  EXPECT_EQ(ArrowAlpha(), 0);

  ASSERT_EQ(h.Play("wait-step OnAL 2"), "");
  ExpectAt(Local("OvenDoor"), {0, 0.24f});
  EXPECT_TRUE(Button("OnBtn").enabled());
  ExpectArrowAt(Get("Arrow"), {3.068498f, -0.4372625f});
}

TEST_F(PizzaScene, OnlyADifferentlyNamedItemFollowsTheOvenDrag) {
  ASSERT_EQ(h.Play("wait-step OvenBtnAl 5"), "");
  engine::GameObject& other = Get("Replay");
  Button("Replay").SetEnabled(false);
  other.localPosition = {-1, -2, 0};
  other.Add<game::DragOven>();
  ASSERT_EQ(h.Play("press-on Replay\nmove 1 0.5\nrelease"), "");
  // Carried into the oven's area and let go there: not taken, not sent home, no arrow.
  EXPECT_NEAR(other.localPosition.x, 1, 0.01);
  EXPECT_NEAR(other.localPosition.y, 0.5f, 0.05);
  EXPECT_NE(other.Get<game::DragOven>(), nullptr);
  EXPECT_EQ(Order("Replay"), 30);
  EXPECT_FALSE(h.Traced("drop Replay"));
  EXPECT_FALSE(h.Traced("step Pizza.OvenClose"));
  ExpectArrowAt(Get("Arrow"), {1.550767f, 1.080744f});
}

TEST_F(PizzaScene, SwitchedOffWhileTheSmileyLaughsTheCookedPizzaComesOut) {
  ASSERT_EQ(h.Play(kToSwitch + kSwitchOn), "");
  EXPECT_TRUE(hum().isPlaying());
  EXPECT_TRUE(hum().loop);
  EXPECT_EQ(hum().clip, "oven-hum");
  EXPECT_EQ(Sprite("OnBtn"), "on");
  ExpectAt(Local("Bar"), kBarIn);

  ASSERT_EQ(h.Play("wait-enabled OnBtn 10\nwait 1"), "");
  EXPECT_EQ(Sprite("Smily"), "happy");
  EXPECT_EQ(Sprite("Pizzas"), "Pizza-cooked");
  EXPECT_EQ(Button("OnBtn").TouchDown, "OffBtn");
  EXPECT_TRUE(Button("OnBtn").TouchUp.empty());

  ASSERT_EQ(h.Play("tap OnBtn\nwait-step NextBtn 5"), "");
  EXPECT_FALSE(hum().isPlaying());
  EXPECT_EQ(Sprite("OnBtn"), "off");
  EXPECT_FALSE(Button("OnBtn").enabled());
  int praising = 0;
  for (int k = 1; k <= 13; ++k)
    praising += Part<engine::ParticleEmitter>("TaskP" + std::to_string(k)).isPlaying();
  EXPECT_GE(praising, 1);

  ASSERT_EQ(h.Play("wait 1.5"), "");
  ExpectAt(Local("NextBtn"), kNextIn);
  EXPECT_EQ(Local("Replay").y, kButtonsParkedY);
  ExpectAt(Local("Bar"), kBarOut);
  ExpectAt(Local("Pan"), kPanOut.xy());
  EXPECT_EQ(Get("Pan").localScale, (Vec3{1, 1, 1}));
  EXPECT_EQ(Sprite("Pizzas"), "Pizza-cooked");
  EXPECT_FALSE(h.Traced("step Pizza.PizzaOutM"));

  ASSERT_EQ(h.Play("tap NextBtn\nwait-step NextScene 5"), "");
  EXPECT_EQ(h.loads, (std::vector<int>{4, 2}));
}

TEST_F(PizzaScene, ASwitchOffJustPastTheCookedBandStillTakesOutACookedPizza) {
  ASSERT_EQ(h.Play(kToSwitch + kSwitchOn), "");
  UntilSmileyPasses(game::Pizza::kCookedBelow);
  float pressedAt = SmileyX();
  ASSERT_LT(pressedAt, game::Pizza::kBurntAbove);
  // The gap changes nothing: the switch still switches off, the pizza still looks cooked.
  EXPECT_EQ(Sprite("Smily"), "happy");
  EXPECT_EQ(Sprite("Pizzas"), "Pizza-cooked");
  EXPECT_TRUE(Button("OnBtn").enabled());
  EXPECT_EQ(Button("OnBtn").TouchDown, "OffBtn");

  ASSERT_EQ(h.Play("tap OnBtn\nwait-step NextBtn 5\nwait 1.5"), "");
  float stoppedAt = SmileyX();
  EXPECT_GT(stoppedAt, game::Pizza::kCookedBelow);
  EXPECT_LT(stoppedAt, game::Pizza::kBurntAbove);
  ExpectAt(Local("NextBtn"), kNextIn);
  EXPECT_EQ(Sprite("Pizzas"), "Pizza-cooked");

  // Switched off, the smiley stays where it stopped and never turns angry.
  ASSERT_EQ(h.Play("wait 12"), "");
  EXPECT_EQ(SmileyX(), stoppedAt);
  EXPECT_EQ(Sprite("Smily"), "happy");
  EXPECT_FALSE(pizza().Stoop);
  EXPECT_EQ(Local("Replay").y, kButtonsParkedY);
  EXPECT_FALSE(h.Traced("step Pizza.PizzaOutM"));
}

TEST_F(PizzaScene, LeftOnTooLongThePizzaBurnsAndOnlyReplayIsOffered) {
  ASSERT_EQ(h.Play(kToSwitch + kSwitchOn), "");
  // Frame by frame: each band sets its state, the gaps keep the previous one, and the burn
  // takes the switch away in the very frame the smiley passes 0.63. The cooked band places the
  // arrow anew every frame; past it the arrow is left to bob.
  std::string previous = Sprite("Smily");
  int inGaps = 0, arrowBobbing = 0;
  const float arrowY = -0.4372625f;
  for (int i = 0; pizza().Stoop; ++i) {
    ASSERT_LT(i, 900);
    float x = SmileyX();  // what this frame's watch sees, before the tween moves the smiley on
    h.Frames(1);
    const std::string& now = Sprite("Smily");
    if (x < game::Pizza::kRelaxedBelow) {
      EXPECT_EQ(now, "relax") << x;
    } else if (x <= game::Pizza::kCookedAbove ||
               (x >= game::Pizza::kCookedBelow && x <= game::Pizza::kBurntAbove)) {
      EXPECT_EQ(now, previous) << x;
      ++inGaps;
      if (x >= game::Pizza::kCookedBelow && Get("Arrow").Position().y < arrowY - 1e-3f)
        ++arrowBobbing;
    } else if (x < game::Pizza::kCookedBelow) {
      EXPECT_EQ(now, "happy") << x;
      EXPECT_EQ(Sprite("Pizzas"), "Pizza-cooked") << x;
      EXPECT_TRUE(Button("OnBtn").enabled()) << x;
      EXPECT_NEAR(Get("Arrow").Position().y, arrowY, 1e-4) << x;
    } else {
      EXPECT_EQ(now, "angry") << x;
      EXPECT_FALSE(Button("OnBtn").enabled());
      EXPECT_EQ(Sprite("Pizzas"), "Pizza-dark-pan");
      EXPECT_FALSE(hum().isPlaying());
      EXPECT_EQ(ArrowAlpha(), 0);
    }
    previous = now;
  }
  EXPECT_GT(inGaps, 4);
  EXPECT_GT(arrowBobbing, 0);
  EXPECT_GT(SmileyX(), game::Pizza::kBurntAbove);

  ASSERT_EQ(h.Play("wait-step ReplayBtnM 5\nwait 1.5\ntap OnBtn"), "");
  ExpectAt(Local("Replay"), kReplayIn);
  EXPECT_EQ(Local("NextBtn").y, kButtonsParkedY);
  ExpectAt(Local("Bar"), kBarIn);
  ExpectAt(Local("Pan"), kPanOut.xy());
  EXPECT_EQ(Get("Pan").localScale, (Vec3{1, 1, 1}));
  EXPECT_FALSE(h.Traced("step Pizza.OffBtn"));
  EXPECT_FALSE(h.Traced("step Pizza.NextBtn"));

  ASSERT_EQ(h.Play("tap Replay\nwait-step ReplayScene 5\nwait-step OvenBtnAl 5"), "");
  EXPECT_EQ(h.loads, (std::vector<int>{4, 4}));
  ExpectAt(Local("Pan"), kPanHome.xy());
  EXPECT_EQ(Sprite("Pizzas"), "Pizza-raw");
  EXPECT_EQ(Sprite("Smily"), "relax");
  ExpectAt(Local("Bar"), kBarOut);
}

TEST_F(PizzaScene, ASwitchPressedJustBeforeTheBurnCannotOfferTheNextButtonToo) {
  // The press is taken while the switch still switches off, but its message arrives after the
  // scale pulse, when the pizza has already burnt.
  ASSERT_EQ(h.Play(kToSwitch + kSwitchOn), "");
  UntilSmileyPasses(0.62f);
  ASSERT_LE(SmileyX(), game::Pizza::kBurntAbove);
  ASSERT_EQ(Button("OnBtn").TouchDown, "OffBtn");

  ASSERT_EQ(h.Play("tap OnBtn\nwait-step ReplayBtnM 5\nwait 1.5"), "");
  EXPECT_TRUE(h.Traced("step Pizza.OffBtn"));
  EXPECT_EQ(Sprite("Pizzas"), "Pizza-dark-pan");
  ExpectAt(Local("Replay"), kReplayIn);
  EXPECT_EQ(Local("NextBtn").y, kButtonsParkedY);
  EXPECT_FALSE(h.Traced("step Pizza.PanSet"));
  ExpectAt(Local("Bar"), kBarIn);
}

// Pointer positions that land the pan exactly on a bound need exact arithmetic: with the view
// 675 px high the camera shows 125 px per unit, so quarter pixels are exact world points.
struct AreaCase {
  const char* name;
  Vec2 at;
  bool taken;
};

void PrintTo(const AreaCase& c, std::ostream* os) {
  *os << c.name;
}

class OvenArea : public PizzaScene, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(OvenArea, OnlyPointsStrictlyInsideTakeThePan) {
  h.world.viewport = {1280, 675};
  ASSERT_EQ(h.world.MainCamera()->PixelsPerUnit(h.world.viewport), 125.0f);
  auto screen = [](Vec2 w) { return Vec2{640 + w.x * 125, 337.5f - w.y * 125}; };
  ASSERT_EQ(h.Play(kToPan), "");
  // Grabbed exactly at its centre, the pan goes exactly where the pointer goes.
  Get("Pan").localPosition = {-2.8f, -0.3f, 0};
  h.world.input.Queue({engine::PointerEvent::Press, screen({-2.8f, -0.3f})});
  h.Frames(1);
  h.world.input.Queue({engine::PointerEvent::Move, screen(GetParam().at)});
  h.Frames(1);
  EXPECT_EQ(h.Traced("drop Pan"), GetParam().taken);
  if (!GetParam().taken) {
    EXPECT_EQ(Local("Pan").xy(), GetParam().at);
  }
}

INSTANTIATE_TEST_SUITE_P(Bounds, OvenArea,
                         ::testing::Values(AreaCase{"OnLeftEdge", {-0.16f, 0.5f}, false},
                                           AreaCase{"OnRightEdge", {2.97f, 0.5f}, false},
                                           AreaCase{"OnBottomEdge", {1, -0.7f}, false},
                                           AreaCase{"OnTopEdge", {1, 1.97f}, false},
                                           AreaCase{"InsideLeftEdge", {-0.152f, 0.5f}, true},
                                           AreaCase{"InsideRightEdge", {2.968f, 0.5f}, true},
                                           AreaCase{"InsideBottomEdge", {1, -0.696f}, true},
                                           AreaCase{"InsideTopEdge", {1, 1.968f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class MissingObject : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingObject, FailsTheLoadNamingIt) {
  std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                               ("pizza-without-" + std::string(GetParam()) + ".json");
  std::ofstream(file) << testing_support::SceneWithout("04-pizza.json", GetParam()).dump(1);
  engine::Registry registry;
  game::RegisterAll(registry);
  engine::SceneLoader loader(registry, FOODTRUCK_SOURCE_ASSETS);
  engine::World world;
  try {
    loader.BuildFile(world, file);
    ADD_FAILURE() << "the scene loaded without \"" << GetParam() << "\"";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("\"" + std::string(GetParam()) + "\""), std::string::npos)
        << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(OvenScene, MissingObject,
                         ::testing::Values("Pan", "OvenDoor", "OnBtn", "OvenSoundLoop", "Bar",
                                           "Smily", "Pizzas", "Replay", "NextBtn", "Arrow",
                                           "TaskP13", "Front7", "Task1"));

}  // namespace
