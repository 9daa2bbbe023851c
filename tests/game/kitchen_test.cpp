// The kitchen through its real scene file: both orders from the opening to the next button, the
// stage watchers, the drop rows (areas, edges, resting places, the skewer that fills two places),
// the grill chains with their smoke and sizzle, a second visit, and the loading overlay on top.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_manager.hpp"
#include "interaction/button_effect.hpp"
#include "kitchen/drag.hpp"
#include "kitchen/making_food.hpp"
#include "platform/audio_source.hpp"
#include "platform/collider.hpp"
#include "platform/particles.hpp"
#include "platform/sprite.hpp"
#include "platform/tween/tween_system.hpp"
#include "scene_harness.hpp"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::GameManager;
using testing_support::SceneHarness;

namespace {

constexpr int kKitchen = 3;

// Pointer paths that a player would take. Everything for the burgers and the box is carried to
// the middle of burger 1, so burger 2's parts cross burger 1 on the way in.
std::string Serve(const std::string& item) {
  return "drag " + item + " 1.3 -0.5\n";
}
std::string Box(const std::string& item) {
  return "drag " + item + " 2.0 -0.8\n";
}
std::string Await(const std::string& item, double seconds) {
  std::ostringstream s;
  s << "wait-draggable " << item << " " << seconds << "\n";
  return s.str();
}

// Stages 2 to 6: bottom buns, top buns, raw kebabs, cooked kebabs, salads; the second burger's
// item of each pair first.
std::string Burgers(int burgers) {
  std::string s;
  auto stage = [&](const std::string& prefix, double wait, auto carry) {
    // Item 1 alone is awaited although item 2 is carried first, which relies on the scene
    // releasing both items of a pair together.
    s += Await(prefix + "1", wait);
    if (burgers == 2) s += carry(prefix + "2");
    s += carry(prefix + "1");
  };
  stage("BunBottom", 5, Serve);
  stage("BunTop", 2, Serve);
  // Raw kebabs go to the grill, each to a spot of its own, so this step cannot use stage, whose
  // carry has a single target.
  s += Await("Kabab1", 2);
  if (burgers == 2) s += "drag Kabab2 -2.4 -1.5\n";
  s += "drag Kabab1 -2.4 -0.8\n";
  stage("KababCook", 9, Serve);
  stage("Salad", 2, Serve);
  return s;
}

constexpr char kRawOnTheGrill[] =
    "wait-draggable Meat1 2\n"
    "drag Shashlik1 -3.8 -1.6\n"
    "drag Shashlik2 -3.8 -1.6\n"
    "drag Wing1 -3.5 -0.9\n"
    "drag Meat1 -2.4 -1.6\n";

std::string CookedIntoTheBox() {
  // Both skewers are carried after the wait for ShashlikCook2; that one goes in last and fills two
  // places.
  return Await("WingsCook", 9) + Box("WingsCook") + Await("MeatCook", 2) + Box("MeatCook") +
         Await("ShashlikCook2", 9) + Box("ShashlikCook1") + Box("ShashlikCook2");
}

// Carrying the box over brings up the chips and the next button. The closing 1.6 s let the button
// travel from x 7.2 to its resting place at 3.307449.
constexpr char kChips[] =
    "wait-draggable Box 2\n"
    "drag Box 0.9 -0.5\n"
    "wait-step Nextbtn 2\n"
    "wait 1.6\n";

class Kitchen {
 public:
  // Randm decides the order: 0 releases nothing, 1 asks for one burger, 2 for two. It is handed to
  // the harness before Load so that the scene starts with it.
  explicit Kitchen(int randm) : harness({{"Randm", std::to_string(randm)}}) {
    harness.Load(kKitchen);
  }

  GameObject& Get(const std::string& name) const {
    GameObject* o = harness.FindAny(name);
    if (!o) {
      std::fprintf(stderr, "the kitchen scene has no \"%s\"\n", name.c_str());
      std::abort();
    }
    return *o;
  }
  // Gives null when the object lacks the component, but aborts through Get when the object itself
  // is missing. Alpha, Order, Sizzling and Smoking use the result unchecked, so call them for
  // objects that have the component.
  template <class T>
  T* Part(const std::string& name) const {
    return Get(name).Get<T>();
  }
  // An empty result means the script ran to its end. ASSERT_EQ returns from Play alone, so after a
  // failed script the test goes on with its next line.
  void Play(const std::string& script) { ASSERT_EQ(harness.Play(script), ""); }
  // The Drag component itself is the sign: an item has one once it is released to the player, and
  // loses it when it is taken.
  bool Draggable(const std::string& name) const { return Part<game::Drag>(name) != nullptr; }
  float Alpha(const std::string& name) const {
    return Part<engine::SpriteRenderer>(name)->material->color.a;
  }
  int Order(const std::string& name) const {
    return Part<engine::SpriteRenderer>(name)->sortingOrder;
  }
  bool Sizzling(const std::string& name) const {
    return Part<engine::AudioSource>(name)->isPlaying();
  }
  bool Smoking(const std::string& name) const {
    return Part<engine::ParticleEmitter>(name)->isEmitting();
  }
  // Plays of the praise's sounds so far: two per praise.
  int PraiseSounds() const {
    // The sum covers all plays so far, so take one reading before and one after the drop and
    // compare them.
    int n = 0;
    for (int i = 1; i <= 7; ++i)
      n += static_cast<int>(Part<engine::AudioSource>("Front" + std::to_string(i))->playSerial());
    for (int i = 1; i <= 5; ++i)
      n += static_cast<int>(Part<engine::AudioSource>("Task" + std::to_string(i))->playSerial());
    return n;
  }
  // Presses the item where it stands, so that the tested position is exactly where it was put,
  // and holds it there for one drag frame.
  void HoldAt(const std::string& item, Vec2 at) {
    Get(item).localPosition = {at.x, at.y, 0};
    std::ostringstream s;
    // Nine significant digits bring a float back exactly from text, so the pointer lands on the
    // very value the item was placed at, even next to an edge.
    s.precision(9);
    s << "press " << at.x << " " << at.y << "\n";
    Play(s.str());
    harness.Frames(1);
  }

  SceneHarness harness;
};

GameManager& State() {
  return GameManager::Instance();
}

void ExpectAt(const Kitchen& k, const std::string& name, Vec2 at) {
  Vec3 p = k.Get(name).Position();
  EXPECT_NEAR(p.x, at.x, 1e-4) << name;
  EXPECT_NEAR(p.y, at.y, 1e-4) << name;
}

}  // namespace

// One burger takes 5 drops (two buns, raw kebab, cooked kebab, salad) and two take 10. Four raw
// pieces, four cooked ones and the box add 9, which gives 14 and 19.
TEST(KitchenTest, AWholeOrderCountsEveryDropAndEndsOnThePizzaScene) {
  struct Case {
    int randm, drops;
    bool secondBurger;
  };
  for (Case c : {Case{1, 14, false}, Case{2, 19, true}}) {
    SCOPED_TRACE("Randm " + std::to_string(c.randm));
    Kitchen k(c.randm);
    k.Play(Burgers(c.randm) + kRawOnTheGrill + CookedIntoTheBox() + kChips);

    // One debug-log line per accepted drop, right after it: 2, 3, 4 ...
    std::vector<std::string> logs;
    // BurgerCount starts at 1 and a drop logs the raised value, so the first logs 2 and the count
    // ends at drops + 1: 15 or 20.
    const auto& trace = k.harness.trace();
    for (size_t i = 0; i < trace.size(); ++i)
      if (trace[i].rfind("drop ", 0) == 0) {
        ASSERT_LT(i + 1, trace.size());
        EXPECT_EQ(trace[i + 1], "log " + std::to_string(logs.size() + 2)) << trace[i];
        logs.push_back(trace[i + 1]);
      }
    EXPECT_EQ(static_cast<int>(logs.size()), c.drops);
    // Equal sizes mean that nothing but drops wrote to the log.
    EXPECT_EQ(k.harness.LogLines().size(), logs.size());
    EXPECT_EQ(State().BurgerCount, c.drops + 1);
    EXPECT_TRUE(State().Burger1);
    EXPECT_EQ(State().Burger2, c.secondBurger);
    EXPECT_TRUE(State().ItemAll);

    // Each burger stands on its own plate, whichever burger its parts were carried over.
    ExpectAt(k, "BunBottom1", {1.31f, -0.2f});
    ExpectAt(k, "KababCook1", {1.303f, -0.046f});
    ExpectAt(k, "Salad1", {1.276f, 0.075f});
    ExpectAt(k, "BunTop1", {1.26f, 0.312f});
    EXPECT_EQ(k.Get("KababCook1").localScale.y, 0.82f);
    EXPECT_EQ(k.Get("Salad1").localScale.y, 1);
    if (c.secondBurger) {
      ExpectAt(k, "BunBottom2", {0.26f, -0.38f});
      ExpectAt(k, "KababCook2", {0.256f, -0.214f});
      ExpectAt(k, "Salad2", {0.234f, -0.074f});
      ExpectAt(k, "BunTop2", {0.209f, 0.146f});
    } else {
      // The second set was shown but never used: at home, never draggable.
      for (const char* item : {"BunBottom2", "BunTop2", "Kabab2", "KababCook2", "Salad2"}) {
        EXPECT_FALSE(k.harness.Traced(std::string("drop ") + item)) << item;
        EXPECT_NE(k.Part<engine::BoxCollider>(item), nullptr) << item;
      }
      ExpectAt(k, "BunBottom2", {4.3f, -0.78f});
      EXPECT_EQ(k.Alpha("BunTop2"), 1);
    }
    ExpectAt(k, "ShashlikCook1", {2.081f, -0.429f});
    ExpectAt(k, "ShashlikCook2", {2.206f, -0.553f});
    ExpectAt(k, "WingsCook", {2.375f, -0.752f});
    ExpectAt(k, "MeatCook", {1.703f, -0.976f});
    ExpectAt(k, "Chip", {0.84f, -0.5f});
    EXPECT_EQ(k.Alpha("Chip"), 1);
    EXPECT_EQ(k.Alpha("Box"), 0);
    ExpectAt(k, "NextBtn", {3.307449f, 0.5041399f});

    k.Play("tap NextBtn\nwait-scene 4 2\n");
    EXPECT_TRUE(State().Resumes);
  }
}

TEST(KitchenTest, TheOpeningShowsEverythingButReleasesOnlyTheOrdersBottomBuns) {
  struct Case {
    int randm;
    bool first, second;
  };
  for (Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
    SCOPED_TRACE("Randm " + std::to_string(c.randm));
    Kitchen k(c.randm);
    k.harness.Frames(1);
    EXPECT_EQ(State().BurgerCount, 1);
    EXPECT_EQ(k.Alpha("BunTop2"), 0);
    // The two waits bracket the release: 2.55 s after the first frame the buns are still locked,
    // and 0.1 s later the ordered ones are free.
    k.harness.Seconds(2.55);
    EXPECT_FALSE(k.Draggable("BunBottom1"));
    k.harness.Seconds(0.1);  // the last opening fade has ended
    EXPECT_EQ(k.Draggable("BunBottom1"), c.first);
    EXPECT_EQ(k.Draggable("BunBottom2"), c.second);
    // These fade in for every order, including second-burger items that an order for one never
    // uses.
    for (const char* shown : {"Kabab3", "Shashlik4", "Wing3", "Meat3", "Box", "Salad2", "BunTop2"})
      EXPECT_EQ(k.Alpha(shown), 1) << shown;
    for (const char* hidden : {"Chip", "KababCook1", "ShashlikCook2", "WingsCook", "MeatCook"})
      EXPECT_EQ(k.Alpha(hidden), 0) << hidden;
    ExpectAt(k, "NextBtn", {7.2f, 0.504f});
  }
  // Without an order nothing ever becomes draggable.
  Kitchen k(0);
  k.harness.Seconds(30);
  for (GameObject* o : k.harness.world.Objects()) EXPECT_EQ(o->Get<game::Drag>(), nullptr);
}

TEST(KitchenTest, WithTwoBurgersEachStageWaitsForBothItemsOfThePair) {
  Kitchen k(2);
  // Half a second after burger 1's bun lands the next stage is still closed; burger 2's bun then
  // opens it for both top buns.
  k.Play(Await("BunBottom1", 5) + Serve("BunBottom1") + "wait 0.5\n");
  EXPECT_FALSE(k.Draggable("BunTop1"));
  k.Play(Serve("BunBottom2"));
  EXPECT_TRUE(k.Draggable("BunTop1") && k.Draggable("BunTop2"));
  k.Play(Serve("BunTop1") + "wait 0.5\n");
  EXPECT_FALSE(k.Draggable("Kabab1"));
  k.Play(Serve("BunTop2"));
  EXPECT_TRUE(k.Draggable("Kabab1") && k.Draggable("Kabab2"));

  // Kabab1 is left to cook alone: after 8 s its own flag is set, yet KababCook1 stays locked until
  // the second kebab, put on later, is done too.
  k.Play("drag Kabab1 -2.4 -0.8\nwait 8\n");
  EXPECT_TRUE(State().Kabab1);
  EXPECT_FALSE(k.Draggable("KababCook1"));
  k.Play("drag Kabab2 -2.4 -1.5\n" + Await("KababCook2", 8));
  EXPECT_TRUE(k.Draggable("KababCook1"));
}

TEST(KitchenTest, AReleaseOutsideTheTargetSendsTheItemHomeAsItWas) {
  Kitchen k(1);
  // (0, 2) lies above the serving area's upper edge at y 0.29, so the bun is not taken. It is held
  // there first to check how a carried item looks: drawn at order 50, upright, with the arrow
  // showing.
  k.Play(Await("BunBottom1", 5) + "press-on BunBottom1\nmove 0 2\n");
  GameObject& bun = k.Get("BunBottom1");
  EXPECT_EQ(k.Order("BunBottom1"), 50);
  EXPECT_EQ(bun.localEuler.z, 0);
  EXPECT_EQ(k.Part<engine::SpriteRenderer>("Arrow")->color.a, 1);
  Vec3 arrow = k.Get("Arrow").Position();  // bobbing down from over the serving side
  EXPECT_NEAR(arrow.x, 0.9980493f, 1e-4);
  // The arrow bobs within 0.2 below its starting height, so its y is checked as a range.
  EXPECT_LE(arrow.y, 0.5036578f);
  EXPECT_GE(arrow.y, 0.5036578f - 0.2f);

  k.Play("release\n");
  // Compared exactly and straight after the release, so a bun still gliding home would fail here.
  EXPECT_EQ(bun.localPosition, (Vec3{3.35f, -0.78f, 0}));
  EXPECT_EQ(k.Order("BunBottom1"), 10);
  EXPECT_EQ(k.Part<engine::SpriteRenderer>("Arrow")->color.a, 0);
  EXPECT_NE(bun.Get<game::ButtonEffect>(), nullptr);
  k.harness.Frames(1);
  EXPECT_GT(engine::tween::TweenSystem::Of(k.harness.world).Count(bun), 0);  // wobbling again
  EXPECT_EQ(k.Alpha("BunBottom1"), 1);
  EXPECT_EQ(bun.localScale, (Vec3{1, 1, 1}));
  EXPECT_EQ(State().BurgerCount, 1);
  EXPECT_TRUE(k.Draggable("BunBottom1"));
  EXPECT_TRUE(k.harness.LogLines().empty());
}

TEST(KitchenTest, AnItemIsTakenOnlyStrictlyInsideItsArea) {
  struct Case {
    const char* item;
    Vec2 at;
    bool taken;
  };
  // The first four cases sit exactly on the left, right, lower and upper edge (x -0.31 and 2.6, y
  // -1.27 and 0.29) and are refused. The next two lie 0.001 inside the left and upper edges and
  // are taken.
  const Case cases[] = {
      {"BunBottom1", {-0.31f, -0.5f}, false}, {"BunBottom1", {2.6f, -0.5f}, false},
      {"BunBottom1", {1.0f, -1.27f}, false},  {"BunBottom1", {1.0f, 0.29f}, false},
      {"BunBottom1", {-0.309f, -0.5f}, true}, {"Salad2", {1.0f, 0.289f}, true},
      {"Wing1", {-3.5f, -0.5f}, false},       {"Wing1", {-3.5f, -0.9f}, true},
      {"Kabab2", {-1.8f, -1.16f}, false},     {"Meat1", {-2.4f, -1.6f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " at " + std::to_string(c.at.x) + ", " +
                 std::to_string(c.at.y));
    Kitchen k(0);  // nothing released by the scene: the test hands out the drags
    k.harness.Seconds(3);
    k.Get(c.item).Add<game::Drag>();
    // The new Drag gets a frame of its own before the pointer goes down.
    k.harness.Frames(1);
    k.HoldAt(c.item, c.at);
    // The pointer is still down here: an item is taken while it is held over its target, without
    // waiting for a release.
    EXPECT_EQ(!k.Draggable(c.item), c.taken);
    EXPECT_EQ(State().BurgerCount, c.taken ? 2 : 1);
  }
}

TEST(KitchenTest, TheSecondSkewerFillsTwoPlacesInTheBoxAndIsPraisedTwice) {
  Kitchen k(0);
  k.harness.Seconds(3);
  k.Get("ShashlikCook2").Add<game::Drag>();
  k.harness.Frames(1);
  int before = k.PraiseSounds();
  k.Play(Box("ShashlikCook2"));
  EXPECT_TRUE(State().Item2);
  EXPECT_TRUE(State().Item3);
  EXPECT_FALSE(State().Item1);
  EXPECT_EQ(k.PraiseSounds() - before, 4);
  EXPECT_EQ(State().BurgerCount, 2);  // still one drop
  EXPECT_EQ(k.harness.LogLines(), (std::vector<std::string>{"2"}));
  ExpectAt(k, "ShashlikCook2", {2.206f, -0.553f});
  EXPECT_EQ(k.Order("ShashlikCook2"), 16);
}

TEST(KitchenTest, AGrilledKebabSmokesAndSizzlesUntilItIsCookedAndStopsSmokingInItsBun) {
  Kitchen k(1);
  k.Play(Await("BunBottom1", 5) + Serve("BunBottom1") + Await("BunTop1", 2) + Serve("BunTop1") +
         Await("Kabab1", 2) + "drag Kabab1 -2.4 -0.8\n" + "wait-step FirstKababReady 1\n");
  // Let go at y -0.8, the kebab rests at y -0.34, where the cooked one lies unseen, so the
  // browning can happen as a fade on one spot.
  ExpectAt(k, "Kabab1", {-2.44f, -0.34f});  // on the cooked kebab's spot
  EXPECT_TRUE(k.Smoking("KababCook1"));
  EXPECT_TRUE(k.Sizzling("KababCook1"));
  EXPECT_EQ(k.Alpha("KababCook1"), 0);  // the browning starts 3 s later
  // Five more seconds take the browning past its start at 3 s but not to its end: the cooked kebab
  // shows in part and the flag is not yet set.
  k.Play("wait 5\n");
  EXPECT_GT(k.Alpha("KababCook1"), 0.3f);
  EXPECT_FALSE(State().Kabab1);

  k.Play("wait-step FirstCookeDrag 3\n");
  k.harness.Frames(1);  // the watcher sees it in the next frame
  // With one burger Kabab1 alone completes the stage, so KababAll is set along with it.
  EXPECT_TRUE(State().Kabab1 && State().KababAll);
  EXPECT_FALSE(k.Sizzling("KababCook1"));
  EXPECT_EQ(k.Alpha("Kabab1"), 0);
  EXPECT_TRUE(k.Draggable("KababCook1"));
  k.Play(Serve("KababCook1"));
  EXPECT_FALSE(k.Smoking("KababCook1"));
  EXPECT_TRUE(State().Salad1);
  EXPECT_TRUE(k.Draggable("Salad1"));
}

TEST(KitchenTest, WingAndMeatCanBeBoxedBeforeTheSkewersAreEvenOnTheGrill) {
  Kitchen k(1);
  k.Play(Burgers(1) + "wait-draggable Meat1 2\ndrag Wing1 -3.5 -0.9\ndrag Meat1 -2.4 -1.6\n" +
         "wait 1.5\n");
  EXPECT_TRUE(k.Sizzling("WingsCook") && k.Sizzling("MeatCook"));
  EXPECT_TRUE(k.Smoking("WingsCook") && k.Smoking("MeatCook"));

  k.Play(Await("WingsCook", 9) + Box("WingsCook") + Await("MeatCook", 2) + Box("MeatCook"));
  EXPECT_FALSE(k.Sizzling("WingsCook") || k.Sizzling("MeatCook"));
  EXPECT_TRUE(State().Item4 && State().Item5);
  // Wing and meat have filled Item4 and Item5, but the skewers' places are empty, so the box has
  // to stay.
  EXPECT_FALSE(k.Draggable("Box"));

  k.Play("drag Shashlik1 -3.8 -1.6\ndrag Shashlik2 -3.8 -1.6\nwait-step FirstSashlikReady 1\n");
  EXPECT_TRUE(k.Smoking("ShashlikCook1"));
  // Sizzling cannot be asked here, because it reads through the pointer that is null for a skewer.
  EXPECT_EQ(k.Part<engine::AudioSource>("ShashlikCook1"), nullptr);  // skewers do not sizzle
  k.Play(Await("ShashlikCook2", 9) + Box("ShashlikCook1") + "wait 0.5\n");
  EXPECT_FALSE(k.Draggable("Box"));
  k.Play(Box("ShashlikCook2") + Await("Box", 1));
}

TEST(KitchenTest, ASecondVisitStartsFromTheSameStateAsTheFirst) {
  // Every object's pose, visibility and drag at 3 s into the visit, and the kitchen's state.
  auto snapshot = [](const Kitchen& k) {
    std::ostringstream s;
    for (GameObject* o : k.harness.world.Objects()) {
      Vec3 p = o->localPosition;
      // Numbers are written with the stream's default six digits, so two visits match when they
      // agree to that precision.
      s << o->name() << " " << p.x << " " << p.y << " " << o->localEuler.z << " " << o->localScale.x
        << " " << o->activeSelf() << " " << (o->Get<game::Drag>() != nullptr);
      if (auto* sprite = o->Get<engine::SpriteRenderer>())
        s << " " << sprite->material->color.a << " " << sprite->sortingOrder;
      s << "\n";
    }
    for (const char* f : {"BurgerCount", "Kabab1", "KababAll", "Salad2", "Burger1", "BurgerAll",
                          "Shaslik2", "ShaslikAll", "Item3", "ItemAll"})
      s << f << " " << *State().GetField(f) << "\n";
    return s.str();
  };
  Kitchen first(1);
  first.harness.Seconds(3);
  // Kept as text because GameManager is one shared instance, which the second Kitchen is about to
  // change.
  std::string fresh = snapshot(first);

  Kitchen k(1);
  k.Play(Burgers(1) + kRawOnTheGrill + CookedIntoTheBox() + kChips +
         "tap NextBtn\nwait-scene 4 2\n");
  // The same harness loads the kitchen again after a finished order, so a listed flag, a drag or a
  // pose left over from the first visit shows up as a difference.
  k.harness.Load(kKitchen);
  k.harness.Seconds(3);
  EXPECT_EQ(snapshot(k), fresh);
  int asks = 0;
  // The trace spans both visits, and each matching line adds 1.
  for (const std::string& t : k.harness.trace()) asks += t == "ads ShowInterstitial";
  EXPECT_EQ(asks, 2);  // each visit asks once
}

TEST(KitchenTest, TheOverlayAsksForOneInterstitialAndEndsOnTime) {
  Kitchen k(1);
  std::vector<long long> asked;
  // Stays at -1 if the banner is never hidden, which makes the check on the end time fail.
  long long ended = -1;
  for (int frame = 1; frame <= 300; ++frame) {
    // Lines from this index on were written during the coming frame, so an event can be dated by
    // its frame number.
    size_t seen = k.harness.trace().size();
    k.harness.Frames(1);
    for (size_t i = seen; i < k.harness.trace().size(); ++i) {
      if (k.harness.trace()[i] == "ads ShowInterstitial") asked.push_back(frame);
      if (k.harness.trace()[i] == "ads HideBanner") ended = frame;
    }
    // The kitchen plays on underneath: the bottom bun is released while the overlay shows.
    if (frame == 160) {
      // Frame 160 is 2.67 s in, just after the opening ends and well before the overlay goes at
      // 3.6 s.
      EXPECT_TRUE(k.Draggable("BunBottom1"));
      EXPECT_TRUE(k.Get("LoadingOverlay").activeSelf());
    }
  }
  ASSERT_EQ(asked.size(), 1u);
  // At 60 frames a second 1.6 s is frame 96 and 3.6 s is frame 216; the tolerances let either be
  // off by one frame.
  EXPECT_NEAR(asked[0] / 60.0, 1.6, 0.02);
  EXPECT_NEAR(ended / 60.0, 3.6, 0.03);
  EXPECT_FALSE(k.Get("LoadingOverlay").activeSelf());
  EXPECT_FALSE(k.Part<game::MakingFood>("MakingFood")->isOk);
}

TEST(KitchenTest, ALongStallAsksAndEndsTheOverlayInTwoFrames) {
  Kitchen k(1);
  k.harness.Frames(1);
  // Setting the bar's width by hand puts the overlay near its end without playing the frames
  // before. The next frame asks for the interstitial with the overlay still up, and the one after
  // hides it, so the two never share a frame.
  k.Part<engine::SpriteRenderer>("LoadingBar")->size.x = 1.799f;
  k.harness.Frames(1);
  EXPECT_TRUE(k.harness.Traced("ads ShowInterstitial"));
  EXPECT_TRUE(k.Get("LoadingOverlay").activeSelf());
  k.harness.Frames(1);
  EXPECT_FALSE(k.Get("LoadingOverlay").activeSelf());
  EXPECT_TRUE(k.harness.Traced("ads HideBanner"));
}

TEST(KitchenTest, TheOverlayPictureFollowsTheNetworkFromTheNextFrame) {
  Kitchen k(1);
  k.harness.Frames(1);
  auto* picture = k.Part<engine::SpriteRenderer>("LoadingPicture");
  EXPECT_EQ(picture->sprite, "loading-ad");
  // The scene is not reloaded: the overlay has to notice the change while it is showing, and
  // switch back when a connection returns.
  k.harness.world.reachability = engine::Reachability::None;
  k.harness.Frames(1);
  EXPECT_EQ(picture->sprite, "loading-plain");
  // A carrier connection counts as online, so the ad picture comes back.
  k.harness.world.reachability = engine::Reachability::Carrier;
  k.harness.Frames(1);
  EXPECT_EQ(picture->sprite, "loading-ad");
}
