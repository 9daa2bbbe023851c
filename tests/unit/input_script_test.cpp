// The input-script language: what parses, and the line-numbered errors for what does not.
#include <gtest/gtest.h>

#include "platform/errors.hpp"
#include "platform/headless/input_script.hpp"

using engine::InputScript;

TEST(InputScript, ParsesCommandsSkippingCommentsAndBlankLines) {
  InputScript s = InputScript::Parse(
      "# a comment\n\nwait 0.5\nwait-scene 3 10   # trailing comment\n"
      "drag Kabab1 -1.5 0.25\ntap NextBtn\nkey back\nexpect-pref lock absent\nquit\n",
      "play.txt");
  ASSERT_EQ(s.commands.size(), 7u);
  EXPECT_EQ(s.commands[0].op, "wait");
  EXPECT_DOUBLE_EQ(s.commands[0].Number(0), 0.5);
  EXPECT_EQ(s.commands[1].line, 4);
  EXPECT_EQ(s.commands[1].args, (std::vector<std::string>{"3", "10"}));
  EXPECT_DOUBLE_EQ(s.commands[2].Number(1), -1.5);
  EXPECT_EQ(s.commands[5].args[1], "absent");
}

struct BadLine {
  const char* text;
  const char* expected;
};

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, NameTheFileAndLine) {
  try {
    InputScript::Parse(std::string("wait 1\n") + GetParam().text + "\n", "s.txt");
    FAIL() << "parsed: " << GetParam().text;
  } catch (const engine::LoadError& e) {
    std::string msg = e.what();
    EXPECT_EQ(msg.rfind("s.txt:2: ", 0), 0u) << msg;
    EXPECT_NE(msg.find(GetParam().expected), std::string::npos) << msg;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptErrors,
    ::testing::Values(BadLine{"jump 1 2", "unknown command \"jump\""},
                      BadLine{"press 1", "takes 2 arguments, found 1"},
                      BadLine{"wait-scene", "takes 1 to 2 arguments, found 0"},
                      BadLine{"release now", "takes 0 arguments, found 1"},
                      BadLine{"move 1 up", "argument 2 of \"move\" must be a number"},
                      BadLine{"wait-scene 2.5", "must be a whole number"},
                      BadLine{"wait -1", "cannot be negative"},
                      BadLine{"drag Bun 1 2 -0.5", "cannot be negative"},
                      BadLine{"wait nan", "must be a number"},
                      BadLine{"key home", "unknown key \"home\""}));

TEST(InputScript, AMissingFileIsReported) {
  EXPECT_THROW(InputScript::Load("/nonexistent/script.txt"), engine::LoadError);
}
