// The ads flags of the command line.
#include <gtest/gtest.h>

#include "app/options.hpp"

TEST(AdsOptions, FillNofillAndThePanel) {
  auto r = game::ParseOptions({"--headless", "--frames", "1", "--ads", "fill", "--ads-panel"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.ads, "fill");
  EXPECT_TRUE(r.options.adsPanel);
  // Without --ads-panel the panel is off, and the earlier result does not carry over.
  r = game::ParseOptions({"--ads", "nofill"});
  EXPECT_EQ(r.options.ads, "nofill");
  EXPECT_FALSE(r.options.adsPanel);
  EXPECT_FALSE(game::ParseOptions({}).options.ads);  // the mode chooses
}

// A wrong value is quoted in the message together with the accepted ones, while a flag that ends
// the line without a value has a message of its own.
TEST(AdsOptions, AnythingElseIsRefused) {
  EXPECT_EQ(game::ParseOptions({"--ads", "some"}).error, "--ads some: expected fill or nofill");
  EXPECT_EQ(game::ParseOptions({"--ads"}).error, "--ads needs a value");
}
