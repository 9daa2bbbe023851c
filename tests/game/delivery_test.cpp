// The delivery scene through its real scene file: the first visit (arrival, caption, the deal
// with its scrolls, the next button), the second visit for one burger and for two (the packing
// order and its ticks, the pizza box, the hatch, the bag, the card's two drops, the swipe, the
// key, the receipt, the departure), the bag's contents hidden whatever the bag holds, and the
// objects the scene must have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/wiring.hpp"
#include "core/game_manager.hpp"
#include "delivery/delivery_food.hpp"
#include "delivery/drag_dlevry.hpp"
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

// Scene 2 with a builder that notes every load and builds only the delivery scene, so that the
// loads of the kitchen and of the level selection are seen whatever those scenes hold.
class Delivery {
 public:
  // The fields go to the harness before the scene is loaded, because the load itself acts on them:
  // Resumes decides there between the first and the second visit. With no fields given it is a
  // first visit, and the seed fixes what is drawn.
  explicit Delivery(Fields set = {}, unsigned long long seed = 1) : h(std::move(set), seed) {
    h.LoadOnly(2);
  }

  engine::GameObject& Get(const std::string& name) const { return h.Get(name); }
  template <class T>
  T& Part(const std::string& name) const {
    return h.Part<T>(name);
  }
  engine::SpriteRenderer& Sprite(const std::string& name) const {
    return Part<engine::SpriteRenderer>(name);
  }
  float Alpha(const std::string& name) const { return Sprite(name).color.a; }
  // Sprites here have two separate alphas. The dealt rows (Orders, Shapes), the ticks and the
  // caption fade through the material's, the order's own pictures and the packed items through the
  // renderer's colour, so a check must read the one that its object uses.
  float MaterialAlpha(const std::string& name) const { return Sprite(name).material->color.a; }
  bool ButtonOn(const std::string& name) const { return Part<game::TapButton>(name).enabled(); }
  // An item is on offer exactly while it carries the drag component; once the card is dropped at
  // the machine, for instance, the component is gone until the card is due again.
  bool Draggable(const std::string& name) const {
    return Get(name).Get<game::DragDlevry>() != nullptr;
  }
  Vec3 Local(const std::string& name) const { return Get(name).localPosition; }
  float MoverY() const { return Local("Mover").y; }
  int Tweening(const std::string& name) {
    return engine::tween::TweenSystem::Of(h.world).Count(Get(name));
  }
  long Count(const std::string& line) const {
    return std::count(h.trace().begin(), h.trace().end(), line);
  }
  // The rows whose tick shows, in row order.
  std::vector<int> Ticks() const {
    // A tick that is still fading in does not count, so let the fade finish before calling this.
    std::vector<int> shown;
    for (int n = 1; n <= 6; ++n)
      if (MaterialAlpha("Tick" + std::to_string(n)) > 0.99f) shown.push_back(n);
    return shown;
  }
  // The delivery steps traced so far that are named in `names`, in order.
  std::vector<std::string> StepsAmong(const std::set<std::string>& names) const {
    // The prefix "step DeliveryFood." is 18 characters long, so substr(18) leaves the bare step
    // name. Names are compared whole: asking for AgainD does not also collect AgainDealShow.
    std::vector<std::string> out;
    for (const std::string& t : h.trace())
      if (t.rfind("step DeliveryFood.", 0) == 0 && names.contains(t.substr(18)))
        out.push_back(t.substr(18));
    return out;
  }

  SceneHarness h;
};

using testing_support::ExpectAt;

// The arrow bobs around the point where it was placed, so its momentary position cannot be
// compared directly. A hidden arrow stays in the scene with alpha 0, which is why the alpha is
// checked as well.
void ExpectArrowAt(const Delivery& d, Vec2 placed) {
  testing_support::ExpectArrowBobbingAt(d.Get("Arrow"), placed);
  EXPECT_EQ(d.Alpha("Arrow"), 1);
}

// Where the car stands at the hatch: the first visit drives it here, the second has it here
// straight after the load.
constexpr Vec2 kCarStop{0.9408963f, -0.514661f};

// ---- the first visit ----

TEST(DeliveryFirstVisit, TheCarArrivesTheCaptionWobblesAndTheWheelsStop) {
  Delivery d;
  d.h.Frames(1);  // Begin
  EXPECT_FALSE(d.ButtonOn("Enter"));
  EXPECT_FALSE(d.ButtonOn("Door2"));
  EXPECT_FALSE(d.ButtonOn("Box"));
  EXPECT_EQ(d.Alpha("Text1"), 1);
  EXPECT_EQ(d.MaterialAlpha("OrderText"), 0);
  for (int n = 1; n <= 6; ++n) {
    std::string i = std::to_string(n);
    EXPECT_EQ(d.Alpha("Order" + i), 0);
    EXPECT_EQ(d.Alpha("Shape" + i), 0);
    EXPECT_EQ(d.MaterialAlpha("Orders" + i), 0);
    EXPECT_EQ(d.MaterialAlpha("Shapes" + i), 0);
    EXPECT_EQ(d.MaterialAlpha("Tick" + i), 0);
  }

  ASSERT_EQ(d.h.Play("wait 1.5"), "");
  // Half of the three-second drive has passed, so the car must still be well to the right of its
  // stop with both wheels turning.
  EXPECT_GT(d.Local("Car").x, kCarStop.x + 1);
  EXPECT_EQ(d.Tweening("Tyre1"), 1);
  EXPECT_EQ(d.Tweening("Tyre2"), 1);
  EXPECT_TRUE(d.Part<engine::AudioSource>("Car").isPlaying());

  ASSERT_EQ(d.h.Play("wait-step TyreStop 2"), "");
  // The tolerance of 0.02 s is a little over one frame of 1/60 s, so the stop may be at most a
  // frame off.
  EXPECT_NEAR(d.h.world.time(), 3, 0.02);
  ExpectAt(d.Local("Car"), kCarStop);
  EXPECT_EQ(d.Tweening("Tyre1"), 0);
  EXPECT_EQ(d.Tweening("Tyre2"), 0);
  EXPECT_FALSE(d.Part<engine::AudioSource>("Car").isPlaying());
  EXPECT_TRUE(d.h.Traced("step DeliveryFood.OrderText"));

  ASSERT_EQ(d.h.Play("wait-step ButtonEffect 1"), "");
  EXPECT_EQ(d.MaterialAlpha("OrderText"), 1);
  EXPECT_NE(d.Get("OrderText").Get<game::ButtonEffect>(), nullptr);
  // It stays a second, fades, and the deal begins.
  ASSERT_EQ(d.h.Play("wait 0.9"), "");
  EXPECT_EQ(d.MaterialAlpha("OrderText"), 1);
  ASSERT_EQ(d.h.Play("wait-step DealShow 1"), "");
  EXPECT_EQ(d.MaterialAlpha("OrderText"), 0);
}

// Follows the deal row by row, then compares the whole step sequence. DealRev is among the names
// collected but not among those expected, so the comparison also fails if that step ever runs.
TEST(DeliveryFirstVisit, SixRowsAreDealtScrollingBeforeEachOfTheLastThree) {
  Delivery d;
  ASSERT_EQ(d.h.Play("wait-step DealShow 6"), "");
  const std::string randm = std::to_string(GameManager::Instance().Randm);
  auto& food = d.Part<game::DeliveryFood>("DeliveryFood");
  // Where the list stands while each row fades in: rows 4 to 6 each come after a scroll.
  const float moverAtRow[] = {0, 0, 0, 0.39f, 0.76f, 1.15f};
  // Each pass begins just after the step that starts row n: DealShow for row 1, AgainDealShow for
  // rows 2 and 3, FifthDealShow for rows 4 to 6. It ends at the AgainDealShow that finds the row
  // fully shown, so the waits must keep this order.
  for (int n = 1; n <= 6; ++n) {
    std::string i = std::to_string(n);
    if (n >= 4) {
      ASSERT_EQ(d.h.Play("wait-step FifthDealShow 2"), "") << n;
    }
    // The counter names the row now fading in. After the sixth row it has moved on to 7, one past
    // the last.
    EXPECT_EQ(food.DealCounter, n);
    EXPECT_NEAR(d.MoverY(), moverAtRow[n - 1], 1e-4) << n;
    EXPECT_LT(d.MaterialAlpha("Orders" + i), 0.01f) << n;
    // The row's fade ends in the next AgainDealShow; the sixth ends the deal at once, giving
    // the dealt rows over to the order's own pictures.
    ASSERT_EQ(d.h.Play("wait-step AgainDealShow 2"), "") << n;
    const bool last = n == 6;
    EXPECT_EQ(d.MaterialAlpha("Orders" + i), last ? 0 : 1) << n;
    EXPECT_EQ(d.MaterialAlpha("Shapes" + i), last ? 0 : 1) << n;
    EXPECT_EQ(d.Alpha("Order" + i), last ? 1 : 0) << n;
    EXPECT_EQ(d.Sprite("Order2").sprite, last ? "Burger" + randm : "Burger1") << n;
  }
  EXPECT_EQ(food.DealCounter, 7);

  ASSERT_EQ(d.h.Play("wait-step NextBtn 2"), "");
  // The list has scrolled back from 1.15 to the top by the time the next button is due.
  EXPECT_NEAR(d.MoverY(), 0, 1e-4);
  EXPECT_EQ(d.Sprite("Order2").sprite, "Burger" + randm);
  for (int n = 1; n <= 6; ++n) {
    std::string i = std::to_string(n);
    EXPECT_EQ(d.Alpha("Order" + i), 1);
    EXPECT_EQ(d.Alpha("Shape" + i), 1);
    EXPECT_EQ(d.MaterialAlpha("Orders" + i), 0);
    EXPECT_EQ(d.MaterialAlpha("Shapes" + i), 0);
  }
  // The sixth AgainDealShow ends the deal itself.
  EXPECT_EQ(
      d.StepsAmong({"DealShow", "AgainDealShow", "FifthDealShow", "DealRev", "NextBtn"}),
      (std::vector<std::string>{"DealShow", "AgainDealShow", "AgainDealShow", "AgainDealShow",
                                "FifthDealShow", "AgainDealShow", "FifthDealShow", "AgainDealShow",
                                "FifthDealShow", "AgainDealShow", "NextBtn"}));
}

TEST(DeliveryFirstVisit, EachNewOrderDrawsOneBurgerOrTwo) {
  std::set<int> drawn;
  // A new scene for each seed, until both orders have been seen or twelve seeds are used up. Randm
  // is preset to 7, which no draw gives, so an order that was not drawn at all fails the check for
  // 1 or 2 instead of passing on a leftover value.
  for (unsigned long long seed = 1; seed <= 12 && drawn.size() < 2; ++seed) {
    Delivery d({{"Randm", "7"}}, seed);
    d.h.Frames(1);  // Begin
    const int randm = GameManager::Instance().Randm;
    ASSERT_TRUE(randm == 1 || randm == 2) << randm;
    drawn.insert(randm);
    ASSERT_EQ(d.h.Play("wait-step NextBtn 20"), "");
    EXPECT_EQ(d.Sprite("Order2").sprite, "Burger" + std::to_string(randm));
  }
  EXPECT_EQ(drawn, (std::set<int>{1, 2}));
}

TEST(DeliveryFirstVisit, NextGoesToTheKitchenToCookTheOrder) {
  Delivery d;
  // The extra 1.6 s let the button reach its resting place before it is tapped.
  ASSERT_EQ(d.h.Play("wait-step NextBtn 20\nwait 1.6"), "");
  ExpectAt(d.Local("NextBtn"), {3.322682f, -1.924677f});
  // Still false before the tap: NextScene sets it, and it is what makes the next load of this
  // scene the second visit.
  EXPECT_FALSE(GameManager::Instance().Resumes);
  ASSERT_EQ(d.h.Play("tap NextBtn\nwait-step NextScene 1"), "");
  EXPECT_TRUE(GameManager::Instance().Resumes);
  EXPECT_EQ(d.h.loads, (std::vector<int>{2, 3}));
}

// ---- the second visit ----

const std::string kToObjects = "wait-draggable Obj1 5\n";
// These script pieces are meant to be chained: each ends by waiting for what the next one uses
// first. The objects come strictly one at a time, so every drag is followed by a wait for its
// successor. The point -0.8 0.6 lies in the bag's area.
const std::string kObjectsIn =
    "drag Obj1 -0.8 0.6\nwait-draggable Obj2 5\ndrag Obj2 -0.8 0.6\nwait-draggable Obj3 5\n"
    "drag Obj3 -0.8 0.6\nwait-draggable Obj4 5\ndrag Obj4 -0.8 0.6\nwait-draggable Obj5 5\n"
    "drag Obj5 -0.8 0.6\nwait-draggable Burger1 5\n";
// With two burgers both are draggable at once, so no wait is needed between them. The pizzas are
// offered only when every burger of the order is in, which makes the last wait the same for either
// order.
std::string BurgersIn(int burgers) {
  return std::string(burgers == 2 ? "drag Burger2 -0.8 0.6\n" : "") +
         "drag Burger1 -0.8 0.6\nwait-draggable Pizzas 5\n";
}
// The box takes its tap only with the pizza inside, and the hatch is enabled only after the box is
// closed, hence the two waits.
const std::string kBoxClosed =
    "drag Pizzas 2.6 -1.5\nwait-enabled Box 5\ntap Box\n"
    "wait-enabled Door2 5\n";
// Opening the hatch offers the box, handing over the box offers the bag, and handing over the bag
// brings the card. The point 2 0 lies in the customer's area.
const std::string kBoxAndBagHandedOver =
    "tap Door2\nwait-draggable Box 5\ndrag Box 2 0\n"
    "wait-draggable Bag 5\ndrag Bag 2 0\n"
    "wait-draggable AtmCard 5\n";
// The first of the card's two drops, into the machine. After it the card is no longer dragged but
// tapped, which swipes it.
const std::string kCardInAndSwiped =
    "drag AtmCard -1 0.8\nwait-enabled AtmCard 5\ntap AtmCard\n"
    "wait-step Text 5\n";
// Handing over the receipt makes the card draggable a second time, now to go back to the customer.
const std::string kReceiptHandedOver =
    "wait-enabled Enter 5\ntap Enter\nwait-draggable List 5\n"
    "drag List 2 0\nwait-draggable AtmCard 5\n";

class DeliverySecondVisit : public ::testing::TestWithParam<int> {
 protected:
  int burgers() const { return GetParam(); }
  std::string ToCheckout() const {
    return kToObjects + kObjectsIn + BurgersIn(burgers()) + kBoxClosed;
  }
  // Resumes and Randm are what the kitchen hands back. The other three values are leftovers of an
  // earlier packing, set on purpose so that the load can be seen to clear them.
  Delivery d{{{"Resumes", "true"},
              {"Randm", std::to_string(GetParam())},
              {"objs", "4"},
              {"DlvryBurger1", "true"},
              {"DlvryBurgerAll", "true"}}};
};

TEST_P(DeliverySecondVisit, TheOrderIsBackAtOnceAndTheBagSlidesIn) {
  // Straight after the load, before any frame.
  GameManager& gm = GameManager::Instance();
  // The preset 4 is back to 1 and the burger flags are off, so packing starts from the first
  // object; Randm alone survives, since it is the order being served.
  EXPECT_EQ(gm.objs, 1);
  EXPECT_FALSE(gm.DlvryBurger1 || gm.DlvryBurger2 || gm.DlvryBurgerAll);
  EXPECT_EQ(gm.Randm, burgers());
  for (const char* button : {"Enter", "Door2", "Box", "AtmCard"}) EXPECT_FALSE(d.ButtonOn(button));
  EXPECT_EQ(d.Alpha("Burger1"), 1);
  EXPECT_EQ(d.Alpha("Burger2"), burgers() == 2 ? 1 : 0);
  EXPECT_EQ(d.Alpha("Text1"), 0);
  EXPECT_EQ(d.MaterialAlpha("OrderText"), 0);
  for (int n = 1; n <= 6; ++n) {
    std::string i = std::to_string(n);
    EXPECT_EQ(d.Alpha("Order" + i), 1);
    EXPECT_EQ(d.Alpha("Shape" + i), 1);
    EXPECT_EQ(d.MaterialAlpha("Orders" + i), 0);
    EXPECT_EQ(d.MaterialAlpha("Shapes" + i), 0);
    EXPECT_EQ(d.MaterialAlpha("Tick" + i), 0);
  }
  EXPECT_EQ(d.Sprite("Order2").sprite, "Burger" + std::to_string(burgers()));
  ExpectAt(d.Local("Car"), kCarStop);
  EXPECT_NEAR(d.Get("Tyre1").AngleZ(), 28.94f, 1e-3);
  EXPECT_NEAR(d.Get("Tyre2").AngleZ(), 28.94f, 1e-3);
  EXPECT_EQ(d.MoverY(), 0);
  EXPECT_TRUE(d.h.Traced("step DeliveryFood.BagM"));

  ASSERT_EQ(d.h.Play("wait-step PlateM 2"), "");
  ExpectAt(d.Local("Bag"), {-0.9336682f, -0.4201506f});
  EXPECT_EQ(gm.Randm, burgers());  // not drawn again
  // The car stays parked; no arrival, no caption, no deal.
  ASSERT_EQ(d.h.Play(kToObjects + "wait 2"), "");
  ExpectAt(d.Local("Car"), kCarStop);
  for (const char* step : {"TyreStop", "OrderText", "DealShow"})
    EXPECT_FALSE(d.h.Traced("step DeliveryFood." + std::string(step))) << step;
}

// Each stage: what the player does, what then waits to be used, and what the bubble shows.
struct Stage {
  std::string play;
  // Only compared with Obj1 to Obj5. For the stages where a burger, the pizzas or nothing is
  // named, it therefore means that none of the five may be draggable.
  std::string dueNext;
  std::vector<int> ticks;
  float moverY;
};

TEST_P(DeliverySecondVisit, EachPackedPartTicksItsRowOnlyTheDueObjectBeingOffered) {
  // Packing order is not row order: Obj1 ticks row 1, Obj2 row 4, Obj3 row 3, Obj5 row 6, the
  // burgers row 2 and the closed box row 5. Obj4 ticks nothing. The ticks listed are all those
  // shown so far, and moverY is where the list has scrolled by then.
  const std::vector<Stage> stages = {
      {kToObjects, "Obj1", {}, 0},
      {"drag Obj1 -0.8 0.6\nwait-draggable Obj2 5\n", "Obj2", {1}, 0},
      {"drag Obj2 -0.8 0.6\nwait-draggable Obj3 5\n", "Obj3", {1, 4}, 0.42f},
      {"drag Obj3 -0.8 0.6\nwait-draggable Obj4 5\n", "Obj4", {1, 3, 4}, 0.42f},
      {"drag Obj4 -0.8 0.6\nwait-draggable Obj5 5\n", "Obj5", {1, 3, 4}, 0.42f},  // a free extra
      {"drag Obj5 -0.8 0.6\nwait-draggable Burger1 5\n", "Burger1", {1, 3, 4, 6}, 1.14f},
      {BurgersIn(burgers()), "Pizzas", {1, 2, 3, 4, 6}, 0},
      {kBoxClosed, "", {1, 2, 3, 4, 5, 6}, 1.17f},
  };
  for (const Stage& s : stages) {
    // The 0.7 s let the scroll and the tick's fade finish, as both are read as settled values
    // below.
    ASSERT_EQ(d.h.Play(s.play + "wait 0.7"), "") << s.dueNext;
    EXPECT_EQ(d.Ticks(), s.ticks) << s.dueNext;
    EXPECT_NEAR(d.MoverY(), s.moverY, 1e-4) << s.dueNext;
    for (int n = 1; n <= 5; ++n) {
      std::string obj = "Obj" + std::to_string(n);
      EXPECT_EQ(d.Draggable(obj), obj == s.dueNext) << obj << " while " << s.dueNext << " is due";
    }
  }
  // The counter holds the number of the object that is due, starting at 1, so five packed objects
  // leave it at 6.
  EXPECT_EQ(GameManager::Instance().objs, 6);
  ExpectArrowAt(d, {0.7414439f, 0.309862f});
}

TEST_P(DeliverySecondVisit, DroppedItemsRestInTheBagAndTravelWithIt) {
  ASSERT_EQ(d.h.Play(kToObjects + kObjectsIn + BurgersIn(burgers())), "");
  engine::GameObject& bag = d.Get("Bag");
  // The back of the bag, five objects and two burgers make eight. The order of the children is the
  // order of packing only for the objects; the burgers are always added as Burger1, then Burger2.
  ASSERT_EQ(bag.childCount(), 8);
  EXPECT_EQ(bag.Child(0)->name(), "BagBack");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(bag.Child(i)->name(), "Obj" + std::to_string(i));
  EXPECT_EQ(bag.Child(6)->name(), "Burger1");
  EXPECT_EQ(bag.Child(7)->name(), "Burger2");  // also with one burger, unseen
  // Stops at Burger1: in an order of one, Burger2 joins the bag without ever being dropped, so the
  // values a drop leaves behind cannot be expected of it.
  for (int i = 1; i <= 6; ++i) {
    const engine::GameObject& item = *bag.Child(i);
    // Dropped at order 12 with z 0, sunk behind the bag's front.
    EXPECT_EQ(item.Get<engine::SpriteRenderer>()->sortingOrder, 12) << item.name();
    EXPECT_EQ(item.localPosition.z, 0) << item.name();
    EXPECT_EQ(item.Get<engine::BoxCollider>(), nullptr) << item.name();
    ExpectAt(item.Position(), {-0.8224507f, -0.6435376f});
  }
  if (burgers() == 1) {
    EXPECT_EQ(d.Alpha("Burger2"), 0);
    EXPECT_FALSE(d.h.Traced("drop Burger2"));
  }
}

TEST_P(DeliverySecondVisit, TheBurgerRowIsTickedOnceEveryBurgerOfTheOrderIsIn) {
  ASSERT_EQ(d.h.Play(kToObjects + kObjectsIn), "");
  EXPECT_TRUE(d.Draggable("Burger1"));
  EXPECT_EQ(d.Draggable("Burger2"), burgers() == 2);
  if (burgers() == 2) {
    // The full second after the first burger shows that the tick is really held back and not just
    // late.
    ASSERT_EQ(d.h.Play("drag Burger2 -0.8 0.6\nwait-step Burger2Set 2\nwait 1"), "");
    EXPECT_FALSE(GameManager::Instance().DlvryBurgerAll);
    EXPECT_FALSE(d.h.Traced("step DeliveryFood.BurgerTick"));
    EXPECT_NEAR(d.MoverY(), 1.14f, 1e-4);
  }
  ASSERT_EQ(d.h.Play("drag Burger1 -0.8 0.6\nwait-step Burger1Set 2"), "");
  // The burger's own step does not complete the order by itself. The flag for all burgers follows
  // a frame later, which is why 0.02 s, just over one frame, is enough below.
  EXPECT_FALSE(GameManager::Instance().DlvryBurgerAll);
  ASSERT_EQ(d.h.Play("wait 0.02"), "");
  EXPECT_TRUE(GameManager::Instance().DlvryBurgerAll);
  ASSERT_EQ(d.h.Play("wait-step BurgerTick 1\nwait-step AllObjsBagChild 1\nwait 2"), "");
  // The two seconds waited above give a repeated tick about 120 frames in which to show itself.
  EXPECT_EQ(d.Count("step DeliveryFood.BurgerTick"), 1);
}

TEST_P(DeliverySecondVisit, TheBoxCanBeClosedOnlyWithThePizzaInside) {
  // The tap comes too early on purpose: the box is still disabled and must neither move nor close.
  ASSERT_EQ(d.h.Play(kToObjects + kObjectsIn + BurgersIn(burgers()) + "wait 0.6\ntap Box"), "");
  ExpectAt(d.Local("Box"), {2.609762f, -1.449868f});
  EXPECT_FALSE(d.ButtonOn("Box"));
  EXPECT_FALSE(d.h.Traced("step DeliveryFood.BoxClose"));

  ASSERT_EQ(d.h.Play("drag Pizzas 2.6 -1.5\nwait-step PizzasSet 1"), "");
  EXPECT_TRUE(d.ButtonOn("Box"));
  EXPECT_EQ(d.Sprite("Pizzas").sprite, "pizza-box");
  ExpectAt(d.Local("Pizzas"), {2.628491f, -1.972175f});
  EXPECT_EQ(d.Local("Pizzas").z, -1);
  EXPECT_EQ(d.Sprite("Pizzas").sortingOrder, 12);
  ExpectArrowAt(d, {2.068889f, -0.6779166f});

  ASSERT_EQ(d.h.Play("tap Box\nwait-step BoxClose 1"), "");
  EXPECT_FALSE(d.ButtonOn("Box"));
  // Its collider goes off with its button and returns only when the box is offered for dragging,
  // so until then a press cannot pick it up.
  EXPECT_FALSE(d.Part<engine::BoxCollider>("Box").enabled);
  EXPECT_EQ(d.Sprite("Box").sprite, "pizza-box-2");
  EXPECT_EQ(d.Alpha("Pizzas"), 0);
  EXPECT_EQ(d.Alpha("Arrow"), 0);
  // The hatch waits for its tap, and only then is the box offered, with its collider back.
  ASSERT_EQ(d.h.Play("tap Door2\nwait-enabled Door2 2"), "");
  EXPECT_FALSE(d.h.Traced("step DeliveryFood.DoorOpen"));
  ExpectArrowAt(d, {0.7414439f, 0.309862f});
  EXPECT_FALSE(d.Draggable("Box"));
  EXPECT_FALSE(d.Part<engine::BoxCollider>("Box").enabled);

  ASSERT_EQ(d.h.Play("tap Door2\nwait-step PizzasBoxD 2"), "");
  EXPECT_FALSE(d.ButtonOn("Door2"));
  EXPECT_FALSE(d.Part<engine::BoxCollider>("Door2").enabled);
  EXPECT_EQ(d.Alpha("Arrow"), 0);
  ExpectAt(d.Local("Door2"), {-1.95f, 0.9266509f});
  EXPECT_TRUE(d.Draggable("Box"));
  EXPECT_TRUE(d.Part<engine::BoxCollider>("Box").enabled);
}

TEST_P(DeliverySecondVisit, TheBoxGoesFirstThenTheBagWithEverythingInIt) {
  ASSERT_EQ(d.h.Play(ToCheckout() + "tap Door2\nwait-draggable Box 5\n"), "");
  EXPECT_FALSE(d.Draggable("Bag"));
  ASSERT_EQ(d.h.Play("drag Box 2 0\nwait-draggable Bag 2"), "");
  EXPECT_NEAR(d.Get("Box").localScale.x, 0.14f, 1e-4);
  EXPECT_EQ(d.Alpha("Box"), 0);
  EXPECT_EQ(d.Sprite("Box").sortingOrder, 16);
  engine::GameObject& bag = d.Get("Bag");
  // The contents disappear together with the box, before the bag is offered. The bag itself keeps
  // alpha 1, since the player still has to carry it.
  for (int i = 0; i < bag.childCount(); ++i)
    EXPECT_EQ(bag.Child(i)->Get<engine::SpriteRenderer>()->color.a, 0) << bag.Child(i)->name();
  EXPECT_EQ(d.Alpha("Bag"), 1);

  ASSERT_EQ(d.h.Play("drag Bag 2 0\nwait-step AtmCardDrag 2"), "");
  ExpectAt(d.Local("Bag"), {1.799527f, 0.1798188f});
  EXPECT_EQ(d.Local("Bag").z, -1);
  EXPECT_EQ(bag.Get<engine::BoxCollider>(), nullptr);
  EXPECT_NEAR(bag.localScale.x, 0.21f, 1e-4);
  EXPECT_EQ(d.Alpha("Bag"), 0);
  EXPECT_TRUE(bag.activeSelf());  // its contents were hidden with the box
  ExpectAt(d.Local("AtmMachine"), {0.03866482f, -0.7926285f});
  ExpectAt(d.Local("AtmCard"), {-1.979367f, -0.649568f});
  EXPECT_TRUE(GameManager::Instance().Atm1);
  EXPECT_TRUE(d.Draggable("AtmCard"));
}

// A card carried straight to a point (the pointer jumps there) and let go.
std::string CardTo(Vec2 at) {
  // The pause before the release gives the card a few frames to follow the pointer. to_string
  // writes six decimals, so 1.2 reaches the script as 1.200000.
  return "press-on AtmCard\nmove " + std::to_string(at.x) + " " + std::to_string(at.y) +
         "\nwait 0.1\nrelease\n";
}
// In the overlap both areas would accept the card, so which step runs there depends on the armed
// flag alone.
constexpr Vec2 kOnlyHandOver{3, 0.3f}, kOnlySlot{-0.5f, 0.5f}, kOverlap{1.2f, 0};

TEST_P(DeliverySecondVisit, TheCardDropsOnlyWhereItsArmedFlagSendsIt) {
  ASSERT_EQ(d.h.Play(ToCheckout() + kBoxAndBagHandedOver), "");
  GameManager& gm = GameManager::Instance();
  const Vec3 home = d.Local("AtmCard");
  // Due at the machine: the hand-over area ignores it; it turns upright while carried.
  ASSERT_EQ(d.h.Play("press-on AtmCard\nmove 3 0.3\nwait 0.1"), "");
  EXPECT_EQ(d.Get("AtmCard").localEuler.z, 90);
  ExpectArrowAt(d, {-1.117319f, 1.47805f});
  ASSERT_EQ(d.h.Play("release"), "");
  // Compared exactly: a miss puts the card back on its starting place, not merely near it, and
  // leaves Atm1 armed for another try.
  EXPECT_EQ(d.Local("AtmCard"), home);
  EXPECT_TRUE(gm.Atm1);
  EXPECT_EQ(d.Alpha("Arrow"), 0);
  EXPECT_NE(d.Get("AtmCard").Get<game::ButtonEffect>(), nullptr);
  EXPECT_FALSE(d.h.Traced("drop AtmCard"));

  // Where the areas overlap, the machine's row fires.
  ASSERT_EQ(d.h.Play(CardTo(kOverlap)), "");
  EXPECT_EQ(d.Count("step DeliveryFood.AtmCardAl"), 1);
  EXPECT_FALSE(d.h.Traced("step DeliveryFood.CardBM"));
  EXPECT_FALSE(gm.Atm1);
  ExpectAt(d.Local("AtmCard"), {-1.11f, 1.11f});
  EXPECT_EQ(d.Local("AtmCard").z, -1);
  EXPECT_EQ(d.Get("AtmCard").localEuler.z, 90);
  EXPECT_EQ(d.Sprite("AtmCard").sortingOrder, 16);
  // Unlike the packed objects and the bag, the card keeps its collider after the drop, because the
  // swipe that follows is a tap on the card itself.
  EXPECT_NE(d.Get("AtmCard").Get<engine::BoxCollider>(), nullptr);
  EXPECT_FALSE(d.Draggable("AtmCard"));
  EXPECT_TRUE(d.ButtonOn("AtmCard"));
  ExpectArrowAt(d, {-1.100695f, 1.536801f});

  ASSERT_EQ(d.h.Play("tap AtmCard\nwait-step Text 2\n" + kReceiptHandedOver), "");
  EXPECT_TRUE(gm.Atm2);
  // After the swipe the card has a new resting place, and a miss from now on returns it here and
  // not to where it first stood.
  const Vec3 aside = d.Local("AtmCard");
  ExpectAt(aside, {-2.25f, -0.93f});
  // Due back to the customer: now the machine's area ignores it.
  ASSERT_EQ(d.h.Play(CardTo(kOnlySlot)), "");
  EXPECT_EQ(d.Local("AtmCard"), aside);
  EXPECT_TRUE(gm.Atm2);
  EXPECT_EQ(d.Count("step DeliveryFood.AtmCardAl"), 1);

  ASSERT_EQ(d.h.Play(CardTo(kOverlap) + "wait-step AtmMachinBM 1"), "");
  EXPECT_EQ(d.Count("step DeliveryFood.CardBM"), 1);
  EXPECT_EQ(d.Count("step DeliveryFood.AtmCardAl"), 1);
  EXPECT_FALSE(gm.Atm2);
  ExpectAt(d.Local("AtmCard"), {1.216f, 0.122f});
  EXPECT_EQ(d.Get("AtmCard").localEuler.z, 90);
  EXPECT_NEAR(d.Get("AtmCard").localScale.x, 0.21f, 1e-4);
  EXPECT_EQ(d.Alpha("AtmCard"), 0);
}

TEST_P(DeliverySecondVisit, TheSwipeLightsTheScreenAndTheKeyWaitsASecond) {
  ASSERT_EQ(d.h.Play(ToCheckout() + kBoxAndBagHandedOver +
                     "drag AtmCard -1 0.8\nwait-enabled AtmCard 5\ntap AtmCard\n"
                     "wait-step CardSwipe 1"),
            "");
  EXPECT_FALSE(d.ButtonOn("AtmCard"));
  EXPECT_EQ(d.Alpha("Arrow"), 0);
  ASSERT_EQ(d.h.Play("wait-step Text 1"), "");
  // The frame of the Text step is the reference for the key's delay, because the early tap below
  // uses up frames of its own.
  const long long textFrame = d.h.world.frameCount();
  ExpectAt(d.Local("AtmCard"), {-1.15f, -1.37f});
  EXPECT_EQ(d.Alpha("Text1"), 1);
  EXPECT_EQ(d.Sprite("Text1").sprite, "screen-pay");
  // A press on the key before it is ready does nothing.
  ASSERT_EQ(d.h.Play("tap Enter"), "");
  EXPECT_FALSE(d.h.Traced("step DeliveryFood.EnterBtn"));
  // Runs up to frame 59 after Text, whatever the tap took: with Text at frame 1000 and the count
  // now at 1004, 55 frames are left. The key is still off there and comes on with the next frame,
  // a full second after Text.
  d.h.Frames(static_cast<int>(textFrame + 59 - d.h.world.frameCount()));
  EXPECT_FALSE(d.ButtonOn("Enter"));
  EXPECT_EQ(d.Alpha("Arrow"), 0);
  d.h.Frames(1);
  EXPECT_TRUE(d.ButtonOn("Enter"));
  ExpectArrowAt(d, {0.3505356f, -1.459288f});

  ASSERT_EQ(d.h.Play("tap Enter\nwait-step EnterBtn 1"), "");
  EXPECT_FALSE(d.ButtonOn("Enter"));
  EXPECT_EQ(d.Alpha("Arrow"), 0);
  EXPECT_EQ(d.Sprite("Text1").sprite, "complete_");
  // The receipt is offered when the card has moved aside, before it has finished rising.
  ASSERT_EQ(d.h.Play("wait-step SlipDrag 1"), "");
  EXPECT_TRUE(d.Draggable("List"));
  EXPECT_EQ(d.Sprite("List").sortingOrder, 35);
  // At least 0.1 below its final height, so the receipt is still rising although it can already be
  // dragged.
  EXPECT_LT(d.Local("List").y, 2.156f - 0.1f);
  ASSERT_EQ(d.h.Play("wait 0.7"), "");
  ExpectAt(d.Local("List"), {0.019f, 2.156f});

  ASSERT_EQ(d.h.Play("drag List 2 0\nwait-step AtmAgainD 1"), "");
  ExpectAt(d.Local("List"), {1.175f, 0.912f});
  EXPECT_EQ(d.Sprite("List").sortingOrder, 16);
  EXPECT_NEAR(d.Get("List").localScale.x, 0.21f, 1e-4);
  EXPECT_EQ(d.Alpha("List"), 0);
  // The second card flag is armed only when the receipt has been handed over, so the card cannot
  // go back to the customer earlier.
  EXPECT_TRUE(GameManager::Instance().Atm2);
  EXPECT_TRUE(d.Draggable("AtmCard"));
}

TEST_P(DeliverySecondVisit, TheCustomerDrivesOffAndNextUnlocksTheDrinksBoard) {
  ASSERT_EQ(d.h.Play(ToCheckout() + kBoxAndBagHandedOver + kCardInAndSwiped + kReceiptHandedOver +
                     "drag AtmCard 2 0\nwait-step CarBM 3"),
            "");
  ExpectAt(d.Local("AtmMachine"), {8.5f, -0.7926285f});
  for (int n = 1; n <= 6; ++n) {
    std::string i = std::to_string(n);
    EXPECT_EQ(d.Alpha("Order" + i), 0);
    EXPECT_EQ(d.Alpha("Shape" + i), 0);
    EXPECT_EQ(d.MaterialAlpha("Orders" + i), 0);
    EXPECT_EQ(d.MaterialAlpha("Shapes" + i), 0);
    EXPECT_EQ(d.MaterialAlpha("Tick" + i), 0);
  }
  EXPECT_EQ(d.Tweening("Tyre1"), 1);
  EXPECT_TRUE(d.Part<engine::AudioSource>("Car").isPlaying());
  // One button serves both visits. It still leads to the kitchen here, and only when the car has
  // gone is it pointed at Next2Scene, which leads to the level selection.
  EXPECT_EQ(d.Part<game::TapButton>("NextBtn").TouchUp, "NextScene");

  const double leftAt = d.h.world.time();
  ASSERT_EQ(d.h.Play("wait-step NextBtnM 4"), "");
  EXPECT_NEAR(d.h.world.time() - leftAt, 3, 0.02);
  ExpectAt(d.Local("Car"), {-8.1f, -0.514661f});
  EXPECT_FALSE(d.Part<engine::AudioSource>("Car").isPlaying());
  EXPECT_EQ(d.Part<game::TapButton>("NextBtn").TouchUp, "Next2Scene");
  // Reaching the end is not enough: the unlock is stored by the tap on the button.
  EXPECT_FALSE(d.h.store.HasKey("lock"));

  ASSERT_EQ(d.h.Play("wait 1.2\ntap NextBtn\nwait-step Next2Scene 1"), "");
  EXPECT_EQ(d.h.store.GetInt("lock"), 1);
  EXPECT_TRUE(GameManager::Instance().Resumes);
  EXPECT_EQ(d.h.loads, (std::vector<int>{2, 1}));
  EXPECT_FALSE(d.h.Traced("step DeliveryFood.NextScene"));
}

TEST_P(DeliverySecondVisit, AnItemLetGoOutsideItsAreaGoesHomeToBeTriedAgain) {
  ASSERT_EQ(d.h.Play(kToObjects), "");
  const Vec3 home = d.Local("Obj1");
  ASSERT_EQ(d.h.Play("press-on Obj1\nmove 3 1\nwait 0.1"), "");
  // A carried item is drawn at order 50 and z -1, in front of the rest. Both the place and the
  // order, 10, come back when it is let go outside.
  EXPECT_EQ(d.Sprite("Obj1").sortingOrder, 50);
  EXPECT_EQ(d.Get("Obj1").Position().z, -1);
  ExpectArrowAt(d, {-0.9089117f, 1.16125f});
  ASSERT_EQ(d.h.Play("release"), "");
  EXPECT_EQ(d.Local("Obj1"), home);
  EXPECT_EQ(d.Sprite("Obj1").sortingOrder, 10);
  EXPECT_EQ(d.Alpha("Arrow"), 0);
  EXPECT_TRUE(d.Draggable("Obj1"));
  EXPECT_NE(d.Get("Obj1").Get<game::ButtonEffect>(), nullptr);

  // An object out of turn matches no row, even carried into the bag's area.
  d.Get("Obj3").Add<game::DragDlevry>();
  ASSERT_EQ(d.h.Play("press-on Obj3\nmove -0.8 0.6\nwait 0.1\nrelease"), "");
  EXPECT_FALSE(d.h.Traced("drop Obj3"));
  EXPECT_NEAR(d.Get("Obj3").Position().x, -0.8f, 0.02);
  EXPECT_EQ(GameManager::Instance().objs, 1);

  // The failed attempts leave no trace: the same item now goes in and the count moves to 2.
  ASSERT_EQ(d.h.Play("drag Obj1 -0.8 0.6\nwait-step AgainD 1"), "");
  EXPECT_EQ(GameManager::Instance().objs, 2);
}

INSTANTIATE_TEST_SUITE_P(Burgers, DeliverySecondVisit, ::testing::Values(1, 2),
                         [](const auto& info) { return "Randm" + std::to_string(info.param); });

// ---- the bag's contents ----

// However many children the bag has, BoxClr hides at most the first eight and only those that
// exist.
struct BagCase {
  // Added to the one child the bag has from the scene file, so 2 here means three children and 8
  // means nine.
  int extraChildren;
  // How many of the first children must end at alpha 0. With nine children it is 8, and the ninth
  // must keep alpha 1.
  int hidden;
};

class DeliveryBagContents : public ::testing::TestWithParam<BagCase> {};

TEST_P(DeliveryBagContents, BoxClrHidesOnlyWhatTheBagHolds) {
  Delivery d{{{"Resumes", "true"}, {"Randm", "1"}}};
  engine::GameObject& bag = d.Get("Bag");
  for (int i = 0; i < GetParam().extraChildren; ++i)
    d.h.world.Create("Extra" + std::to_string(i), &bag)->Add<engine::SpriteRenderer>();
  const int children = bag.childCount();
  // Sent directly, without packing anything, so the bag holds just the children counted above.
  d.h.world.SendMessage(d.h.Find("DeliveryFood"), "BoxClr");
  for (int i = 0; i < children; ++i)
    EXPECT_EQ(bag.Child(i)->Get<engine::SpriteRenderer>()->color.a, i < GetParam().hidden ? 0 : 1)
        << bag.Child(i)->name();
  EXPECT_EQ(d.Alpha("Box"), 0);
  EXPECT_TRUE(d.Draggable("Bag"));
}

INSTANTIATE_TEST_SUITE_P(Children, DeliveryBagContents,
                         ::testing::Values(BagCase{0, 1}, BagCase{2, 3}, BagCase{8, 8}),
                         [](const auto& info) {
                           return std::to_string(info.param.extraChildren + 1) + "Children";
                         });

// ---- the scene file ----

class DeliveryMissingObject : public ::testing::TestWithParam<const char*> {};

// Loads a copy of the scene file that lacks one object. It passes only if a LoadError names that
// object: a load that succeeds is reported as a failure, and an exception of another type is not
// caught here and fails the test too.
TEST_P(DeliveryMissingObject, FailsTheLoadNamingIt) {
  std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                               ("delivery-without-" + std::string(GetParam()) + ".json");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the loader opens it. The object's name in the file name keeps the cases from overwriting each
  // other.
  std::ofstream(file) << testing_support::SceneWithout("02-delivery.json", GetParam()).dump(1);
  engine::Registry registry;
  game::RegisterAll(registry);
  engine::SceneLoader loader(registry, FOODTRUCK_SOURCE_ASSETS);
  engine::World world;
  // The manager is shared by all tests in the process, so what an earlier one left in it must not
  // decide how this load goes.
  GameManager::ResetForTests();
  try {
    loader.BuildFile(world, file);
    ADD_FAILURE() << "the scene loaded without \"" << GetParam() << "\"";
  } catch (const engine::LoadError& e) {
    // The name is looked for with its quotes, so that Box, say, is not taken as found inside a
    // longer name.
    EXPECT_NE(std::string(e.what()).find("\"" + std::string(GetParam()) + "\""), std::string::npos)
        << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(DeliveryScene, DeliveryMissingObject,
                         ::testing::Values("Mover", "Tick6", "Orders4", "Shape3", "Obj5", "Pizzas",
                                           "Box", "Tyre2", "Door2", "Enter", "List", "Text1",
                                           "Arrow", "TaskP7"));

}  // namespace
