// The frame loop, behaviour entries, messages, routines, removal and scene loads.
#include <gtest/gtest.h>

#include "platform/behaviour.hpp"
#include "platform/collider.hpp"
#include "platform/log.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"
#include "test_behaviours.hpp"

using engine::GameObject;
using engine::World;
using testing_support::Recorder;

namespace {

// Steps small worlds one frame at a time and checks when things happen: behaviour entries,
// messages, routines, pointer input, triggers, removals and scene loads. Recorder components write
// "Object.Entry" lines to a static journal, which the fixture clears before each of its tests,
// while Waiter and Hider note frame numbers instead. Several requests, such as removing a
// component or loading a scene, finish only at the end of a frame, so tests look both before and
// after the Frame() call that completes them. Frame numbers written out in the tests count from a
// newly made world.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { Recorder::Journal().clear(); }
  std::vector<std::string>& journal() { return Recorder::Journal(); }
  bool Saw(const std::string& s) {
    return std::find(journal().begin(), journal().end(), s) != journal().end();
  }
  World world;
};

// Counts frames in a routine so tests can see when a wait ended.
class Waiter : public engine::Script<Waiter> {
 public:
  static constexpr std::string_view kTypeName = "Waiter";
  static std::span<const engine::Step<Waiter>> Steps() { return {}; }
  // Read when the routine reaches its wait, so a test sets it before calling StartRoutine. Left at
  // 0, the wait ends in the next frame.
  double seconds = 0;
  // -1 means "not yet"; tests run frames until resumedAt is no longer negative.
  long long resumedAt = -1, startedAt = -1;
  int steps = 0;
  // A member coroutine that uses this Waiter each time it resumes, so it must not be resumed once
  // the Waiter is destroyed. It has no end of its own: after the wait it adds one to steps per
  // frame until its behaviour goes away.
  engine::Routine Run() {
    startedAt = world().frameCount();
    co_await engine::Wait(seconds);
    resumedAt = world().frameCount();
    for (;;) {
      ++steps;
      co_await engine::NextFrame();
    }
  }
};

// Hides "Panel" and starts a wait in its Begin, noting the clock it began with.
class Hider : public engine::Script<Hider> {
 public:
  static constexpr std::string_view kTypeName = "Hider";
  static std::span<const engine::Step<Hider>> Steps() { return {}; }
  long long begunAt = -1;
  double begunTime = -1;
  // Has to be set before Begin runs. A scene builder can do so after adding the Hider, because
  // adding runs Init but not Begin.
  Waiter* waiter = nullptr;
  // Needs an active object named "Panel", since Find returns null for hidden ones. The clock is
  // noted here because it reads differently once the load is over.
  void Begin() override {
    begunAt = world().frameCount();
    begunTime = world().time();
    world().Find("Panel")->SetActive(false);
    waiter->StartRoutine(waiter->Run());
  }
};

}  // namespace

TEST_F(WorldTest, InitAtCreationBeginBeforeFirstTickThenTickEveryFrame) {
  GameObject* a = world.Create("A");
  a->Add<Recorder>();
  EXPECT_EQ(journal(), (std::vector<std::string>{"A.Init"}));
  world.Frame();
  world.Frame();
  // Comparing the whole journal pins down counts as well as order: two frames give one Begin, and
  // the first Tick falls in the same frame as that Begin.
  EXPECT_EQ(journal(), (std::vector<std::string>{"A.Init", "A.Begin", "A.Tick", "A.Tick"}));
}

TEST_F(WorldTest, BehaviourOnInactiveObjectBeginsWhenActivated) {
  GameObject* a = world.Create("A");
  a->SetActive(false);
  a->Add<Recorder>();
  world.Frame();
  EXPECT_FALSE(Saw("A.Begin"));
  // Enabled is reported inside this call, before another frame runs, whereas Begin waits for the
  // next frame.
  a->SetActive(true);
  EXPECT_TRUE(Saw("A.Enabled"));
  world.Frame();
  EXPECT_TRUE(Saw("A.Begin"));
  EXPECT_TRUE(Saw("A.Tick"));
}

// The child's own active flag is never touched. Being under an inactive parent is enough to
// disable its behaviours and hide it from Find, while FindAny still returns it.
TEST_F(WorldTest, DeactivatingAParentDisablesItsChildrensBehaviours) {
  GameObject* parent = world.Create("P");
  GameObject* child = world.Create("C", parent);
  child->Add<Recorder>();
  parent->SetActive(false);
  EXPECT_TRUE(Saw("C.Disabled"));
  EXPECT_EQ(world.Find("C"), nullptr);
  EXPECT_EQ(world.FindAny("C"), child);
}

TEST_F(WorldTest, FindSeesOnlyActiveObjectsAtTheMomentOfTheCall) {
  GameObject* first = world.Create("Same");
  GameObject* second = world.Create("Same");
  // With two objects of the same name the earlier one wins for as long as it is active.
  EXPECT_EQ(world.Find("Same"), first);
  first->SetActive(false);
  EXPECT_EQ(world.Find("Same"), second);
  EXPECT_EQ(world.Find("Nobody"), nullptr);
}

TEST_F(WorldTest, RemovalTakesEffectAtTheEndOfTheFrame) {
  GameObject* a = world.Create("A");
  auto* r = a->Add<Recorder>();
  auto* col = a->Add<engine::BoxCollider>();
  world.Frame();
  a->Remove(r);
  a->Remove(col);
  EXPECT_EQ(a->Get<Recorder>(), nullptr);  // gone for lookups at once
  EXPECT_EQ(a->components().size(), 2u);   // but still stored until the frame ends
  // Completes the removal, so r and col must not be used after this call.
  world.Frame();
  EXPECT_TRUE(a->components().empty());
}

TEST_F(WorldTest, EachListFollowsComponentsAndObjectsAsTheyComeAndGo) {
  using engine::BoxCollider;
  // What Each<T> must equal: Get<T> of every live object, in scene order.
  auto expected = [&] {
    // Built afresh from the current objects at each call, so the same comparison works after each
    // change.
    std::vector<BoxCollider*> out;
    for (GameObject* o : world.Objects())
      if (auto* c = o->Get<BoxCollider>()) out.push_back(c);
    return out;
  };
  GameObject* a = world.Create("A");
  GameObject* b = world.Create("B");
  GameObject* c = world.Create("C", b);
  EXPECT_TRUE(world.Each<BoxCollider>().empty());
  auto* bFirst = b->Add<BoxCollider>();
  b->Add<BoxCollider>();  // an object's second collider is not listed: Get finds the first
  a->Add<BoxCollider>();
  c->Add<BoxCollider>();
  // The colliders were added in the order B, A, C, but the list must follow the scene: A, B, C.
  // Four colliders on three objects give three entries.
  EXPECT_EQ(world.Each<BoxCollider>(), expected());
  EXPECT_EQ(world.Each<BoxCollider>().size(), 3u);
  b->Remove(bFirst);  // the second one takes its place at once
  EXPECT_EQ(world.Each<BoxCollider>(), expected());
  world.Frame();
  EXPECT_EQ(world.Each<BoxCollider>(), expected());
  world.Destroy(b);  // with its child
  // Spelled out instead of using expected(), so the check does not depend on whether Objects()
  // still holds B and C before the frame ends.
  EXPECT_EQ(world.Each<BoxCollider>(), std::vector<BoxCollider*>{a->Get<BoxCollider>()});
  world.Frame();
  EXPECT_EQ(world.Each<BoxCollider>(), expected());
  // Lists of other types are kept apart.
  a->Add<Recorder>();
  EXPECT_EQ(world.Each<Recorder>().size(), 1u);
  EXPECT_EQ(world.Each<BoxCollider>().size(), 1u);
}

TEST_F(WorldTest, DestroyedObjectsLeaveWithTheirChildrenAtTheEndOfTheFrame) {
  GameObject* p = world.Create("P");
  world.Create("C", p);
  world.Destroy(p);
  // The child is out of reach for Find at once, though the objects themselves leave only with the
  // frame.
  EXPECT_EQ(world.Find("C"), nullptr);
  world.Frame();
  EXPECT_TRUE(world.Objects().empty());
}

// Messages are delivered during the call, so no frame is needed. Each of the two Recorders on A
// answers, which doubles the entries. An unknown name and an empty one are ignored without an
// entry.
TEST_F(WorldTest, SendMessageReachesEveryBehaviourThatListsTheMethod) {
  GameObject* a = world.Create("A");
  a->Add<Recorder>();
  a->Add<Recorder>();
  journal().clear();
  world.SendMessage(a, "Ping");
  world.SendMessage(a, "Number", 7);
  world.SendMessage(a, "NoSuchStep");
  world.SendMessage(a, "");
  EXPECT_EQ(journal(), (std::vector<std::string>{"A.Ping", "A.Ping", "A.Number 7", "A.Number 7"}));
}

TEST_F(WorldTest, StepsAreTracedWithTheirClass) {
  std::vector<std::string> steps;
  // Keeps only the "step" kind, as the trace carries other kinds too. The listener refers to a
  // local vector and so must be removed before the test ends.
  int id = engine::GlobalTrace().AddListener([&](std::string_view kind, std::string_view text) {
    if (kind == "step") steps.emplace_back(text);
  });
  // The condition runs first and creates A with its Recorder, so Find("A") has an object to
  // return. The trace names the class, "Recorder.Ping", where the journal would name the object.
  world.SendMessage(world.Create("A")->Add<Recorder>() ? world.Find("A") : nullptr, "Ping");
  engine::GlobalTrace().RemoveListener(id);
  EXPECT_EQ(steps, (std::vector<std::string>{"Recorder.Ping"}));
}

struct WaitCase {
  double seconds;
  long long framesLater;
};

class RoutineWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWait, ResumesInTheFirstFrameAtWhichTheTimeHasPassed) {
  World world;
  auto* w = world.Create("W")->Add<Waiter>();
  // Gives the Waiter a frame to begin in before its routine starts, so the count does not include
  // start-up.
  world.Frame();
  w->seconds = GetParam().seconds;
  w->StartRoutine(w->Run());
  long long start = world.frameCount();
  // The limit of 200 frames is well above the longest case, 60. A wait that never ends leaves
  // resumedAt at -1 and fails the comparison instead of hanging the test.
  for (int i = 0; i < 200 && w->resumedAt < 0; ++i) world.Frame();
  EXPECT_EQ(w->resumedAt - start, GetParam().framesLater);
}

// Waits round up to whole frames of 1/60 second: 0.5 is exactly 30 frames, while 0.51 is 30.6 and
// so takes 31. Zero still costs one frame.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWait,
                         ::testing::Values(WaitCase{0, 1},        // never in the same frame
                                           WaitCase{1.0 / 60, 1}, // exactly one frame time
                                           WaitCase{0.5, 30}, WaitCase{0.51, 31},
                                           WaitCase{1, 60}));

TEST_F(WorldTest, RoutinesEndWithTheirBehaviour) {
  GameObject* a = world.Create("W");
  auto* w = a->Add<Waiter>();
  w->StartRoutine(w->Run());
  world.Frame();
  world.Frame();
  // Read before the removal, since w may not be touched afterwards. A count above zero proves that
  // the routine was running when its behaviour was removed.
  int before = w->steps;
  EXPECT_GT(before, 0);
  a->Remove(w);
  world.Frame();  // the behaviour is gone; its routine must not touch it
  world.Frame();
  // No value is left to compare, because w is gone; the test passes if both frames run without a
  // crash.
  SUCCEED();
}

TEST_F(WorldTest, SceneLoadRequestedInAFrameHappensAtItsEndAndKeepsPersistentObjects) {
  int built = 0;
  // The builder keeps a reference to a local counter, so no scene may be loaded after the test
  // body has ended.
  world.SetSceneBuilder([&](World& w, int index) {
    ++built;
    w.Create("Scene" + std::to_string(index));
  });
  // Loads at once, unlike LoadScene below, which only records the request. It counts as the first
  // load.
  world.LoadSceneNow(1);
  GameObject* music = world.Create("Music");
  music->persistent = true;
  GameObject* old = world.Find("Scene1");
  auto* w = old->Add<Waiter>();
  w->seconds = 0;
  // Leaves a routine active in the scene about to be dropped, so the later frames would show it if
  // a routine outlived its object.
  w->StartRoutine(w->Run());
  world.LoadScene(2);
  EXPECT_EQ(world.sceneIndex(), 1);  // not yet
  world.Frame();
  EXPECT_EQ(world.sceneIndex(), 2);
  EXPECT_EQ(world.Find("Scene1"), nullptr);
  EXPECT_NE(world.Find("Scene2"), nullptr);
  // Compares pointers: the persistent object must be the same one, not a new one of the same name.
  EXPECT_EQ(world.Find("Music"), music);
  EXPECT_EQ(built, 2);
  world.Frame();  // the old routine is gone with its scene
  // Every load counts, the same scene again too: that is how a renderer knows a new one began.
  EXPECT_EQ(world.sceneLoads(), 2);
  world.LoadSceneNow(2);
  EXPECT_EQ(world.sceneLoads(), 3);
}

// The first picture of a scene is drawn right after its load: by then its behaviours have begun
// (a panel their Begin hides never shows), on the clock of the next frame, as they always did.
TEST_F(WorldTest, ALoadedScenesBehavioursBeginBeforeItsFirstPictureOnTheNextFramesClock) {
  Hider* hider = nullptr;
  world.SetSceneBuilder([&](World& w, int) {
    w.Create("Panel");
    GameObject* o = w.Create("Hider");
    hider = o->Add<Hider>();
    hider->waiter = o->Add<Waiter>();
    hider->waiter->seconds = 0.5;
  });
  world.Frame();
  world.Frame();
  world.LoadScene(1);
  world.Frame();  // frame 3 loads the scene at its end
  ASSERT_NE(hider, nullptr);
  EXPECT_EQ(world.Find("Panel"), nullptr);
  // Begin sees frame 4 although the load happens at the end of frame 3. The clock is moved on only
  // while the new behaviours begin, which is why frameCount() still reads 3 below.
  EXPECT_EQ(hider->begunAt, 4);
  EXPECT_DOUBLE_EQ(hider->begunTime, 4.0 * World::kFrameTime);
  EXPECT_EQ(world.frameCount(), 3);  // the clock itself has not moved
  EXPECT_DOUBLE_EQ(world.time(), 3.0 * World::kFrameTime);
  for (int i = 0; i < 100 && hider->waiter->resumedAt < 0; ++i) world.Frame();
  EXPECT_EQ(hider->waiter->startedAt, 4);
  // Half a second is 30 frames, counted from frame 4, so the routine resumes in frame 34. Counting
  // from the load itself would give 33.
  EXPECT_EQ(hider->waiter->resumedAt, 4 + 30);  // half a second after the frame it began in
  EXPECT_EQ(hider->begunAt, 4);                 // and only once
}

TEST_F(WorldTest, PointerEntriesGoToThePressedObjectUntilRelease) {
  world.viewport = {960, 540};  // 100 px per unit
  GameObject* a = world.Create("A");
  a->Add<engine::BoxCollider>();
  a->Add<Recorder>();
  world.Frame();
  journal().clear();
  // (480, 270) is the middle of the window and shows the world origin, where A stands.
  world.input.Queue({engine::PointerEvent::Press, {480, 270}});
  world.Frame();
  world.Frame();  // held without moving: still a drag frame
  // This point is 4.2 units right of A and 2.5 above it, so the later entries can reach A only
  // because it took the press.
  world.input.Queue({engine::PointerEvent::Move, {900, 20}});
  world.Frame();
  world.input.Queue({engine::PointerEvent::Release, {900, 20}});  // far away from A
  world.Frame();
  std::vector<std::string> entries;
  for (auto& e : journal())
    if (e.find("Pointer") != std::string::npos) entries.push_back(e);
  // Four frames give one entry each: the frame of the press has no drag, and that of the release
  // has only PointerUp. Ticks were filtered out above.
  EXPECT_EQ(entries, (std::vector<std::string>{"A.PointerDown", "A.PointerDrag", "A.PointerDrag",
                                               "A.PointerUp"}));
}

TEST_F(WorldTest, APressAndReleaseQueuedTogetherStillGetTwoFrames) {
  world.viewport = {960, 540};
  GameObject* a = world.Create("A");
  a->Add<engine::BoxCollider>();
  a->Add<Recorder>();
  world.Frame();
  journal().clear();
  world.input.Queue({engine::PointerEvent::Press, {480, 270}});
  world.input.Queue({engine::PointerEvent::Release, {480, 270}});
  world.Frame();
  // The last entry being a Tick shows that pointer entries come before Tick within a frame. The
  // release stays queued for the next frame.
  EXPECT_EQ(journal().back(), "A.Tick");
  EXPECT_TRUE(Saw("A.PointerDown"));
  EXPECT_FALSE(Saw("A.PointerUp"));
  world.Frame();
  EXPECT_TRUE(Saw("A.PointerUp"));
}

// The third value of an event is the finger. While finger 1 holds, moves and releases of finger 2
// are ignored, so the pointer ends at (120, 110) and stays held. The four events also show that a
// press and its moves can share a frame.
TEST_F(WorldTest, ASecondFingerDoesNotStealTheDrag) {
  world.viewport = {960, 540};
  world.input.Queue({engine::PointerEvent::Press, {100, 100}, 1});
  world.input.Queue({engine::PointerEvent::Press, {500, 500}, 2});
  world.input.Queue({engine::PointerEvent::Move, {600, 600}, 2});
  world.input.Queue({engine::PointerEvent::Move, {120, 110}, 1});
  world.Frame();
  EXPECT_EQ(world.input.pointer(), (engine::Vec2{120, 110}));
  world.input.Queue({engine::PointerEvent::Release, {500, 500}, 2});
  world.Frame();
  EXPECT_TRUE(world.input.held());
}

TEST_F(WorldTest, PickTakesTheNearestThenTheHighestSortingOrder) {
  auto make = [&](const char* name, float z, int order) {
    GameObject* o = world.Create(name);
    o->localPosition = {0, 0, z};
    o->Add<engine::BoxCollider>();
    o->Add<engine::SpriteRenderer>()->sortingOrder = order;
    return o;
  };
  // A smaller z is nearer and counts first, so an order of 100 at z 1 loses to an order of 1 at z
  // 0. Sorting order decides only between objects at the same depth.
  make("Far", 1, 100);
  GameObject* low = make("NearLow", 0, 1);
  EXPECT_EQ(world.Pick({0, 0}), low);
  GameObject* high = make("NearHigh", 0, 5);
  EXPECT_EQ(world.Pick({0, 0}), high);
  // A disabled collider is passed over, so the pick falls to the next candidate.
  high->Get<engine::BoxCollider>()->enabled = false;
  EXPECT_EQ(world.Pick({0, 0}), low);
  EXPECT_EQ(world.Pick({3, 3}), nullptr);
}

namespace {
class TriggerLog : public engine::Script<TriggerLog> {
 public:
  static constexpr std::string_view kTypeName = "TriggerLog";
  static std::span<const engine::Step<TriggerLog>> Steps() { return {}; }
  void TriggerEnter(GameObject& other) override { entered.push_back(other.name()); }
  // Holds names, not pointers, so entries stay readable whatever happens to the other object.
  std::vector<std::string> entered;
};
}  // namespace

TEST_F(WorldTest, TriggerEntryIsReportedOncePerContactToBothSides) {
  GameObject* crack = world.Create("Crack");
  // Only the crack is a trigger; one side is enough for both objects to get the entry.
  crack->Add<engine::BoxCollider>()->isTrigger = true;
  auto* crackLog = crack->Add<TriggerLog>();
  GameObject* sponge = world.Create("Sponge");
  sponge->localPosition = {3, 0, 0};
  sponge->Add<engine::BoxCollider>();
  auto* spongeLog = sponge->Add<TriggerLog>();
  world.Frame();
  EXPECT_TRUE(crackLog->entered.empty());
  sponge->localPosition = {0.5f, 0, 0};
  world.Frame();
  world.Frame();  // still touching: no second entry
  EXPECT_EQ(crackLog->entered, (std::vector<std::string>{"Sponge"}));
  EXPECT_EQ(spongeLog->entered, (std::vector<std::string>{"Crack"}));
  sponge->localPosition = {3, 0, 0};
  // The contact has to be seen to end. Without a frame at the distant position, the move back
  // would count as the same contact and the size would stay 1.
  world.Frame();
  sponge->localPosition = {0, 0, 0};
  world.Frame();  // a new contact
  EXPECT_EQ(crackLog->entered.size(), 2u);
}

TEST_F(WorldTest, ReparentingKeepingTheWorldPoseLeavesTheObjectWhereItIsOnScreen) {
  GameObject* bag = world.Create("Bag");
  bag->localPosition = {-2, -0.5f, 0};
  bag->localScale = {0.5f, 2, 1};
  bag->localEuler.z = 30;
  GameObject* cup = world.Create("Cup");
  cup->localPosition = {1, 1, 0};
  cup->localScale = {1, 1, 1};
  cup->SetParentKeepWorld(bag);
  EXPECT_EQ(cup->parent(), bag);
  EXPECT_NEAR(cup->Position().x, 1, 1e-5);
  EXPECT_NEAR(cup->Position().y, 1, 1e-5);
  EXPECT_NEAR(cup->AngleZ(), 0, 1e-5);
  // Each axis of the world scale is divided by the parent's: 1 / 0.5 = 2 and 1 / 2 = 0.5. The
  // bag's 30 degrees do not enter into it; the cup's local angle makes up for them, so its world
  // angle stays 0.
  EXPECT_NEAR(cup->localScale.x, 2, 1e-5);
  EXPECT_NEAR(cup->localScale.y, 0.5, 1e-5);
}
