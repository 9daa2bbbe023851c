// Decimal numbers read the same whatever the C++ library: the forms std::from_chars takes, and
// nothing else.
#include <gtest/gtest.h>

#include <cmath>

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

TEST(FormatShort, WritesWhatAStreamWritesByDefault) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.25, "0.25"},    {1e6, "1e+06"},    {123456.7, "123457"}, {-3, "-3"},
      {1e-5, "1e-05"},   {0.1f, "0.1"},     {-0.0, "-0"},         {2.0 / 3, "0.666667"},
      {1e300, "1e+300"}, {HUGE_VAL, "inf"}, {999999.5, "1e+06"},  {0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::FormatShort(c.value), c.text) << c.value;
}

}  // namespace
