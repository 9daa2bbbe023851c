// Decimal numbers read the same whatever the C++ library: the forms std::from_chars takes, and
// nothing else.
#include <gtest/gtest.h>

#include "platform/parse_number.hpp"

namespace {

TEST(ParseDouble, ReadsPlainDecimalsAndRejectsEverythingElseLeavingTheValueAlone) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"12", true, 12},      {"-0.5", true, -0.5},  {"1e3", true, 1000}, {"2.5E-1", true, 0.25},
      {".5", true, 0.5},     {"0", true, 0},        {"", false, 0},      {" 1", false, 0},
      {"1 ", false, 0},      {"+1", false, 0},      {"0x10", false, 0},  {"inf", false, 0},
      {"nan", false, 0},     {"1e999", false, 0},   {"1.2.3", false, 0}, {"--1", false, 0},
      {"1e", false, 0},      {"3,5", false, 0},     {"-", false, 0},     {"1-2", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 42;
    EXPECT_EQ(engine::ParseDouble(c.text, v), c.ok);
    EXPECT_DOUBLE_EQ(v, c.ok ? c.value : 42);
  }
}

}  // namespace
