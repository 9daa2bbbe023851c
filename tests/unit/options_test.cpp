// The command line: good flags parse, every mistake is refused with a reason.
#include <gtest/gtest.h>

#include "app/options.hpp"
#include "core/scenes.hpp"

using game::ParseOptions;

TEST(Options, ParsesTheFlagsScriptsAndToolsUse) {
  auto r = ParseOptions({"--headless", "--scene", "3", "--input", "k.txt", "--seed", "42", "--set",
                         "Randm=2", "--set", "Resumes=true", "--reachability", "none", "--trace",
                         "--window", "2560x1440", "--prefs", "/tmp/p.json", "--print-first-frame",
                         "--print-presents"});
  ASSERT_EQ(r.error, "");
  const game::Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, 3);
  EXPECT_EQ(*o.input, "k.txt");
  EXPECT_EQ(o.seed, 42u);
  ASSERT_EQ(o.set.size(), 2u);
  EXPECT_EQ(o.set[1], (std::pair<std::string, std::string>{"Resumes", "true"}));
  EXPECT_EQ(*o.reachability, "none");
  EXPECT_TRUE(o.trace);
  EXPECT_EQ(o.width, 2560);
  EXPECT_EQ(o.height, 1440);
  EXPECT_TRUE(o.printFirstFrame);
  EXPECT_TRUE(o.printPresents);
}

// --scene takes exactly the indices of the game's scene table.
TEST(Options, SceneIndicesAreTheSceneTables) {
  for (const game::SceneInfo& s : game::kScenes) {
    auto r = ParseOptions({"--scene", std::to_string(s.index)});
    EXPECT_EQ(r.error, "") << s.name;
    EXPECT_EQ(r.options.scene, s.index);
  }
  for (int bad : {-1, game::kSceneCount})
    EXPECT_EQ(ParseOptions({"--scene", std::to_string(bad)}).error,
              "--scene " + std::to_string(bad) + ": expected a scene index 0 to " +
                  std::to_string(game::kSceneCount - 1));
}

struct BadArgs {
  std::vector<std::string> args;
  std::string expected;
};

class OptionErrors : public ::testing::TestWithParam<BadArgs> {};

TEST_P(OptionErrors, AreRefused) {
  auto r = ParseOptions(GetParam().args);
  EXPECT_NE(r.error.find(GetParam().expected), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionErrors,
    ::testing::Values(
        BadArgs{{"--fly"}, "unknown option --fly"},
        BadArgs{{"--headless"}, "needs --input, --seconds or --frames"},
        BadArgs{{"--scene", "three"}, "expected a scene index 0 to"},
        BadArgs{{"--scene"}, "--scene needs a value"},
        BadArgs{{"--seconds", "-1"}, "--seconds -1: expected seconds from 0 to 1000000"},
        // Past the bounds, before any conversion: no run of 1e300 s that silently runs 0 frames.
        BadArgs{{"--seconds", "1e300"}, "--seconds 1e300: expected seconds from 0 to 1000000"},
        BadArgs{{"--seconds", "1000000.5"}, "expected seconds from 0 to 1000000"},
        BadArgs{{"--seconds", "1e999"}, "expected seconds"},
        BadArgs{{"--frames", "60000001"}, "--frames 60000001: expected a frame count from 0"},
        BadArgs{{"--frames", "99999999999999999999"}, "expected a frame count"},
        BadArgs{{"--headless", "--soak", "1e300"}, "--soak 1e300: expected seconds above 0"},
        BadArgs{{"--seed", "18446744073709551616"},
                "--seed 18446744073709551616: expected a whole"},
        BadArgs{{"--seed", "-1"}, "expected a whole number"},
        BadArgs{{"--window", "99999999999x720"}, "expected WIDTHxHEIGHT"},
        BadArgs{{"--frames", "ten"}, "expected a frame count"},
        BadArgs{{"--set", "Randm"}, "expected FIELD=VALUE"},
        BadArgs{{"--reachability", "5g"}, "expected none, carrier or wifi"},
        BadArgs{{"--window", "1280"}, "expected WIDTHxHEIGHT"},
        BadArgs{{"--window", "10x10"}, "expected WIDTHxHEIGHT"},
        BadArgs{{"--headless", "--soak", "0"}, "expected seconds above 0"},
        BadArgs{{"--soak", "10"}, "--soak runs headless"},
        BadArgs{{"--headless", "--soak", "10", "--autoplay"}, "--soak runs headless, on its own"},
        BadArgs{{"--autoplay", "--input", "x.txt"}, "--autoplay and --input both play"},
        BadArgs{{"--headless", "--seconds", "1", "--shots", "d"},
                "--shots goes with --headless --autoplay"}));
