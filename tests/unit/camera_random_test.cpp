// Camera conversions for several window shapes and zooms, and seeded random numbers.
#include <gtest/gtest.h>

#include <set>

#include "platform/camera.hpp"
#include "platform/random.hpp"
#include "platform/world.hpp"

// One window size in pixels and a camera zoom, with the world area expected to be visible, already
// divided by the zoom.
struct View {
  int w, h;
  float zoom;
  float visibleW, visibleH;  // world units
};

class CameraViews : public ::testing::TestWithParam<View> {};

TEST_P(CameraViews, ShowTheDesignAreaAndConvertBothWays) {
  engine::World world;
  engine::GameObject* cam = world.Create("Main Camera");
  // Off the origin, so a conversion that ignored the camera's position would fail the checks
  // below.
  cam->localPosition = {1, -0.5f, -10};
  auto* c = cam->Add<engine::Camera>();
  c->zoom = GetParam().zoom;
  engine::Viewport vp{GetParam().w, GetParam().h};
  engine::Vec2 size = c->Visible(vp).WorldSize();
  EXPECT_NEAR(size.x, GetParam().visibleW, 1e-3);
  EXPECT_NEAR(size.y, GetParam().visibleH, 1e-3);
  // The centre of the screen is the camera's position; the corners are half the area away.
  engine::Vec2 centre = c->ScreenToWorld({vp.width / 2.0f, vp.height / 2.0f}, vp);
  EXPECT_NEAR(centre.x, 1, 1e-4);
  EXPECT_NEAR(centre.y, -0.5, 1e-4);
  engine::Vec2 topLeft = c->ScreenToWorld({0, 0}, vp);
  // Screen y grows downwards and world y upwards, hence minus in x but plus in y: at 1280x720 and
  // zoom 1 the corner is (-3.8, 2.2).
  EXPECT_NEAR(topLeft.x, 1 - size.x / 2, 1e-3);
  EXPECT_NEAR(topLeft.y, -0.5 + size.y / 2, 1e-3);
  // At zoom 2.84 the view's top edge is near y = 0.45, so this point is off screen there: the
  // conversions must not clamp.
  engine::Vec2 p{2.3f, 0.7f};
  engine::Vec2 back = c->ScreenToWorld(c->WorldToScreen(p, vp), vp);
  EXPECT_NEAR(back.x, p.x, 1e-4);
  EXPECT_NEAR(back.y, p.y, 1e-4);
}

// At zoom 1 at least 9.6 by 5.4 units show, and a window of another shape sees more along one
// axis: 5.4 * 2520 / 1080 = 12.6 wide, or 9.6 * 768 / 1024 = 7.2 tall.
INSTANTIATE_TEST_SUITE_P(Windows, CameraViews,
                         ::testing::Values(View{1280, 720, 1, 9.6f, 5.4f},     // 16:9
                                           View{2560, 1440, 1, 9.6f, 5.4f},    // HiDPI
                                           View{2520, 1080, 1, 12.6f, 5.4f},   // 21:9: wider
                                           View{1024, 768, 1, 9.6f, 7.2f},     // 4:3: taller
                                           View{1280, 720, 2, 4.8f, 2.7f},     // zoomed in
                                           View{1280, 720, 2.84f, 9.6f / 2.84f, 5.4f / 2.84f}));

TEST(Random, OneSeedReproducesTheSequence) {
  engine::Random a(7), b(7), c(8);
  std::vector<int> sa, sb, sc;
  // The draws are interleaved, so generators that shared state would break the match between the
  // equal seeds.
  for (int i = 0; i < 50; ++i) {
    sa.push_back(a.Range(1, 14));
    sb.push_back(b.Range(1, 14));
    sc.push_back(c.Range(1, 14));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
}

TEST(Random, IntegerRangesExcludeTheUpperBoundAndReachEveryValue) {
  engine::Random r(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(1, 3);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 3);
    seen.insert(v);
    // Drawn from the same generator between the integers; unlike the integer range, 1 itself is
    // allowed here.
    float f = r.Value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2}));
  // An empty range gives its lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);
}
