// The customer-service steps carried by another controller than the delivery one: a stand whose
// order has three rows without pills, whose bag leaves with what it holds, whose card drop into
// the machine is not praised and whose card flags are the drinks scene's. Its world is built
// here, so only the shared steps and the stand's variant are at work.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_manager.hpp"
#include "core/tweens.hpp"
#include "customer/checkout_drops.hpp"
#include "customer/customer_service.hpp"
#include "interaction/button_effect.hpp"
#include "interaction/drag_item.hpp"
#include "interaction/tap_button.hpp"
#include "platform/audio_source.hpp"
#include "platform/collider.hpp"
#include "platform/log.hpp"
#include "platform/particles.hpp"
#include "platform/sprite.hpp"
#include "platform/tween/tween_system.hpp"
#include "platform/world.hpp"

using engine::GameObject;
using engine::Vec2;
using game::GameManager;

namespace {

// The stand's own drag component, which Stand::kService adds to objects through makeDraggable.
// Rows is only declared here because its rows are built from Stand::kService, and Stand in turn
// names this class; defining Rows after Stand breaks that circle.
class StandDrag : public game::DragItem<StandDrag> {
 public:
  static constexpr std::string_view kTypeName = "StandDrag";
  static constexpr game::DragStyle kStyle{.controller = "Stand", .hideArrowOnRelease = false};
  static std::span<const game::DragRow> Rows();
};

class Stand : public engine::Script<Stand>, public game::CustomerService {
 public:
  static constexpr std::string_view kTypeName = "Stand";
  // The variant handed to the shared steps. It has to be a compile-time constant, because it is
  // also the template argument of kServiceRows and CheckoutRows. The card flags are member
  // pointers, so the shared steps and the drag rows read and write whichever GameManager fields
  // are named here.
  static constexpr game::ServiceVariant kService{
      .bagX = -2.76f,
      .afterBag = "Packed",
      .afterDoor = "HandOver",
      .bagLeaves = true,
      .firstCard = &GameManager::AtmDring1,
      .secondCard = &GameManager::AtmDring2,
      .makeDraggable = &game::MakeDraggable<StandDrag>,
      .orderRows = 3,
      .rowsHaveShapes = false,
      .afterCar = "Ended",
      .bagArrow = {1, 1},
      .cardInArrow = {-1, 2},
      .receiptArrow = {1, 1},
      .cardBackArrow = {1, 1},
      .praiseCardIn = false,
  };
  // Joins the stand's four steps to the shared ones. Packed, HandOver and Ended must be spelt as
  // in kService, which names them as strings; the arrival ends in OrderText. The array is static
  // because the returned span only points into it.
  static std::span<const engine::Step<Stand>> Steps() {
    using S = engine::Step<Stand>;
    static constexpr auto kSteps = game::WithServiceSteps<Stand>(
        std::array{S{"OrderText", &Stand::Noted}, S{"Packed", &Stand::Noted},
                   S{"HandOver", &Stand::Noted}, S{"Ended", &Stand::Noted}});
    return kSteps;
  }

  // Base classes are constructed before members, so CustomerService receives a reference to tweens
  // before that object exists. Its constructor may keep the reference but must not use it yet.
  game::Tweens tweens{*this};
  Stand() : CustomerService(*this, tweens, kService, game::customer::kServiceRows<kService>) {}
  void Arrive() {
    WheelSpin();
    DriveIn();
  }

 private:
  void Noted() {}  // the trace shows which step ran
};

std::span<const game::DragRow> StandDrag::Rows() {
  // Built once from the variant and kept for the whole run, since the caller receives a span into
  // this array and not a copy.
  static const std::array<game::DragRow, 4> kRows = game::CheckoutRows<Stand::kService>();
  return kRows;
}

class StandScene : public ::testing::Test {
 protected:
  StandScene() {
    GameManager::ResetForTests();
    // The listener is added before any object is created, so steps run while the scene is being
    // built would be in the trace too.
    listener_ =
        engine::GlobalTrace().AddListener([this](std::string_view kind, std::string_view t) {
          trace.push_back(std::string(kind) + " " + std::string(t));
        });
    GameObject* car = Sprite("Car", nullptr, {6, -0.514661f});
    car->Add<engine::AudioSource>()->loop = true;
    Sprite("Tyre1", car, {0.31f, -0.11f});
    Sprite("Tyre2", car, {2.81f, -0.11f});
    GameObject* bag = Sprite("Bag", nullptr, {-7.5f, -0.4201506f});
    bag->Add<engine::BoxCollider>();
    Sprite("Cup", bag, {0, 0});
    Button(Sprite("Door2", nullptr, {2.25f, 0.9266509f}), "DoorOpen");
    GameObject* machine = Sprite("AtmMachine", nullptr, {8.5f, -0.7926285f});
    Sprite("Text1", machine, {0.03f, 0.64f});
    Button(Sprite("Enter", machine, {0.34f, -1.02f}), "EnterBtn");
    Sprite("List", machine, {0.019f, 0.25f})->Add<engine::BoxCollider>();
    Button(Sprite("AtmCard", nullptr, {6.5f, -0.649568f}), "CardSwipe");
    Sprite("Arrow", nullptr, {0, 0});
    // Four rows, one more than the stand's orderRows of 3: the fourth shows that the departure
    // leaves alone what is not part of the order.
    for (int n = 1; n <= 4; ++n) {
      std::string i = std::to_string(n);
      for (const char* row : {"Order", "Shape", "Orders", "Shapes", "Tick"})
        Sprite(row + i, nullptr, {});
    }
    for (int k = 1; k <= 13; ++k)
      world.Create("TaskP" + std::to_string(k))->Add<engine::ParticleEmitter>();
    for (int m = 1; m <= 7; ++m)
      world.Create("Front" + std::to_string(m))->Add<engine::AudioSource>();
    for (int n = 1; n <= 5; ++n)
      world.Create("Task" + std::to_string(n))->Add<engine::AudioSource>();
    stand = world.Create("Stand")->Add<Stand>();
  }
  // The listener captures this fixture while the trace is global, so it must go before the fixture
  // does; otherwise a later test's trace line would be pushed into a destroyed vector.
  ~StandScene() override { engine::GlobalTrace().RemoveListener(listener_); }

  GameObject* Sprite(const std::string& name, GameObject* parent, Vec2 at) {
    GameObject* o = world.Create(name, parent);
    o->localPosition = {at.x, at.y, 0};
    o->Add<engine::SpriteRenderer>();
    return o;
  }
  void Button(GameObject* o, const char* message) {
    o->Add<engine::BoxCollider>();
    auto* b = o->Add<game::TapButton>();
    b->targetObject = world.Find("Stand");
    b->TouchUp = message;
    b->SetEnabled(false);
  }
  void Send(std::string_view step) { world.SendMessage(&stand->gameObject(), step); }
  // Counts sixty frames to the second, rounded to the nearest frame: 3.05 s gives 183 frames,
  // three more than a three-second move needs. Without the added half, a product just under a
  // whole number would lose a frame.
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world.Frame();
  }
  bool Traced(const std::string& line) const {
    return std::find(trace.begin(), trace.end(), line) != trace.end();
  }
  // Uses FindAny, so the bag can still be inspected after it has been switched off. The result is
  // dereferenced unchecked, so the name must exist.
  GameObject& Get(const std::string& name) const { return *world.FindAny(name); }
  float Alpha(const std::string& name) const {
    return Get(name).Get<engine::SpriteRenderer>()->color.a;
  }
  float MaterialAlpha(const std::string& name) const {
    return Get(name).Get<engine::SpriteRenderer>()->material->color.a;
  }
  // Carries the card from where it stands straight to `at`, one frame each.
  void CarryCardTo(Vec2 at) {
    // Press, move and release each get a frame of their own, so the drag sees them one after
    // another. Pointer events are in screen coordinates, hence the conversion from the card's
    // world position.
    world.input.Queue(
        {engine::PointerEvent::Press, world.WorldToScreen(Get("AtmCard").Position().xy())});
    world.Frame();
    world.input.Queue({engine::PointerEvent::Move, world.WorldToScreen(at)});
    world.Frame();
    world.input.Queue({engine::PointerEvent::Release, world.WorldToScreen(at)});
    world.Frame();
  }
  int Praised() const {
    int playing = 0;
    for (int k = 1; k <= 13; ++k)
      playing += Get("TaskP" + std::to_string(k)).Get<engine::ParticleEmitter>()->isPlaying();
    return playing;
  }

  engine::World world;
  Stand* stand = nullptr;
  std::vector<std::string> trace;

 private:
  int listener_ = 0;
};

TEST_F(StandScene, TheArrivalEndsInTheStandsOwnOrderText) {
  stand->Arrive();
  EXPECT_TRUE(Get("Car").Get<engine::AudioSource>()->isPlaying());
  Seconds(3.05);
  EXPECT_NEAR(Get("Car").localPosition.x, 0.9408963f, 1e-4);
  auto& tweens = engine::tween::TweenSystem::Of(world);
  EXPECT_EQ(tweens.Count(Get("Tyre1")) + tweens.Count(Get("Tyre2")), 0);
  EXPECT_FALSE(Get("Car").Get<engine::AudioSource>()->isPlaying());
  auto tyreStop = std::find(trace.begin(), trace.end(), "step Stand.TyreStop");
  ASSERT_NE(tyreStop, trace.end());
  // The search starts at TyreStop, so an OrderText traced before the wheels stopped would not
  // count.
  EXPECT_NE(std::find(tyreStop, trace.end(), "step Stand.OrderText"), trace.end());
}

TEST_F(StandScene, TheVariantPlacesTheBagAndNamesTheStepsThatFollow) {
  Send("BagM");
  Seconds(1.55);
  EXPECT_NEAR(Get("Bag").localPosition.x, -2.76f, 1e-4);
  EXPECT_TRUE(Traced("step Stand.Packed"));
  Send("DoorOpen");
  Seconds(0.55);
  EXPECT_TRUE(Traced("step Stand.HandOver"));

  // This bag leaves with what it holds.
  Send("BagClr");
  EXPECT_FALSE(Get("Bag").activeSelf());
  EXPECT_EQ(world.Find("Cup"), nullptr);
  Seconds(0.55);
  // The variant's first flag is armed and the delivery scene's Atm1 stays false, which shows that
  // the shared step goes through the member pointer and not a fixed field.
  EXPECT_TRUE(GameManager::Instance().AtmDring1);
  EXPECT_FALSE(GameManager::Instance().Atm1);
  EXPECT_NE(Get("AtmCard").Get<StandDrag>(), nullptr);
  EXPECT_NE(Get("AtmCard").Get<game::ButtonEffect>(), nullptr);
}

TEST_F(StandScene, TheCardRowsFollowTheStandsFlagsAndPraiseOnlyTheReturn) {
  // BagClr alone brings the card out and arms the first flag, so the bag and door steps are
  // skipped here.
  Send("BagClr");
  Seconds(0.55);
  ASSERT_NE(Get("AtmCard").Get<StandDrag>(), nullptr);
  CarryCardTo({1.2f, 0});  // where the machine's and the hand-over areas overlap
  EXPECT_TRUE(Traced("step Stand.AtmCardAl"));
  EXPECT_FALSE(Traced("step Stand.CardBM"));
  EXPECT_FALSE(GameManager::Instance().AtmDring1);
  EXPECT_EQ(Praised(), 0);
  EXPECT_TRUE(Get("AtmCard").Get<game::TapButton>()->enabled());

  Get("AtmCard").Get<game::TapButton>()->SetEnabled(false);  // as the swipe does
  Send("AtmAgainD");
  EXPECT_TRUE(GameManager::Instance().AtmDring2);
  // The same point as the first drop, yet now the hand-over row fires: only the armed flag has
  // changed, from AtmDring1 to AtmDring2.
  CarryCardTo({1.2f, 0});
  EXPECT_TRUE(Traced("step Stand.CardBM"));
  EXPECT_FALSE(GameManager::Instance().AtmDring2);
  EXPECT_EQ(Praised(), 1);
}

TEST_F(StandScene, TheDepartureClearsOnlyTheStandsRowsAndEndsInItsOwnStep) {
  Send("CarBM");
  for (int n = 1; n <= 4; ++n) {
    std::string i = std::to_string(n);
    // Rows 1 to 3 go to 0 and row 4 stays at 1. The Shape pictures keep 1 in every row because
    // rowsHaveShapes is false, while the dealt Shapes are cleared with the rest of their row.
    const float cleared = n <= 3 ? 0 : 1;
    EXPECT_EQ(Alpha("Order" + i), cleared) << n;
    EXPECT_EQ(Alpha("Shape" + i), 1) << n;  // this order has no pills
    EXPECT_EQ(MaterialAlpha("Orders" + i), cleared) << n;
    EXPECT_EQ(MaterialAlpha("Shapes" + i), cleared) << n;
    EXPECT_EQ(MaterialAlpha("Tick" + i), cleared) << n;
  }
  EXPECT_TRUE(Get("Car").Get<engine::AudioSource>()->isPlaying());
  Seconds(3.05);
  // The car was not driven in first and leaves from x 6, so the place it ends at does not depend
  // on where it started.
  EXPECT_NEAR(Get("Car").localPosition.x, -8.1f, 1e-4);
  EXPECT_TRUE(Traced("step Stand.Ended"));
  EXPECT_FALSE(Get("Car").Get<engine::AudioSource>()->isPlaying());
}

}  // namespace
