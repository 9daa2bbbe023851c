#pragma once
// Assertions the scene tests share.
#include <gtest/gtest.h>

#include "platform/object.hpp"

namespace testing_support {

inline void ExpectAt(engine::Vec3 actual, engine::Vec2 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The hint arrow bobs 0.2 down from where it was placed.
inline void ExpectArrowBobbingAt(const engine::GameObject& arrow, engine::Vec2 placed) {
  engine::Vec3 p = arrow.Position();
  EXPECT_NEAR(p.x, placed.x, 1e-4);
  EXPECT_LE(p.y, placed.y + 1e-4);
  EXPECT_GE(p.y, placed.y - 0.2f - 1e-4);
}

}  // namespace testing_support
