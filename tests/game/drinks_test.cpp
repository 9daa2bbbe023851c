// The drinks stand through its real scene file: the car waits for the loading overlay, the cups
// go under the dispensers in turn, the buttons wait for the third cup and pour once each, the
// three cups fill together to exactly 112, the lids follow the full cups, the cups go into the
// bag strictly in order (taking the pointer again although their first collider is gone), the
// checkout's drinks differences, the two ways out, and the objects the scene must have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/wiring.hpp"
#include "core/game_manager.hpp"
#include "drinks/drag_drink.hpp"
#include "interaction/button_effect.hpp"
#include "interaction/tap_button.hpp"
#include "platform/audio_source.hpp"
#include "platform/collider.hpp"
#include "platform/errors.hpp"
#include "platform/json_file.hpp"
#include "platform/sprite.hpp"
#include "platform/tween/tween_system.hpp"
#include "scene_expect.hpp"
#include "scene_harness.hpp"

using engine::Vec2;
using engine::Vec3;
using game::GameManager;
using testing_support::SceneHarness;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The scene's build index, as it also appears in the list of loads; its file is 05-drinks.json.
constexpr int kDrinksScene = 5;
// Where the car halts in front of the stand. It drives off along the same height, so the last test
// uses the y again.
constexpr Vec2 kCarStop{0.9408963f, -0.514661f};
// The width of a drink's sprite, which stays the same while the height grows from 0 to 112.
constexpr float kLevelWidth = 88.73377f;

// The play, in pieces that end where the next piece's item is ready.
const std::string kToCup1 = "wait-draggable Glass1 12\n";
// Each piece relies on the ones before it having been played, and its last line waits until the
// next item can be used. A test joins as many pieces as it needs.
const std::string kCup1 = "drag Glass1 -3.72 -0.85\nwait-draggable Glass2 2\n";
const std::string kCup2 = "drag Glass2 -1.27 -0.9\nwait-draggable Glass3 2\n";
const std::string kCup3 = "drag Glass3 1.27 -0.9\nwait-enabled Btn1 2\n";
const std::string kToButtons = kToCup1 + kCup1 + kCup2 + kCup3;
// The three taps follow one another without waiting, so the pours overlap. The first lid is
// offered once all three cups are full.
const std::string kPour = "tap Btn1\ntap Btn2\ntap Btn3\nwait-draggable Lid1 6\n";
// Ends with the first cup draggable again, which takes more than the lids: the cups must line up
// and the bag must arrive.
const std::string kLids =
    "drag Lid1 -3.72 -0.18\nwait-draggable Lid2 2\ndrag Lid2 -1.28 -0.18\n"
    "wait-draggable Lid3 2\ndrag Lid3 1.26 -0.18\nwait-draggable Glass1 5\n";
const std::string kToBagging = kToButtons + kPour + kLids;
// The three cups go to the same point over the bag. The waits between them matter, because a cup
// whose turn has not come does not move.
const std::string kBagging =
    "drag Glass1 -2.7 1.0\nwait-draggable Glass2 2\ndrag Glass2 -2.7 1.0\n"
    "wait-draggable Glass3 2\ndrag Glass3 -2.7 1.0\n";
const std::string kBagHandedOver =
    "wait-enabled Door2 3\ntap Door2\nwait-draggable Bag 3\ndrag Bag 2.0 0.2\n"
    "wait-draggable AtmCard 3\n";
// The card is carried twice: first to the machine, where it is tapped, and after the receipt back
// to the customer. The closing wait gives the car and the two buttons time to reach the places
// that the last test checks.
const std::string kPaid =
    "drag AtmCard -0.5 0.3\nwait-enabled AtmCard 2\ntap AtmCard\nwait-enabled Enter 4\n"
    "tap Enter\nwait-draggable List 3\ndrag List 2.0 0.2\nwait-draggable AtmCard 3\n"
    "drag AtmCard 2.0 0.2\nwait-step BtnsMF 8\nwait 1.7\n";

// Scene 5 with a builder that notes every load and builds only the drinks scene, so that the
// loads of the menu and of the level selection are seen whatever those scenes hold.
class Drinks {
 public:
  // The harness takes the field values before the scene is loaded, so a test can choose the game
  // state that the scene finds on arrival.
  explicit Drinks(Fields set = {}) : h(std::move(set)) { h.LoadOnly(kDrinksScene); }

  engine::GameObject& Get(const std::string& name) const { return h.Get(name); }
  template <class T>
  T& Part(const std::string& name) const {
    return h.Part<T>(name);
  }
  engine::SpriteRenderer& Sprite(const std::string& name) const {
    return Part<engine::SpriteRenderer>(name);
  }
  int Order(const std::string& name) const { return Sprite(name).sortingOrder; }
  // The child must exist and have a sprite, as neither is checked here. Child 0 of a cup is its
  // drink; child 1 is its lid, once the lids are on.
  int ChildOrder(const std::string& name, int child) const {
    return Get(name).Child(child)->Get<engine::SpriteRenderer>()->sortingOrder;
  }
  float Alpha(const std::string& name) const { return Sprite(name).color.a; }
  // Independent of Alpha: the scene fades some objects by the sprite colour and others by the
  // material, so a test must ask for the one that is meant.
  float MaterialAlpha(const std::string& name) const { return Sprite(name).material->color.a; }
  // The x is the fixed width and the y is how far the cup has been filled.
  Vec2 Level(int cup) const { return Sprite("Drink" + std::to_string(cup)).size; }
  bool ButtonOn(const std::string& name) const { return Part<game::TapButton>(name).enabled(); }
  // Reads whether the item is on offer: the component is added when its turn comes and is gone
  // after the drop. It does not tell whether the pointer holds it.
  bool Draggable(const std::string& name) const {
    return Get(name).Get<game::DragDrink>() != nullptr;
  }
  bool Wobbles(const std::string& name) const {
    return Get(name).Get<game::ButtonEffect>() != nullptr;
  }
  // Box colliders that still take the pointer (not removed).
  int Colliders(const std::string& name) const {
    // The cast gives null for other components, which counts as 0. A collider marked as removed
    // may still be in the list, so the mark is tested too.
    int n = 0;
    for (auto& c : Get(name).components())
      n += dynamic_cast<engine::BoxCollider*>(c.get()) && !c->removed();
    return n;
  }
  Vec3 Local(const std::string& name) const { return Get(name).localPosition; }
  // The number of running tweens on the object, 0 once it has come to rest.
  int Tweening(const std::string& name) {
    return engine::tween::TweenSystem::Of(h.world).Count(Get(name));
  }
  // Compares whole trace lines, so the caller must pass the full text, such as "step
  // Drink.DoorAl".
  long Count(const std::string& line) const {
    return std::count(h.trace().begin(), h.trace().end(), line);
  }
  // Plays of the praise's sounds so far: one "Front" and one "Task" per praise.
  unsigned PraiseSounds() const {
    // One praise adds 2. The total covers the whole visit, so tests note it before an action and
    // compare the difference.
    unsigned n = 0;
    for (int i = 1; i <= 7; ++i)
      n += Part<engine::AudioSource>("Front" + std::to_string(i)).playSerial();
    for (int i = 1; i <= 5; ++i)
      n += Part<engine::AudioSource>("Task" + std::to_string(i)).playSerial();
    return n;
  }
  // Hands the step to the "Drink" object directly, past the buttons and their enabled state.
  // Several steps can thus arrive in the same frame, which taps cannot do.
  void Send(const std::string& step) { h.world.SendMessage(&Get("Drink"), step); }

  SceneHarness h;
};

using testing_support::ExpectAt;

void ExpectArrowAt(const Drinks& d, Vec2 placed) {
  // The arrow moves around the spot where it was placed, so its position cannot be compared
  // exactly.
  testing_support::ExpectArrowBobbingAt(d.Get("Arrow"), placed);
  EXPECT_EQ(d.Alpha("Arrow"), 1);
}

// ---- arrival ----

TEST(DrinksArrival, TheCarDrivesInOnlyOnceTheOverlayHasEnded) {
  Drinks d;
  const float start = d.Local("Car").x;
  int frames = 0;
  // A frame runs before each look at the overlay, and the loop ends in the first frame that finds
  // it inactive.
  for (d.h.Frames(1); d.Get("LoadingOverlay").activeSelf(); d.h.Frames(1)) {
    // The frame limit turns an overlay that stays on into a failure instead of an endless loop.
    ASSERT_LT(++frames, 400) << "the overlay never ended";
    ASSERT_EQ(d.Local("Car").x, start) << "the car moved under the overlay, frame " << frames;
    EXPECT_EQ(d.Tweening("Tyre1"), 1);  // the wheels turn from the start
  }
  EXPECT_NEAR(d.h.world.time(), 3.6, 0.05);
  // The drive must already be under way in the frame in which the overlay is found gone.
  EXPECT_EQ(d.Tweening("Car"), 1);
  EXPECT_FALSE(d.h.Traced("step Drink.TyreStop"));

  ASSERT_EQ(d.h.Play("wait-step TyreStop 4"), "");
  ExpectAt(d.Local("Car"), kCarStop);
  // The wheels turn without end until this step, so their tweens have to be stopped by it.
  EXPECT_EQ(d.Tweening("Tyre1"), 0);
  EXPECT_EQ(d.Tweening("Tyre2"), 0);
  EXPECT_TRUE(d.h.Traced("step Drink.OrderText"));

  // The order shows, only through its material rows, and the machines slide in; the last one
  // offers the first cup.
  ASSERT_EQ(d.h.Play("wait-step Glass1D 2"), "");
  EXPECT_EQ(d.MaterialAlpha("Kfs"), 0);
  for (int n = 1; n <= 3; ++n) {
    std::string i = std::to_string(n);
    EXPECT_EQ(d.MaterialAlpha("Orders" + i), 1);
    EXPECT_EQ(d.MaterialAlpha("Shapes" + i), 1);
    // "Order1" and "Orders1" are different objects: the plural one shows through its material
    // while this one stays hidden by its colour.
    EXPECT_EQ(d.Alpha("Order" + i), 0);
    EXPECT_EQ(d.MaterialAlpha("Tick" + i), 0);
  }
  ExpectAt(d.Local("Machine1"), {-3.7f, 0});
  ExpectAt(d.Local("Machine2"), {-1.23f, 0});
  ExpectAt(d.Local("Machine3"), {1.31f, 0});
  // The flag and the drag component belong together, and only the first cup has them at this
  // point.
  EXPECT_TRUE(GameManager::Instance().glass1);
  EXPECT_TRUE(d.Draggable("Glass1"));
  EXPECT_TRUE(d.Wobbles("Glass1"));
  EXPECT_FALSE(d.Draggable("Glass2"));
}

TEST(DrinksArrival, EveryVisitStartsCleanWhateverTheGameStateHeld) {
  // As after a finished order, or as created (the cup flags are true on creation).
  Drinks d({{"Glass", "4"},
            {"glass1", "true"},
            {"glass2", "true"},
            {"glass3", "true"},
            {"filling1", "true"},
            {"filling2", "true"},
            {"filling3", "true"},
            {"glassAll", "true"},
            {"GlassCount", "4"},
            {"AtmDring1", "true"},
            {"AtmDring2", "true"}});
  // The reset runs with the first frame; until then the values given above would still be in
  // place.
  d.h.Frames(1);
  GameManager& g = GameManager::Instance();
  EXPECT_EQ(g.Glass, 1);
  EXPECT_EQ(g.GlassCount, 1);
  // Pointers to members let one loop check the ten flags. fillingAll is among them although the
  // test does not set it: it would turn true if the old full cups were taken into account.
  for (bool GameManager::*flag :
       {&GameManager::glass1, &GameManager::glass2, &GameManager::glass3, &GameManager::filling1,
        &GameManager::filling2, &GameManager::filling3, &GameManager::fillingAll,
        &GameManager::glassAll, &GameManager::AtmDring1, &GameManager::AtmDring2})
    EXPECT_FALSE(g.*flag);
  // The reset comes before Tick's latch: no lid is offered for the stale full cups.
  EXPECT_FALSE(d.Draggable("Lid1"));
  for (std::string item : {"Glass1", "Glass2", "Glass3", "Bag", "AtmCard"})
    EXPECT_FALSE(d.Draggable(item)) << item;
  // The card is in both lists because it is first dragged and later tapped.
  for (std::string button : {"Btn1", "Btn2", "Btn3", "Door2", "Enter", "AtmCard"})
    EXPECT_FALSE(d.ButtonOn(button)) << button;
  ExpectAt(d.Local("Door2"), {2.25f, 0.9266509f});
  EXPECT_EQ(d.Alpha("Text1"), 0);
  EXPECT_EQ(d.MaterialAlpha("OrderText"), 0);
  for (int n = 1; n <= 3; ++n) {
    std::string i = std::to_string(n);
    // An empty cup has its full width and no height, so filling it changes the height alone.
    EXPECT_EQ(d.Level(n), (Vec2{kLevelWidth, 0}));
    EXPECT_EQ(d.Get("Layer" + i).localScale, (Vec3{0, 0, 0}));
    EXPECT_EQ(d.Alpha("Arrow" + i), 0);
  }
  EXPECT_TRUE(d.h.world.screen.landscapeLeft);
}

// ---- cups and dispensers ----

TEST(DrinksCups, TheButtonsWaitForTheThirdCupAndEachPoursOnce) {
  Drinks d;
  // Cup 1 already stands under its dispenser when Btn1 is tapped, yet nothing may pour: the
  // buttons are released together, by the third cup.
  ASSERT_EQ(d.h.Play(kToCup1 + kCup1 + kCup2 + "tap Btn1\ntap Btn3"), "");
  EXPECT_FALSE(d.h.Traced("step Drink.Btn1P"));
  EXPECT_FALSE(d.h.Traced("step Drink.Btn3P"));
  EXPECT_EQ(d.Sprite("Btn1").sprite, "off");
  EXPECT_FALSE(d.Part<engine::AudioSource>("Layer1").isPlaying());

  ASSERT_EQ(d.h.Play(kCup3), "");
  for (int n = 1; n <= 3; ++n) {
    std::string i = std::to_string(n);
    EXPECT_TRUE(d.ButtonOn("Btn" + i));
    EXPECT_EQ(d.Alpha("Arrow" + i), 1);
  }
  // Just over the buttons, above the machines they belong to.
  ExpectAt(d.Get("Arrow1").Position(), {-3.793305f, 1.058631f});
  ExpectAt(d.Get("Arrow3").Position(), {1.24f, 1.058631f});

  // A second tap on a pouring dispenser does nothing.
  ASSERT_EQ(d.h.Play("tap Btn1\ntap Btn1\nwait-step FirstFilling 1"), "");
  // Three taps in a row gave one pour, since the first one switched the button off.
  EXPECT_EQ(d.Count("step Drink.Btn1P"), 1);
  EXPECT_FALSE(d.ButtonOn("Btn1"));
  EXPECT_EQ(d.Sprite("Btn1").sprite, "on");
  EXPECT_EQ(d.Alpha("Arrow1"), 0);
  EXPECT_TRUE(d.Part<engine::AudioSource>("Layer1").isPlaying());
  // The sound loops because the button's Off step ends it, not the length of the clip.
  EXPECT_TRUE(d.Part<engine::AudioSource>("Layer1").loop);
  EXPECT_EQ(d.Get("Layer1").localScale.y, 3.29f);

  // Two cups full are not enough for the lids.
  ASSERT_EQ(d.h.Play("tap Btn2\nwait-step Btn1Off 4\nwait-step Btn2Off 1\nwait 0.05"), "");
  // Btn3 has not been tapped, so the third filling flag is still missing and the latch stays open.
  EXPECT_FALSE(d.Draggable("Lid1"));
  EXPECT_FALSE(GameManager::Instance().fillingAll);
  EXPECT_EQ(d.Sprite("Btn1").sprite, "off");
  EXPECT_FALSE(d.Part<engine::AudioSource>("Layer1").isPlaying());
  // The button returns to its "off" picture but remains disabled, otherwise a full cup could be
  // poured into again.
  EXPECT_FALSE(d.ButtonOn("Btn1"));

  // Btn1 is tapped once more after its cup is full. The closing wait covers the shrinking of the
  // third stream to nothing and the frame in which the lid is offered.
  ASSERT_EQ(d.h.Play("tap Btn1\ntap Btn3\nwait-step Btn3Off 4\nwait 0.6"), "");
  EXPECT_EQ(d.Count("step Drink.Btn1P"), 1);
  EXPECT_EQ(d.Count("step Drink.Btn1Off"), 1);
  EXPECT_EQ(d.Get("Layer3").localScale, (Vec3{0, 0, 0}));
  EXPECT_TRUE(d.Draggable("Lid1"));
  EXPECT_FALSE(d.Draggable("Lid2"));
}

TEST(DrinksCups, ThreeCupsPouredAtOnceRiseTogetherOneUnitAFrameToExactly112) {
  Drinks d;
  ASSERT_EQ(d.h.Play(kToButtons), "");
  // Sent within one frame so that the three pours share their starting moment; taps would set them
  // some frames apart and the cups could not be compared for equality.
  for (std::string step : {"Btn1P", "Btn2P", "Btn3P"}) d.Send(step);
  GameManager& g = GameManager::Instance();
  const double pressed = d.h.world.time();
  // A negative value stands for "has not risen yet", so that only the first rise is noted.
  double firstRise = -1;
  float last = 0;
  int rises = 0;
  for (int frame = 0; !(g.filling1 && g.filling2 && g.filling3); ++frame) {
    // Ends the loop with a failure if one of the three flags is not set in time.
    ASSERT_LT(frame, 400) << "the cups never filled";
    d.h.Frames(1);
    const float height = d.Level(1).y;
    // Compared in each frame and not just at the end, which would miss cups that drift apart and
    // meet again at 112.
    for (int n = 2; n <= 3; ++n) ASSERT_EQ(d.Level(n), d.Level(1)) << "cup " << n;
    ASSERT_EQ(d.Level(1).x, kLevelWidth);
    // Small whole numbers are exact in a float, so equality works here. A frame may leave the
    // level alone or add one unit, but may not skip or fall back.
    ASSERT_TRUE(height == last || height == last + 1) << last << " then " << height;
    if (height > last && firstRise < 0) firstRise = d.h.world.time() - pressed;
    rises += height > last;
    last = height;
    // The flags may not come early: at a height of 111 none of them may be set yet.
    if (height < 112) {
      ASSERT_FALSE(g.filling1 || g.filling2 || g.filling3) << "full at " << height;
    }
  }
  // The stream grows for 0.5 s and pours 0.5 s before the drink shows.
  EXPECT_NEAR(firstRise, 1.0, 0.04);
  // With steps of one unit, 112 rises from 0 end at exactly 112.
  EXPECT_EQ(rises, 112);
  EXPECT_EQ(last, 112);
  EXPECT_EQ(d.Count("step Drink.Btn2Off"), 1);
  // The latch sees the three flags in the next frame's Tick.
  EXPECT_FALSE(d.Draggable("Lid1"));
  d.h.Frames(1);
  EXPECT_TRUE(d.Draggable("Lid1"));
  EXPECT_TRUE(d.Wobbles("Lid1"));
  EXPECT_TRUE(g.fillingAll);
  // Once: the latch keeps later frames from offering the lid again.
  d.h.Frames(60);
  EXPECT_EQ(d.Level(1).y, 112);
  // Draggable would be true for two components as well, so they are counted: offering the lid a
  // second time would add another one.
  EXPECT_EQ(std::count_if(d.Get("Lid1").components().begin(), d.Get("Lid1").components().end(),
                          [](auto& c) { return dynamic_cast<game::DragDrink*>(c.get()); }),
            1);
}

// What differs from cup to cup: the drawing orders of cup and drink after a release, the arrow's
// spot and the step that the drop sends.
struct LetGo {
  int cup;
  std::string before;  // the play up to this cup's turn
  int homeOrder, drinkOrder;
  Vec2 arrow;
  std::string step;
  // Googletest finds this by argument lookup and prints the cup's number in place of the raw bytes
  // of the struct.
  friend void PrintTo(const LetGo& c, std::ostream* os) { *os << "cup " << c.cup; }
};

class DrinksCupLetGo : public ::testing::TestWithParam<LetGo> {};

// The same course for the three cups: picked up and let go outside, then picked up again and
// dropped. The second half shows that going home leaves the cup fully usable.
TEST_P(DrinksCupLetGo, ACupLetGoOutsideGoesHomeWithItsDrinkOrderAndMayBeTriedAgain) {
  const LetGo& c = GetParam();
  const std::string cup = "Glass" + std::to_string(c.cup);
  Drinks d;
  ASSERT_EQ(d.h.Play(c.before), "");
  // Read from the running scene, so the release is measured against the place where this cup
  // really stood.
  const Vec3 home = d.Local(cup);
  // An order that neither the pick-up nor the release uses. The 49 and the home value below must
  // therefore have been set by the code, not left over.
  d.Get(cup).Child(0)->Get<engine::SpriteRenderer>()->sortingOrder = 3;

  ASSERT_EQ(d.h.Play("press-on " + cup + "\nmove 0 1.5"), "");
  // The cup comes to the front and its drink one order behind it, so the drink still shows as
  // being inside.
  EXPECT_EQ(d.Order(cup), 50);
  EXPECT_EQ(d.ChildOrder(cup, 0), 49);
  EXPECT_FALSE(d.Wobbles(cup));
  ExpectArrowAt(d, c.arrow);
  ASSERT_EQ(d.h.Play("release"), "");
  EXPECT_EQ(d.Local(cup), home);
  EXPECT_EQ(d.Order(cup), c.homeOrder);
  EXPECT_EQ(d.ChildOrder(cup, 0), c.drinkOrder);
  EXPECT_TRUE(d.Wobbles(cup));
  EXPECT_TRUE(d.Draggable(cup));
  ExpectArrowAt(d, c.arrow);  // left where the pick-up put it
  EXPECT_FALSE(d.h.Traced("drop " + cup));

  // Taken the moment it is under its dispenser, before the release.
  const Vec3 snap = c.cup == 1 ? Vec3{-3.724039f, -0.8495471f, 0}
                               : Vec3{c.cup == 2 ? -1.267061f : 1.27f, -0.8984799f, 0};
  // Aimed 0.3 to the right of the resting place and at another height, so standing exactly at
  // `snap` proves that the drop moved the cup there. For cup 3 the pointer goes to x = 1.57.
  ASSERT_EQ(d.h.Play("press-on " + cup + "\nmove " + std::to_string(snap.x + 0.3f) + " -0.5"), "");
  // The pointer is still down, so what follows was caused by the move and not by letting go.
  ASSERT_TRUE(d.h.world.input.held());
  EXPECT_EQ(d.Count("step Drink." + c.step), 1);
  EXPECT_EQ(d.Local(cup), snap);
  // On the dispenser the three cups share the same orders, whatever their home orders were.
  EXPECT_EQ(d.Order(cup), 12);
  EXPECT_EQ(d.ChildOrder(cup, 0), 11);
  EXPECT_EQ(d.Alpha("Arrow"), 0);
  EXPECT_EQ(d.Colliders(cup), 1);  // the spare one, for the bagging
  // The release after a drop must not send the cup home, and the short wait gives the drag
  // component time to go.
  ASSERT_EQ(d.h.Play("release\nwait 0.1"), "");
  EXPECT_FALSE(d.Draggable(cup));
  EXPECT_EQ(d.Local(cup), snap);
}

// Each row's play is one piece longer than the row before, so it stops just when its own cup is on
// offer. The generator names the tests Cup1 to Cup3.
INSTANTIATE_TEST_SUITE_P(
    Cups, DrinksCupLetGo,
    ::testing::Values(LetGo{1, kToCup1, 14, 19, {-3.697455f, 0.03755516f}, "FirstGlass"},
                      LetGo{2, kToCup1 + kCup1, 13, 15, {-1.24f, 0.03755516f}, "SecondGlass"},
                      LetGo{3, kToCup1 + kCup1 + kCup2, 12, 15, {1.18f, 0.03755516f}, "ButtonAL"}),
    [](const auto& info) { return "Cup" + std::to_string(info.param.cup); });

// ---- lids and bagging ----

TEST(DrinksBagging, TheLidsGoOnInTurnAndTheCupsLineUpWithThem) {
  Drinks d;
  // Lid 2 is tried first, at its correct place, so its missing drop can only be due to the order.
  ASSERT_EQ(d.h.Play(kToButtons + kPour + "drag Lid2 -1.28 -0.18\ndrag Lid1 -3.72 -0.18"), "");
  // Only the lid whose turn it is answers.
  EXPECT_FALSE(d.h.Traced("drop Lid2"));
  EXPECT_TRUE(d.h.Traced("drop Lid1"));
  ExpectAt(d.Local("Lid1"), {-3.72f, -0.1757852f});
  EXPECT_EQ(d.Order("Lid1"), 15);
  // The lid gives up its collider because from now on it travels with its cup and must not catch
  // presses meant for it.
  EXPECT_EQ(d.Colliders("Lid1"), 0);
  EXPECT_TRUE(d.Draggable("Lid2"));

  ASSERT_EQ(d.h.Play("wait-draggable Lid2 1\ndrag Lid2 -1.28 -0.18\nwait-draggable Lid3 1\n"
                     "drag Lid3 1.26 -0.18\nwait-step FinalLid 1\nwait 0.3"),
            "");
  // The last lid step hangs each lid under its own cup, behind the drink. That fixes the child
  // numbers, 0 for the drink and 1 for the lid, which the drawing order checks of the bagging rely
  // on.
  for (int n = 1; n <= 3; ++n) {
    std::string i = std::to_string(n);
    // Fatal on failure, because the next lines go through the child pointers without a check.
    ASSERT_EQ(d.Get("Glass" + i).childCount(), 2);
    EXPECT_EQ(d.Get("Glass" + i).Child(1)->name(), "Lid" + i);
    EXPECT_EQ(d.Get("Glass" + i).Child(0)->name(), "Drink" + i);
  }
  ASSERT_EQ(d.h.Play("wait-step BagM 1"), "");
  ExpectAt(d.Local("Glass1"), {-0.68f, -1.560623f});
  ExpectAt(d.Local("Glass3"), {2.6f, -1.560623f});
  // The lid went along, just above its cup.
  ExpectAt(d.Get("Lid3").Position(), {2.6f - 0.01f, -1.560623f + 0.8984799f - 0.1757852f});
  // The machines have left to the side and made room for the line of cups and the bag.
  ExpectAt(d.Local("Machine2"), {-7.84f, 0});

  // This step opens the bagging: it sets the flag and offers the first cup, and the other two have
  // to wait for their turn.
  ASSERT_EQ(d.h.Play("wait-step GlassesD 2"), "");
  ExpectAt(d.Local("Bag"), {-2.76f, -0.4201506f});
  EXPECT_TRUE(GameManager::Instance().glassAll);
  EXPECT_TRUE(d.Draggable("Glass1"));
  EXPECT_FALSE(d.Draggable("Glass2"));
}

TEST(DrinksBagging, TheCupsGoIntoTheBagOneByOneInOrderThenTheOrderIsTicked) {
  Drinks d;
  ASSERT_EQ(d.h.Play(kToBagging), "");
  GameManager& g = GameManager::Instance();
  // Cup 2 is not due: pressed and carried over the bag, it does not move.
  const Vec3 lined2 = d.Local("Glass2");
  ASSERT_EQ(d.h.Play("drag Glass2 -2.7 1.0"), "");
  // Exact equality, because a cup that is not due should not be picked up at all, rather than be
  // carried and sent home.
  EXPECT_EQ(d.Local("Glass2"), lined2);
  EXPECT_FALSE(d.h.Traced("step Drink.GlassAgain"));

  // Cup 1 lost its first collider under the dispenser and still takes the pointer.
  EXPECT_EQ(d.Colliders("Glass1"), 1);
  // The home position is now the place in the line and no longer the one under the dispenser.
  const Vec3 lined1 = d.Local("Glass1");
  ASSERT_EQ(d.h.Play("press-on Glass1\nmove 1 1.5"), "");
  // Cup at 50, drink at 49 and lid at 51: the order from back to front is kept while the cup is
  // carried.
  EXPECT_EQ(d.Order("Glass1"), 50);
  EXPECT_EQ(d.ChildOrder("Glass1", 0), 49);
  EXPECT_EQ(d.ChildOrder("Glass1", 1), 51);
  ExpectArrowAt(d, {-2.775986f, 1.16585f});
  ASSERT_EQ(d.h.Play("release"), "");
  EXPECT_EQ(d.Local("Glass1"), lined1);
  // Let go outside, cup, drink and lid return to 12, 11 and 15. A drop into the bag gives the lid
  // 13 instead, as checked further down.
  EXPECT_EQ(d.Order("Glass1"), 12);
  EXPECT_EQ(d.ChildOrder("Glass1", 0), 11);
  EXPECT_EQ(d.ChildOrder("Glass1", 1), 15);

  ASSERT_EQ(d.h.Play("drag Glass1 -2.7 1.0"), "");
  EXPECT_EQ(d.Count("step Drink.GlassAgain"), 1);
  // The spare collider is used up too, so a bagged cup cannot be taken out again.
  EXPECT_EQ(d.Colliders("Glass1"), 0);
  EXPECT_EQ(d.ChildOrder("Glass1", 1), 13);
  // The counter holds the number of the cup that is due: it starts at 1, and the first cup's drop
  // makes it 2.
  EXPECT_EQ(g.GlassCount, 2);
  EXPECT_TRUE(d.Draggable("Glass2"));
  EXPECT_FALSE(d.Draggable("Glass3"));

  // The third cup drops in the frame it is carried over the bag.
  ASSERT_EQ(d.h.Play("drag Glass2 -2.7 1.0\nwait-draggable Glass3 1\npress-on Glass3\n"
                     "move -2.7 1.0"),
            "");
  // The pointer is still held here, so the time noted next is that of the drop itself.
  ASSERT_TRUE(d.h.Traced("drop Glass3"));
  const double dropped = d.h.world.time();
  // One past the last cup, and with the flag cleared no cup is offered any more.
  EXPECT_EQ(g.GlassCount, 4);
  EXPECT_FALSE(g.glassAll);
  // The drop alone does not put the cup into the bag; that comes with the delayed step half a
  // second later.
  EXPECT_EQ(d.Get("Glass3").parent(), nullptr);

  // Half a second later the cups are in the bag and the order is ticked off.
  for (int frame = 0; d.MaterialAlpha("Tick1") == 0; ++frame) {
    ASSERT_LT(frame, 120) << "the order was never ticked";
    // Asked before each frame is run, so the door step may not come ahead of the tick.
    ASSERT_FALSE(d.h.Traced("step Drink.DoorAl"));
    d.h.Frames(1);
  }
  EXPECT_NEAR(d.h.world.time() - dropped, 0.5, 0.02);
  EXPECT_EQ(d.Count("step Drink.DoorAl"), 1);
  ASSERT_EQ(d.h.Play("release"), "");
  for (int n = 1; n <= 3; ++n) {
    std::string i = std::to_string(n);
    // Hanging under the bag is what makes the cups leave with it when it is handed over. They lie
    // on one and the same spot.
    EXPECT_EQ(d.Get("Glass" + i).parent(), &d.Get("Bag"));
    ExpectAt(d.Get("Glass" + i).Position(), {-2.798379f, -0.61f});
    EXPECT_EQ(d.MaterialAlpha("Tick" + i), 1);
  }
  // The arrow has moved on to the door, the next thing to tap.
  ExpectArrowAt(d, {0.7414439f, 0.309862f});
  EXPECT_TRUE(d.ButtonOn("Door2"));
}

// ---- checkout and the end ----

TEST(DrinksCheckout, TheBagLeavesWithTheCupsAndTheCardsFirstDropIsNotPraised) {
  Drinks d;
  ASSERT_EQ(d.h.Play(kToBagging + kBagging +
                     "wait-enabled Door2 3\ntap Door2\n"
                     "wait-draggable Bag 3\npress-on Bag\nmove -1 -2"),
            "");
  ExpectArrowAt(d, {0.7802207f, 0.7336035f});
  // Let go away from the customer: home again, the arrow stays.
  ASSERT_EQ(d.h.Play("release"), "");
  ExpectAt(d.Local("Bag"), {-2.76f, -0.4201506f});
  ExpectArrowAt(d, {0.7802207f, 0.7336035f});

  // Noted after the failed attempt, so that only the successful hand-over falls into the
  // difference.
  const unsigned beforeBag = d.PraiseSounds();
  ASSERT_EQ(d.h.Play("drag Bag 2.0 0.2\nwait-draggable AtmCard 3"), "");
  EXPECT_EQ(d.PraiseSounds(), beforeBag + 2);
  EXPECT_FALSE(d.Get("Bag").activeSelf());
  // The cup is gone because its parent, the bag, was switched off, so the question is about the
  // hierarchy and not the cup's own flag.
  EXPECT_FALSE(d.Get("Glass2").ActiveInHierarchy());
  // The flag that lets the card be dropped on the machine; the card's own drop clears it again.
  EXPECT_TRUE(GameManager::Instance().AtmDring1);

  const unsigned beforeCard = d.PraiseSounds();
  ASSERT_EQ(d.h.Play("press-on AtmCard\nmove 0 -2\nwait 0.1"), "");
  ExpectArrowAt(d, {-0.7719361f, 1.32303f});
  ASSERT_EQ(d.h.Play("release\ndrag AtmCard -0.5 0.3\nwait-enabled AtmCard 1"), "");
  EXPECT_EQ(d.Count("step Drink.AtmCardAl"), 1);
  EXPECT_FALSE(GameManager::Instance().AtmDring1);
  // No difference at all: this drop runs its step but is left out of the praise.
  EXPECT_EQ(d.PraiseSounds(), beforeCard);
  // The card keeps its collider here because the next thing it needs is a tap.
  EXPECT_EQ(d.Colliders("AtmCard"), 1);

  // Every other checkout drop praises: the receipt and the card's return.
  ASSERT_EQ(d.h.Play("tap AtmCard\nwait-enabled Enter 4\ntap Enter\nwait-draggable List 3\n"
                     "drag List 2.0 0.2\nwait-draggable AtmCard 3\n"),
            "");
  EXPECT_TRUE(GameManager::Instance().AtmDring2);
  // One praise for the receipt. The card's return adds the second, which makes 4 in the last
  // check.
  EXPECT_EQ(d.PraiseSounds(), beforeCard + 2);
  ASSERT_EQ(d.h.Play("drag AtmCard 2.0 0.2\nwait-step CarBM 3"), "");
  EXPECT_EQ(d.PraiseSounds(), beforeCard + 4);
}

// One way out: the button to tap and the build index of the scene that it must load.
struct Way {
  std::string button;
  int scene;
  friend void PrintTo(const Way& w, std::ostream* os) { *os << w.button; }
};

class DrinksEnd : public ::testing::TestWithParam<Way> {};

TEST_P(DrinksEnd, TheCustomerDrivesOffAndTheButtonLeavesForANewOrder) {
  // Both flags start as true, so finding them false at the end shows that the button cleared them.
  Drinks d({{"Resumes", "true"}, {"SceneLock", "true"}});
  ASSERT_EQ(d.h.Play(kToBagging + kBagging + kBagHandedOver + kPaid), "");
  // The car has moved in x alone, so its height is still that of the stop.
  ExpectAt(d.Local("Car"), {-8.1f, kCarStop.y});
  for (int n = 1; n <= 3; ++n) {
    std::string i = std::to_string(n);
    EXPECT_EQ(d.MaterialAlpha("Tick" + i), 0);
    EXPECT_EQ(d.MaterialAlpha("Orders" + i), 0);
    EXPECT_EQ(d.MaterialAlpha("Shapes" + i), 0);
  }
  ExpectAt(d.Local("HomeBtn"), {-2.54f, -1.98f}, 1e-3f);
  ExpectAt(d.Local("ReplayBtn"), {-1.17f, -1.98f}, 1e-3f);
  // Still set just before the tap, which rules out that the checkout cleared it on the way.
  EXPECT_TRUE(GameManager::Instance().Resumes);

  ASSERT_EQ(d.h.Play("tap " + GetParam().button + "\nwait 0.1"), "");
  // The whole list is compared: the drinks scene from the start and then exactly one more load, so
  // a button that loads twice would fail.
  EXPECT_EQ(d.h.loads, (std::vector<int>{kDrinksScene, GetParam().scene}));
  EXPECT_FALSE(GameManager::Instance().Resumes);
  EXPECT_FALSE(GameManager::Instance().SceneLock);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DrinksEnd,
                         ::testing::Values(Way{"HomeBtn", 0}, Way{"ReplayBtn", 1}),
                         [](const auto& info) { return info.param.button; });

// ---- the scene file ----

// The drinks scene with its includes inlined; `change` edits its object list.
std::filesystem::path EditedScene(const std::string& name,
                                  const std::function<void(nlohmann::json&)>& change) {
  std::filesystem::path scenes = std::filesystem::path(FOODTRUCK_SOURCE_ASSETS) / "scenes";
  nlohmann::json scene = engine::ReadJsonFile(scenes / "05-drinks.json");
  // Appends the objects of each included file to the scene's own list, so that `change` can reach
  // them like the others. Includes inside an included file are not followed.
  for (auto& inc : scene["include"]) {
    nlohmann::json prefab = engine::ReadJsonFile(scenes / inc.get<std::string>());
    for (auto& o : prefab["objects"]) scene["objects"].push_back(o);
  }
  // The list is removed because its objects are now inlined; left in, it would bring them into the
  // scene a second time.
  scene.erase("include");
  change(scene["objects"]);
  std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / (name + ".json");
  // The unnamed stream is closed at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(file) << scene.dump(1);
  return file;
}

// Visits every object of the list and of its children; those for which `keep` is false go.
void ForEachObject(nlohmann::json& list, const std::function<bool(nlohmann::json&)>& keep) {
  for (auto it = list.begin(); it != list.end();) {
    if (!keep(*it)) {
      // Erasing gives back the next position, so the iterator must not be advanced as well. The
      // children go with their object and are not visited.
      it = list.erase(it);
      continue;
    }
    // Children are visited after their parent was kept, and `keep` gets a reference, so it may
    // change an object as well as judge it.
    if (it->contains("children")) ForEachObject((*it)["children"], keep);
    ++it;
  }
}

// Loads the file into a new world and returns the message of the load error, or an empty string
// when the scene loads. Other exceptions are not caught and fail the test.
std::string LoadError(const std::filesystem::path& file) {
  engine::Registry registry;
  game::RegisterAll(registry);
  engine::SceneLoader loader(registry, FOODTRUCK_SOURCE_ASSETS);
  engine::World world;
  // The game state is shared by the whole program, so what earlier tests left in it is cleared
  // before the scene is built.
  GameManager::ResetForTests();
  try {
    loader.BuildFile(world, file);
  } catch (const engine::LoadError& e) {
    return e.what();
  }
  return "";
}

class DrinksMissingObject : public ::testing::TestWithParam<const char*> {};

TEST_P(DrinksMissingObject, FailsTheLoadNamingIt) {
  const std::string name = GetParam();
  std::string error = LoadError(EditedScene("drinks-without-" + name, [&](nlohmann::json& list) {
    // Removes the object at whatever depth it stands, and with it what hangs below it.
    ForEachObject(list, [&](nlohmann::json& o) { return o["name"] != name; });
  }));
  ASSERT_NE(error, "") << "the scene loaded without \"" << name << "\"";
  // The quotes belong to the search, so an error about "Arrow3" does not pass for one about
  // "Arrow".
  EXPECT_NE(error.find("\"" + name + "\""), std::string::npos) << error;
}

// Numbered objects are represented by one of their series, and not the same number each time, so a
// check that covers only the first of them would show.
INSTANTIATE_TEST_SUITE_P(DrinksScene, DrinksMissingObject,
                         ::testing::Values("Drink3", "Layer2", "Btn1", "Arrow3", "Lid2", "Machine1",
                                           "Kfs", "OrderText", "Orders2", "Order1", "Shapes3",
                                           "Tick3", "Tyre1", "Bag", "AtmCard", "List", "HomeBtn",
                                           "ReplayBtn", "TaskP13", "Arrow"));

// The label names both the edited file and the test, and the field is the path that the message
// must give.
struct BadCollider {
  std::string label;
  nlohmann::json collider;
  std::string field;
  friend void PrintTo(const BadCollider& c, std::ostream* os) { *os << c.collider.dump(); }
};

class DrinksBadCollider : public ::testing::TestWithParam<BadCollider> {};

TEST_P(DrinksBadCollider, FailsTheLoadNamingTheCupAndTheField) {
  const BadCollider& c = GetParam();
  std::filesystem::path file = EditedScene("drinks-collider-" + c.label, [&](nlohmann::json& list) {
    ForEachObject(list, [&](nlohmann::json& o) {
      // Replaces the collider of the second cup and keeps all objects, so the bad value is the one
      // difference from the real scene.
      if (o["name"] == "Glass2") o["collider"] = c.collider;
      return true;
    });
  });
  std::string error = LoadError(file);
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  // The colon after the field closes the match: a message for "collider[1].size" does not satisfy
  // the case that expects plain "collider".
  EXPECT_NE(error.find("object \"Glass2\": " + c.field + ":"), std::string::npos) << error;
}

// In the last two cases the first collider is valid and the second is not, so the index in the
// message has to be right. The labels use underscores because test names may not contain hyphens.
INSTANTIATE_TEST_SUITE_P(
    DrinksScene, DrinksBadCollider,
    ::testing::Values(BadCollider{"empty", nlohmann::json::array(), "collider"},
                      BadCollider{"bad_second_size",
                                  nlohmann::json::parse(R"([{"size": [1, 1.4]}, {"size": "big"}])"),
                                  "collider[1].size"},
                      BadCollider{"unknown_key",
                                  nlohmann::json::parse(R"([{"size": [1, 1.4]}, {"depth": 1}])"),
                                  "collider[1].depth"}),
    [](const auto& info) { return info.param.label; });

}  // namespace
