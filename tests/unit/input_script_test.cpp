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

TEST(InputScript, SplitsLinesAndWordsAsStreamsDo) {
  // Tabs, carriage returns and form feeds part words; a last line needs no newline; line numbers
  // count the blank and comment-only lines.
  InputScript s =
      InputScript::Parse("\t\n#\r\ntap\tA \r\n\f\vkey  back#x\nexpect-pref\vlock 1", "s.txt");
  ASSERT_EQ(s.commands.size(), 3u);
  EXPECT_EQ(s.commands[0].line, 3);
  EXPECT_EQ(s.commands[0].args, (std::vector<std::string>{"A"}));
  EXPECT_EQ(s.commands[1].line, 4);
  EXPECT_EQ(s.commands[1].args, (std::vector<std::string>{"back"}));
  EXPECT_EQ(s.commands[2].line, 5);
  EXPECT_EQ(s.commands[2].args, (std::vector<std::string>{"lock", "1"}));
  EXPECT_TRUE(InputScript::Parse("\n\n \n", "s.txt").commands.empty());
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
                      BadLine{"wait-scene 2.5", "must be a scene number from 0 to 999"},
                      BadLine{"wait -1", "must be a time from 0 to 1000000 seconds"},
                      BadLine{"drag Bun 1 2 -0.5", "must be a time from 0"},
                      // Bounded before the runner converts them to frames, ints and floats.
                      BadLine{"wait 1e9", "argument 1 of \"wait\" must be a time from 0"},
                      BadLine{"wait-step Never 1e9", "argument 2 of \"wait-step\" must be a time"},
                      BadLine{"wait-scene 1e300", "must be a scene number"},
                      BadLine{"wait-scene 2 1e300", "must be a time"},
                      BadLine{"expect-scene 1e300", "must be a scene number"},
                      BadLine{"expect-scene -1", "must be a scene number"},
                      BadLine{"press 1e300 0", "must be a position within 1000000 units"},
                      BadLine{"expect-pos Bun 0 -2e6", "must be a position"},
                      BadLine{"drag Bun 3e38 0", "must be a position"},
                      BadLine{"wait 1e999", "must be a number"},
                      // Bytes that are not text are shown escaped, never sent to the terminal.
                      BadLine{"\x1b[2J\xff", "unknown command \"\\x1B[2J\\xFF\""},
                      BadLine{"tap-at 1 \x07", "must be a number, found \"\\x07\""},
                      BadLine{"wait nan", "must be a number"},
                      BadLine{"key home", "unknown key \"home\""}));

TEST(InputScript, AnErrorHoldsNoRawControlOrHighBytes) {
  try {
    InputScript::Parse("wait 1\nexpect-pos \x01\x80\xfe 1 zz\x9b\n", "s.txt");
    FAIL();
  } catch (const engine::LoadError& e) {
    for (unsigned char c : std::string(e.what())) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
    EXPECT_NE(std::string(e.what()).find("zz\\x9B"), std::string::npos) << e.what();
  }
}

TEST(InputScript, WhatCannotBeAScriptIsReportedByName) {
  for (const char* path : {"/nonexistent/script.txt", "/", "/dev/zero"}) {
    try {
      InputScript::Load(path);
      FAIL() << path;
    } catch (const engine::LoadError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(std::string(path) + ": ", 0), 0u) << e.what();
    }
  }
}
