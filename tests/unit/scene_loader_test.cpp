// Scenes from files: what a good file builds, and what each kind of mistake reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/collider.hpp"
#include "platform/core_components.hpp"
#include "platform/errors.hpp"
#include "platform/log.hpp"
#include "platform/scene_loader.hpp"
#include "test_behaviours.hpp"

namespace fs = std::filesystem;
using testing_support::Recorder;

namespace {

// Root handed to the shared fixture's loader; the tests that load by build index find their scene
// files under it.
const fs::path kAssets = fs::path(FOODTRUCK_TEST_FIXTURES) / "assets";

// Gives each test a fresh registry, loader and world. Members are initialised in the order they
// are declared, so `registry` has to stay above `loader`, whose constructor takes it. `world`
// comes last and is therefore destroyed first, while the loader that its scene builder refers to
// still exists.
class SceneLoaderTest : public ::testing::Test {
 protected:
  // The loader receives the registry while it is still empty. The body fills it before a test can
  // load anything, so the types need not be known when the loader is made.
  SceneLoaderTest() : loader(registry, kAssets) {
    engine::RegisterCoreComponents(registry);
    testing_support::RegisterTestBehaviours(registry);
  }
  // Writes `text` to a scratch scene file and returns its path.
  fs::path Scratch(const std::string& text) {
    // For a parameterised test the name has the form "NameTheFileTheObjectAndTheField/syntax".
    // Left in, the slash would make the path point into a folder nobody creates, and the stream
    // would fail without a word.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    // The name depends on the test alone, so a second call within one test overwrites the first
    // file.
    fs::path p = fs::temp_directory_path() / ("foodtruck-scene-" + name + ".json");
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the path is handed out.
    std::ofstream(p) << text;
    return p;
  }
  engine::Registry registry;
  engine::SceneLoader loader;
  engine::World world;
};

}  // namespace

TEST_F(SceneLoaderTest, BuildsObjectsTransformsComponentsAndFields) {
  // The world only passes a build index; the lambda turns it into a file load. It captures by
  // reference, so `loader` has to outlive every load.
  world.SetSceneBuilder([&](engine::World& w, int i) { loader.Build(w, i); });
  world.LoadSceneNow(0);
  engine::GameObject* panel = world.Find("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->localPosition, (engine::Vec3{1, 1, 5}));
  EXPECT_EQ(panel->localScale, (engine::Vec3{2, 2, 1}));
  auto* r = panel->Get<Recorder>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->label, "panel");
  EXPECT_EQ(r->count, 3);
  EXPECT_FLOAT_EQ(r->speed, 1.5f);
  EXPECT_TRUE(r->on);
  // The scene gives this reference by name; it must resolve to the very object that Find returns,
  // not to a copy.
  EXPECT_EQ(r->target.get(), world.Find("Arrow"));
  EXPECT_EQ(r->names, (std::vector<std::string>{"a", "b"}));

  // The inactive child exists, but Find does not see it.
  EXPECT_EQ(world.Find("Inner"), nullptr);
  // FindAny also sees inactive objects, which is why it succeeds where Find has just returned
  // null.
  engine::GameObject* inner = world.FindAny("Inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->parent(), panel);
  EXPECT_EQ(panel->Child(0), inner);
  // World position goes through the parent's scale: (1, 1) + 2 * (0.5, 0).
  EXPECT_NEAR(inner->Position().x, 2, 1e-5);
  EXPECT_NEAR(inner->Position().y, 1, 1e-5);
  EXPECT_FLOAT_EQ(inner->Get<engine::BoxCollider>()->size.y, 0.5f);
  auto* s = inner->Get<engine::SpriteRenderer>();
  EXPECT_EQ(s->collection, "fix");
  EXPECT_FLOAT_EQ(s->DrawnColor().a, 0.5f);
  EXPECT_EQ(world.Find("Arrow")->Get<engine::SpriteRenderer>()->sortingOrder, 7);
}

TEST_F(SceneLoaderTest, BehavioursGetInitAfterTheWholeSceneExists) {
  // The journal is shared by all Recorders and outlives a single test. The exact comparison below
  // would fail on entries left by an earlier one.
  Recorder::Journal().clear();
  world.SetSceneBuilder([&](engine::World& w, int i) { loader.Build(w, i); });
  world.LoadSceneNow(1);  // includes the shared arrow prefab
  EXPECT_NE(world.Find("Arrow"), nullptr);
  // Every Init once the whole scene exists, then the Begins before its first picture.
  EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"Button.Init", "Button.Begin"}));
}

TEST_F(SceneLoaderTest, SceneFilesAreFoundByBuildIndex) {
  // The index is matched against the two-digit number that starts the file name: 1 finds
  // "01-counter.json".
  EXPECT_EQ(loader.SceneFile(1).filename(), "01-counter.json");
  try {
    // No scene carries index 4. FAIL is reached only if the call returns instead of throwing, so a
    // silent fallback to some other file would not pass.
    loader.SceneFile(4);
    FAIL();
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("build index 4"), std::string::npos) << e.what();
  }
}

// One row of the error table: a scene with a single mistake and the words its report must contain.
struct BadScene {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest demands. It also ends up in the scratch file's
  // name.
  std::string name;
  std::string text;
  std::string expected;  // part of the message
};

// `levels` objects, each the only child of the one before: "L0", "L1", ...
std::string Nested(int levels) {
  // For two levels the loops give {"objects": [{"name": "L0", "children": [{"name": "L1"}]}]}. The
  // innermost object closes itself, the second loop closes each of the levels - 1 parents with
  // "]}", and the return closes the outer list and the file.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i)
    text +=
        R"({"name": "L)" + std::to_string(i) + "\"" + (i + 1 < levels ? R"(, "children": [)" : "}");
  for (int i = 1; i < levels; ++i) text += "]}";
  return text + "]}";
}

// A wired behaviour on "W" sending `send` to "R", which carries a Recorder (Ping, Number).
std::string WiredScene(const std::string& fields) {
  // `fields` is pasted straight after the type's value, so it must be empty or begin with a comma,
  // as in `, "to": "R"`. Otherwise the case would fail on syntax and not on the wiring it is meant
  // to test.
  return R"({"objects": [{"name": "Arrow"}, {"name": "R", "behaviours": [{"type": "Recorder"}]},
                         {"name": "W", "behaviours": [{"type": "Wired")" +
         fields + "}]}]}";
}

// Adds a table row to the ordinary fixture, so each case starts with its own registry, loader and
// world.
class SceneLoaderErrors : public SceneLoaderTest,
                          public ::testing::WithParamInterface<BadScene> {};

// The path is checked apart from the expected words because it differs from case to case and
// machine to machine, while the table holds only the fixed part of the message.
TEST_P(SceneLoaderErrors, NameTheFileTheObjectAndTheField) {
  fs::path file = Scratch(GetParam().text);
  try {
    loader.BuildFile(world, file);
    FAIL() << "loaded a broken scene";
  } catch (const engine::LoadError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find(file.string()), std::string::npos) << msg;
    EXPECT_NE(msg.find(GetParam().expected), std::string::npos) << msg;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderErrors,
    ::testing::Values(
        BadScene{"syntax", "{\n  \"objects\": [\n    {\"name\": \"A\",, }\n  ]\n}", ":3:18:"},
        BadScene{"unknown_top_level", R"({"object": []})", "object: unknown field"},
        BadScene{"no_name", R"({"objects": [{"pos": [0, 0]}]})", "without a \"name\""},
        BadScene{"unknown_component", R"({"objects": [{"name": "A", "sprit": {}}]})",
                 "object \"A\": sprit: unknown field"},
        BadScene{"bad_position", R"({"objects": [{"name": "A", "pos": [0]}]})",
                 "object \"A\": pos: expected [x, y]"},
        BadScene{"unknown_behaviour",
                 R"({"objects": [{"name": "A", "behaviours": [{"type": "Nope"}]}]})",
                 "object \"A\": behaviours.type: unknown behaviour type \"Nope\""},
        BadScene{
            "unknown_behaviour_field",
            R"({"objects": [{"name": "A", "behaviours": [{"type": "Recorder", "lable": "x"}]}]})",
            "object \"A\": behaviours.Recorder.lable: unknown field"},
        BadScene{
            "wrong_field_type",
            R"({"objects": [{"name": "A", "behaviours": [{"type": "Recorder", "count": "3"}]}]})",
            "behaviours.Recorder.count: expected an integer"},
        BadScene{
            "dangling_reference",
            R"({"objects": [{"name": "A", "behaviours": [{"type": "Recorder", "target": "Ghost"}]}]})",
            "behaviours.Recorder.target: no object named \"Ghost\""},
        BadScene{"missing_needed_object",
                 R"({"objects": [{"name": "A", "behaviours": [{"type": "Needy"}]}]})",
                 "object \"A\": behaviours.Needy: needs an object named \"Arrow\""},
        BadScene{"required_field_missing", WiredScene(R"(, "send": "Ping")"),
                 "object \"W\": behaviours.Wired.to: required, not set"},
        BadScene{"message_to_no_such_step", WiredScene(R"(, "to": "R", "send": "Pong")"),
                 "object \"W\": behaviours.Wired.send: \"Pong\" is not a step of any behaviour "
                 "of \"R\" (it has Recorder (Ping, Number))"},
        BadScene{"own_step_misspelt", WiredScene(R"(, "to": "R", "next": "Goo")"),
                 "object \"W\": behaviours.Wired.next: \"Goo\" is not a step of Wired"},
        BadScene{"nested_too_deep", Nested(engine::SceneLoader::kMaxDepth + 1),
                 "object \"L0/L1/L2/"},
        BadScene{"missing_sprite",
                 R"({"objects": [{"name": "A", "sprite": {"sprite": "fix/nothing"}}]})",
                 "object \"A\": sprite.sprite: no sprite \"nothing\" in collection \"fix\""},
        BadScene{"bad_sprite_mode",
                 R"({"objects": [{"name": "A", "sprite": {"mode": "stretched"}}]})",
                 "sprite.mode: expected simple, sized or tiled"},
        BadScene{"late_not_a_flag", R"({"objects": [{"name": "A", "sprite": {"late": "yes"}}]})",
                 "sprite.late: expected true or false, found \"yes\""},
        BadScene{"unknown_material",
                 R"({"objects": [{"name": "A", "sprite": {"material": "gold"}}]})",
                 "sprite.material: no shared material \"gold\""},
        BadScene{"missing_include", R"({"include": ["nowhere.json"]})", "include: no such file"},
        BadScene{"bad_child",
                 R"({"objects": [{"name": "P", "children": [{"name": "C", "rot": "x"}]}]})",
                 "object \"C\": rot: expected [x, y]"},
        BadScene{"number_beyond_a_double",
                 "{\"objects\": [\n  {\"name\": \"A\", \"pos\": [1e999, 0]}]}",
                 ":2:25: the number 1e999 is too large"},
        BadScene{"number_beyond_a_float", R"({"objects": [{"name": "A", "pos": [1e300, 0]}]})",
                 "object \"A\": pos: the number 1e+300 is too large"},
        // Read as an int, 2^64 - 1 was -1.
        BadScene{
            "integer_beyond_an_int",
            R"({"objects": [{"name": "A", "behaviours": [{"type": "Recorder", "count": 18446744073709551615}]}]})",
            "behaviours.Recorder.count: the number 18446744073709551615 is too large"}),
    [](const auto& info) { return std::string(info.param.name); });

// The table's "nested_too_deep" case is one level past the bound; this test takes the bound
// itself, which must load, and then a depth far beyond it.
TEST_F(SceneLoaderTest, ObjectsNestAsDeepAsTheBoundAndNoDeeper) {
  loader.BuildFile(world, Scratch(Nested(engine::SceneLoader::kMaxDepth)));
  // Levels count from 0, so with a bound of 64 the deepest object is "L63". FindAny is enough
  // here, since the point is only that the object was built.
  EXPECT_NE(world.FindAny("L" + std::to_string(engine::SceneLoader::kMaxDepth - 1)), nullptr);
  // Far past the bound the message still names the file and the path down to the bound.
  try {
    // Ten thousand levels must end in a LoadError like any other mistake, so the loader cannot
    // simply recurse as deep as the file goes.
    loader.BuildFile(world, Scratch(Nested(10000)));
    FAIL() << "10,000 levels loaded";
  } catch (const engine::LoadError& e) {
    // The 63 and 64 are written out here, unlike the uses of kMaxDepth above, so changing the
    // bound means changing this text too.
    EXPECT_NE(std::string(e.what()).find("/L63\": children: objects nest more than 64 levels deep"),
              std::string::npos)
        << e.what();
  }
}

// Counterpart to the wiring errors in the table: "Number" is a step of the Recorder on "R" and
// "Go" a step of Wired itself. It shows that those cases fail for their wrong names and not for
// the shape of the scene.
TEST_F(SceneLoaderTest, WellWiredNamesLoad) {
  loader.BuildFile(world, Scratch(WiredScene(R"(, "to": "R", "send": "Number", "next": "Go")")));
  EXPECT_NE(world.FindAny("W"), nullptr);
}

TEST_F(SceneLoaderTest, AFailedLoadLeavesNoHalfBuiltInitPending) {
  // "A" is valid and stands before the object with the unknown type, so the load has a good
  // behaviour in hand when it fails.
  fs::path file = Scratch(R"({"objects": [{"name": "A", "behaviours": [{"type": "Recorder"}]},
                               {"name": "B", "behaviours": [{"type": "Nope"}]}]})");
  Recorder::Journal().clear();
  EXPECT_THROW(loader.BuildFile(world, file), engine::LoadError);
  EXPECT_TRUE(Recorder::Journal().empty());  // A's Init never ran
  // A frame passes before "A" is looked for, so the test asks that it be gone once the world has
  // moved on, not at the instant of the throw. FindAny is used so that an "A" merely left inactive
  // would still be caught.
  world.Frame();
  EXPECT_EQ(world.FindAny("A"), nullptr);
  // Attaching afterwards initialises at once again: the loader left build mode.
  world.Create("Later")->Add<Recorder>();
  // No frame runs between Add and this check, so the entry can only come from an Init run during
  // the attaching.
  EXPECT_EQ(Recorder::Journal().back(), "Later.Init");
}

TEST_F(SceneLoaderTest, AFileChangedSinceTheLastLoadIsReadAfresh) {
  // The same length both times, written at once: only the content tells them apart.
  fs::path file = Scratch(R"({"objects": [{"name": "Alpha"}]})");
  // The first load gives the loader the chance to remember the file; without it the second would
  // prove nothing.
  loader.BuildFile(world, file);
  EXPECT_NE(world.FindAny("Alpha"), nullptr);
  // Opening the stream empties the old file first. "Alpha" and "Omega" both have five letters, so
  // the file's size does not change, and its time may not either.
  std::ofstream(file) << R"({"objects": [{"name": "Omega"}]})";
  // A new world each time, so an "Alpha" built earlier cannot be mistaken for one built from a
  // stale reading.
  engine::World next;
  loader.BuildFile(next, file);
  EXPECT_NE(next.FindAny("Omega"), nullptr);
  EXPECT_EQ(next.FindAny("Alpha"), nullptr);
  // A file broken since is reported, not built from what it was.
  std::ofstream(file) << R"({"objects": [{"name": "Omega"}})";
  // The text just written lacks the closing bracket of its list. An "Omega" in this world would
  // mean the last good reading was used in place of the file.
  engine::World broken;
  EXPECT_THROW(loader.BuildFile(broken, file), engine::LoadError);
  EXPECT_EQ(broken.FindAny("Omega"), nullptr);
}

TEST_F(SceneLoaderTest, ASceneReadAheadIsBuiltFromWhatItsFileHoldsWhenItLoads) {
  // The scene likely to come next is read while another plays; its build reuses that reading
  // only while the file and its includes stay as they were.
  const fs::path root =
      fs::temp_directory_path() / ("foodtruck-scene-ahead-" + std::to_string(::getpid()));
  // The include is written as "prefabs/p.json" and found beside the scene, so the folder has to
  // sit under scenes.
  fs::create_directories(root / "scenes" / "prefabs");
  // Rewrites the scene and its include together, so the two always belong to the same case.
  auto write = [&](const char* scene, const char* prefab) {
    std::ofstream(root / "scenes" / "00-a.json")
        << R"({"include": ["prefabs/p.json"], "objects": [{"name": ")" << scene << R"("}]})";
    std::ofstream(root / "scenes" / "prefabs" / "p.json")
        << R"({"objects": [{"name": ")" << prefab << R"("}]})";
  };
  // A loader of its own, rooted in the scratch folder, since the fixture's reads the shared test
  // assets.
  engine::SceneLoader ahead(registry, root);
  struct Case {
    const char *scene, *prefab;
  } cases[] = {{"Alpha", "Inner"}, {"Omega", "Other"}};  // the same lengths: only content differs
  // The first case writes the same bytes again after the reading ahead, when reuse is allowed; the
  // second changes both files, when it is not. Both must build what is on disk.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Starts from the first case's content each time, so the reading ahead sees Alpha and Inner
    // whatever is written afterwards.
    write(cases[0].scene, cases[0].prefab);
    // Called for its side effect: the loader reads the scene ahead. The needs it returns are not
    // used.
    ahead.NeedsOf(0);
    write(c.scene, c.prefab);
    engine::World built;
    ahead.Build(built, 0);
    EXPECT_NE(built.FindAny(c.scene), nullptr);
    EXPECT_NE(built.FindAny(c.prefab), nullptr);
    // Alpha must be there in the first case and absent in the second, where it could only come
    // from the old reading. Comparing pointers is enough, because `c` refers to an element of
    // `cases` itself.
    EXPECT_EQ(built.FindAny("Alpha") != nullptr, c.scene == cases[0].scene);
  }
  // Broken since it was read ahead: reported, not built from what it was.
  write("Alpha", "Inner");
  ahead.NeedsOf(0);
  // Only the include is broken, by leaving its list open; the scene file stays valid. Checking the
  // scene alone for changes would miss this.
  std::ofstream(root / "scenes" / "prefabs" / "p.json") << R"({"objects": [{"name": "Inner"})";
  engine::World broken;
  EXPECT_THROW(ahead.Build(broken, 0), engine::LoadError);
  // Alpha stands in the intact file, yet it must be absent too: a broken include stops the whole
  // scene.
  EXPECT_EQ(broken.FindAny("Alpha"), nullptr);
  fs::remove_all(root);
}

namespace {

// The objects a load warned about as parked where some windows show them, in warning order.
std::vector<std::string> ParkedWarnings(engine::SceneLoader& loader, const fs::path& file) {
  // A world of its own keeps the objects of this load apart from those of the calling test.
  engine::World world;
  // The count runs on across the whole process, so only the difference over this load says
  // anything.
  long long before = engine::WarningCount();
  ::testing::internal::CaptureStderr();
  loader.BuildFile(world, file);
  std::string err = ::testing::internal::GetCapturedStderr();
  std::vector<std::string> names;
  // Looks for the file's path followed by `: object "`, and each search goes on from the last name
  // found. The path keeps other output from being taken for a warning about this scene.
  for (size_t at = 0; (at = err.find(file.string() + ": object \"", at)) != std::string::npos;) {
    // Ten is the length of `: object "`, so `at` lands on the first letter of the name: `: object
    // "Below"` yields Below, read up to the closing quote.
    at += file.string().size() + 10;
    names.push_back(err.substr(at, err.find('"', at) - at));
  }
  // Every warning raised by the load must have been recognised above. One of another kind, or
  // worded differently, makes the counts differ and prints the captured text.
  EXPECT_EQ(engine::WarningCount() - before, static_cast<long long>(names.size())) << err;
  return names;
}

}  // namespace

// The outer bounds follow from the design area's 9.6 by 5.4: at 4:3 the full width needs 9.6 /
// (4/3) = 7.2 of height, so 3.6 each way, and at 2.4:1 the full height gives 5.4 * 2.4 = 12.96 of
// width, so 6.48 each way.
TEST_F(SceneLoaderTest, ObjectsParkedWhereSomeWindowsShowThemAreWarnedAbout) {
  // The design area is y -2.7..2.7 and x -4.8..4.8; 4:3 shows y down to -3.6, 2.4:1 x to 6.48.
  fs::path file = Scratch(R"({"objects": [
    {"name": "Main Camera", "pos": [0, 0, -10], "camera": {}},
    {"name": "Below", "pos": [0, -3.3], "collider": {"size": [1, 1], "enabled": false}},
    {"name": "Marked", "pos": [0, -3.3], "collider": {"size": [1, 1]}, "seenInMargin": true},
    {"name": "BeyondTheTallest", "pos": [0, -4.2], "collider": {"size": [1, 1]}},
    {"name": "Beside", "pos": [6, 0], "sprite": {"sprite": "fix/box"}},
    {"name": "BeyondTheWidest", "pos": [7, 0], "sprite": {"sprite": "fix/box"}},
    {"name": "Straddling", "pos": [4.6, 2.5], "collider": {"size": [1, 1]}},
    {"name": "Inside", "pos": [1, 1], "sprite": {"sprite": "fix/box"}, "collider": {}},
    {"name": "Transparent", "pos": [6, 0], "sprite": {"sprite": "fix/box", "color": [1, 1, 1, 0]}},
    {"name": "Asleep", "pos": [0, -3.3], "collider": {}, "active": false},
    {"name": "Holder", "pos": [-6, 0], "children": [
      {"name": "Child", "pos": [0, 0.5], "collider": {"size": [0.5, 0.5]}}]}
  ]})");
  // "Below" spans y -3.8 to -2.8: outside the design area but partly above -3.6, and its disabled
  // collider does not excuse it. "BeyondTheTallest" begins at -3.7, where no window reaches.
  // "Straddling" spans x 4.1 to 5.1 and so touches the design area. "Child" is placed through its
  // parent at x -6, between 4.8 and 6.48 from the centre; "Holder" has nothing to show. The names
  // are compared in file order.
  EXPECT_EQ(ParkedWarnings(loader, file), (std::vector<std::string>{"Below", "Beside", "Child"}));
}

TEST_F(SceneLoaderTest, TheParkedCheckFollowsTheCamerasPlaceAndZoom) {
  // At zoom 2 around (10, 0): the design area is y -1.35..1.35, the 4:3 bound y -1.8..1.8.
  fs::path file = Scratch(R"({"objects": [
    {"name": "Main Camera", "pos": [10, 0, -10], "camera": {"zoom": 2}},
    {"name": "Peeking", "pos": [10, -1.6], "collider": {"size": [0.2, 0.2]}},
    {"name": "Away", "pos": [10, -3.3], "collider": {"size": [1, 1]}},
    {"name": "AtTheOrigin", "pos": [0, 0], "collider": {}}
  ]})");
  // "Peeking" spans y -1.7 to -1.5, between the two bounds. "Away" spans -3.8 to -2.8, which would
  // be warned about at zoom 1 but lies past 1.8 here. "AtTheOrigin" is ten units to the side,
  // while the widest window shows 6.48 / 2 = 3.24.
  EXPECT_EQ(ParkedWarnings(loader, file), (std::vector<std::string>{"Peeking"}));
}

TEST_F(SceneLoaderTest, TheMarginMarkIsTrueOrFalse) {
  // A quoted "yes" is a string, and must be refused rather than taken as a set mark, which would
  // silence the warning unnoticed.
  fs::path file = Scratch(R"({"objects": [{"name": "A", "seenInMargin": "yes"}]})");
  try {
    loader.BuildFile(world, file);
    FAIL() << "loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("object \"A\": seenInMargin: expected true or false"),
              std::string::npos)
        << e.what();
  }
}

// An object inactive in the file that a behaviour shows as it begins is on the first picture,
// in front: its sprites come first. Not when the behaviour's own object is hidden (it does not
// begin), nor its children that are inactive themselves; the scene built agrees.
TEST(SceneNeeds, WhatABehaviourShowsAsItBeginsIsShownFirst) {
  const fs::path root =
      fs::temp_directory_path() / ("foodtruck-scene-opening-" + std::to_string(::getpid()));
  fs::create_directories(root / "scenes" / "prefabs");
  // Each sprite the scene names gets a small picture, "off" and "other" included, so that leaving
  // those two out of the list cannot be put down to a missing file.
  for (const char* sprite : {"bg", "plain", "off", "other", "near"}) {
    fs::create_directories(root / "art" / "menu");
    std::ofstream(root / "art" / "menu" / (std::string(sprite) + ".svg"))
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
  }
  // "Ctl" is active and opens the cover, which comes from the include. "Asleep" has the same
  // behaviour pointed at "Other", but is inactive itself, so "Other" must stay hidden.
  std::ofstream(root / "scenes" / "00-a.json") << R"(
    {"include": ["prefabs/cover.json"],
     "objects": [{"name": "Back", "sprite": {"sprite": "menu/bg"}},
                 {"name": "Ctl", "behaviours": [{"type": "Opener", "cover": "Cover"}]},
                 {"name": "Asleep", "active": false,
                  "behaviours": [{"type": "Opener", "cover": "Other"}]},
                 {"name": "Other", "active": false, "sprite": {"sprite": "menu/other"}}]})";
  std::ofstream(root / "scenes" / "prefabs" / "cover.json") << R"(
    {"objects": [{"name": "Cover", "active": false, "pos": [1, 0], "children": [
       {"name": "Pic", "sprite": {"sprite": "menu/plain"}},
       {"name": "Off", "active": false, "sprite": {"sprite": "menu/off"}},
       {"name": "Deeper", "children": [{"name": "Near", "sprite": {"sprite": "menu/near"}}]}]}]})";
  engine::Registry registry;
  engine::RegisterCoreComponents(registry);
  testing_support::RegisterTestBehaviours(registry);
  engine::SceneLoader loader(registry, root);
  const engine::SceneNeeds needs = loader.NeedsOf(0);
  std::vector<std::string> shown;
  for (const engine::SceneNeeds::Shown& s : needs.shown) shown.push_back(s.sprite.second);
  // The order matters here, so nothing is sorted: the two pictures under the opened cover come
  // before "bg", which was active all along. "off" is inactive in its own right and "other" is
  // never opened.
  EXPECT_EQ(shown, (std::vector<std::string>{"plain", "near", "bg"}));
  ASSERT_TRUE(needs.shown[0].world);
  // "Pic" has no position, so its origin lands where its parent "Cover" stands, at x 1.
  EXPECT_NEAR(needs.shown[0].world->Apply({0, 0}).x, 1, 1e-6f);

  engine::World world;
  // Now the same scene is really built, to check the forecast made from the file against what the
  // behaviours do.
  world.SetSceneBuilder([&](engine::World& w, int i) { loader.Build(w, i); });
  world.LoadSceneNow(0);
  // Find passes over inactive objects, so finding "Pic" and "Near" shows that the cover was
  // opened, and null for "Off" and "Other" that they stayed hidden.
  for (const char* name : {"Pic", "Near", "Back"}) EXPECT_NE(world.Find(name), nullptr) << name;
  for (const char* name : {"Off", "Other"}) EXPECT_EQ(world.Find(name), nullptr) << name;
  fs::remove_all(root);
}

TEST(SceneNeeds, TheSpritesShownSpritesAndSoundsOfAFileAndItsIncludesAreReadWithoutBuildingIt) {
  const fs::path root =
      fs::temp_directory_path() / ("foodtruck-scene-needs-" + std::to_string(::getpid()));
  fs::create_directories(root / "scenes" / "prefabs");
  fs::create_directories(root / "sounds");
  // Sound files for the two names the scene uses. The label "not a sound" has none and must not
  // turn up among the clips.
  std::ofstream(root / "sounds" / "hum.json") << "{}";
  std::ofstream(root / "sounds" / "pop.json") << "{}";
  // The texts "a/b/c" and "50/" contain slashes as sprite names do, and must not be listed as
  // sprites. The file also opens with a comment, which the reader has to accept.
  std::ofstream(root / "scenes" / "00-a.json") << R"(// a comment
    {"include": ["prefabs/p.json"],
     "objects": [{"name": "Cam", "pos": [3, -1, -10], "camera": {"zoom": 2}},
                 {"name": "A", "pos": [1, 2, 4], "scale": 2, "sprite": {"sprite": "menu/bg"},
                  "audio": {"clip": "hum"}, "children": [
       {"name": "B", "behaviours": [{"type": "Loading", "loadingSprite": "shared/plain",
                                     "doneSound": "pop", "label": "not a sound"}]},
       {"name": "C", "text": {"text": "a/b/c"}}, {"name": "D", "text": {"text": "50/"}},
       {"name": "E", "pos": [0.5, 0, -1], "rot": 90, "sprite": {"sprite": "menu/star", "order": 3},
        "clip": {"size": [1, 1]}},
       {"name": "F", "sprite": {"sprite": "menu/bar", "mode": "sized", "size": [2, 1]}},
       {"name": "G", "ui": {"anchor": "top"}, "children": [
         {"name": "H", "sprite": {"sprite": "menu/label"}}]}]},
       {"name": "Hidden", "active": false, "sprite": {"sprite": "menu/panel"},
        "children": [{"name": "InHidden", "sprite": {"sprite": "menu/button"}}]}]})";
  std::ofstream(root / "scenes" / "prefabs" / "p.json")
      << R"({"objects": [{"name": "P", "particles": {"sprite": "fx/star"}},
                         {"name": "Q", "active": true, "sprite": {"sprite": "fx/glow"}}]})";
  std::ofstream(root / "scenes" / "01-broken.json") << "{\"objects\": [";
  // Left empty on purpose: nothing is registered, not even the "Loading" behaviour, yet its sprite
  // and sound must be found, since needs are read from the file and no object is made.
  engine::Registry registry;
  engine::SceneLoader loader(registry, root);
  engine::SceneNeeds needs = loader.NeedsOf(0);
  using Sprites = std::vector<std::pair<std::string, std::string>>;
  // Sorted because only the set matters here. It includes "panel" and "button" from the hidden
  // part, which are needed although not shown at the start.
  std::sort(needs.sprites.begin(), needs.sprites.end());
  EXPECT_EQ(needs.sprites, (Sprites{{"fx", "glow"},
                                    {"fx", "star"},
                                    {"menu", "bar"},
                                    {"menu", "bg"},
                                    {"menu", "button"},
                                    {"menu", "label"},
                                    {"menu", "panel"},
                                    {"menu", "star"},
                                    {"shared", "plain"}}));
  // Only what the objects active at the start show, hidden parents hiding their children; each
  // placed in the world by its own and its parents' transforms, where the file says plainly;
  // with its place in the draw list: sorting order, distance (its own and its parents'), in the
  // UI or not, cut by a clip rectangle or not.
  struct Placed {
    const char* sprite;
    bool placed;
    // For "star" the parent stands at (1, 2) with scale 2, so its origin is at 1 + 2 * 0.5 = 2
    // across and 2 up. Turned by 90 degrees, (1, 1) becomes (-1, 1), doubled (-2, 2), which puts
    // the corner at (0, 4).
    engine::Vec2 at, corner;  // where its origin and its local (1, 1) are in the world
    int order = 0;
    // Distances add up without the scale: 4 from "A" and -1 from "E" make 3 for the star.
    float z = 0;
    bool ui = false, clipped = false;
  } placed[] = {{"glow", true, {0, 0}, {1, 1}},
                {"bg", true, {1, 2}, {3, 4}, 0, 4},
                {"star", true, {2, 2}, {0, 4}, 3, 3, false, true},  // half a unit along, turned
                {"bar", false, {}, {}, 0, 4},  // sized: not drawn at its pixels' size
                {"label", false, {}, {}, 0, 4, true}};  // in a UI panel, placed by its anchor
  // The count rules out extra entries, such as the hidden panel and its button; the loop below
  // then only has to find each expected one.
  ASSERT_EQ(needs.shown.size(), std::size(placed));
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.sprite);
    auto it = std::find_if(needs.shown.begin(), needs.shown.end(),
                           [&](const auto& s) { return s.sprite.second == p.sprite; });
    ASSERT_NE(it, needs.shown.end());
    EXPECT_EQ(it->order, p.order);
    EXPECT_EQ(it->z, p.z);
    EXPECT_EQ(it->ui, p.ui);
    EXPECT_EQ(it->clipped, p.clipped);
    // Stops the test on a mismatch, because the lines below read the transform whenever one is
    // expected.
    ASSERT_EQ(it->world.has_value(), p.placed);
    if (!p.placed) continue;
    // The origin alone would show only the offset; (1, 1) also brings out scale and rotation. The
    // first pair spells out its type so that the second can be given in bare braces.
    for (auto [local, world] : {std::pair{engine::Vec2{0, 0}, p.at}, {{1, 1}, p.corner}}) {
      engine::Vec2 got = it->world->Apply(local);
      EXPECT_NEAR(got.x, world.x, 1e-5f);
      EXPECT_NEAR(got.y, world.y, 1e-5f);
    }
  }
  ASSERT_TRUE(needs.camera);
  EXPECT_NEAR(needs.camera->centre.x, 3, 1e-6f);
  EXPECT_NEAR(needs.camera->centre.y, -1, 1e-6f);
  EXPECT_EQ(needs.camera->zoom, 2);
  std::sort(needs.clips.begin(), needs.clips.end());
  // "hum" comes from an audio component, "pop" from a field of a behaviour.
  EXPECT_EQ(needs.clips, (std::vector<std::string>{"hum", "pop"}));
  // Index 1 is a file cut off in the middle and 7 has no file at all. Where building throws a
  // LoadError, asking for needs gives an empty answer, so reading ahead cannot fail the scene
  // being played.
  for (int broken : {1, 7}) {
    engine::SceneNeeds none = loader.NeedsOf(broken);
    EXPECT_TRUE(none.sprites.empty() && none.shown.empty() && none.clips.empty() && !none.camera)
        << broken;
  }
  fs::remove_all(root);
}
