// The key/value tables of tween calls: keys without case, numbers of any kind, named curves.
#include <gtest/gtest.h>

#include "platform/object.hpp"
#include "platform/tween/args.hpp"

namespace tween = engine::tween;
using tween::Ease;
using tween::LoopType;

// Keys match in any mix of case, and so does a loop name: PINGPONG yields pingPong. One Vec3 under
// POSITION fills x, y and z, while delay takes an int and time a double.
TEST(TweenTable, ReadsEveryKeyWhateverItsCaseAndNumberKind) {
  // The address is made up; the test only compares the pointer and never follows it.
  engine::GameObject* target = reinterpret_cast<engine::GameObject*>(0x10);
  std::vector<std::string> problems;
  tween::Args a = tween::ReadTable({{"POSITION", engine::Vec3{1, 2, 3}},
                                    {"Time", 0.5},
                                    {"delay", 1},
                                    {"easeType", "easeOutSine"},
                                    {"LoopType", "PINGPONG"},
                                    {"isLocal", true},
                                    {"onComplete", std::string("Next")},
                                    {"oncompletetarget", target}},
                                   &problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(a.x, 1);
  EXPECT_EQ(a.y, 2);
  EXPECT_EQ(a.z, 3);
  EXPECT_FLOAT_EQ(a.time, 0.5f);
  EXPECT_FLOAT_EQ(a.delay, 1);
  EXPECT_EQ(a.ease, Ease::easeOutSine);
  EXPECT_EQ(a.loop, LoopType::pingPong);
  EXPECT_TRUE(a.local);
  EXPECT_EQ(a.onComplete, "Next");
  EXPECT_EQ(a.onCompleteTarget, target);
}

// Each axis is optional, so one left out can be told from one given as 0. Both amount and alpha
// fill the alpha field, and an int will do for it.
TEST(TweenTable, AxesNotGivenStayUnsetAndAlphaHasTwoNames) {
  tween::Args a = tween::ReadTable({{"x", 0.98f}, {"speed", 0.1}, {"amount", 1}});
  EXPECT_EQ(a.x, 0.98f);
  EXPECT_FALSE(a.y.has_value());
  EXPECT_FALSE(a.z.has_value());
  EXPECT_EQ(a.speed, 0.1f);
  EXPECT_EQ(a.alpha, 1);
  EXPECT_EQ(tween::ReadTable({{"ALPHA", 0}}).alpha, 0);
}

// As plain numbers, 21 selects linear and 1 selects loop; the enumerators themselves are accepted
// too.
TEST(TweenTable, CurvesAndLoopsByNumberOrEnumerator) {
  tween::Args a = tween::ReadTable({{"easetype", 21}, {"looptype", 1}});
  EXPECT_EQ(a.ease, Ease::linear);
  EXPECT_EQ(a.loop, LoopType::loop);
  tween::Args b = tween::ReadTable({{"easetype", Ease::punch}, {"looptype", LoopType::none}});
  EXPECT_EQ(b.ease, Ease::punch);
  EXPECT_EQ(b.loop, LoopType::none);
}

// Problems come in table order, one for each bad entry. A rejected value leaves its field at the
// default, so time stays 1, and reading goes on to y. The number 7 is no loop type and is reported
// like a value of the wrong type.
TEST(TweenTable, ReportsUnknownKeysAndWrongValuesAndKeepsTheRest) {
  std::vector<std::string> problems;
  tween::Args a = tween::ReadTable(
      {{"tiem", 2}, {"easetype", "wobbly"}, {"time", "fast"}, {"looptype", 7}, {"y", 4}},
      &problems);
  EXPECT_EQ(problems, (std::vector<std::string>{"unknown key \"tiem\"",
                                                "key \"easetype\": value of the wrong kind",
                                                "key \"time\": value of the wrong kind",
                                                "key \"looptype\": value of the wrong kind"}));
  EXPECT_EQ(a.y, 4);
  EXPECT_EQ(a.time, 1);
  EXPECT_EQ(a.ease, tween::Args{}.ease);
}
