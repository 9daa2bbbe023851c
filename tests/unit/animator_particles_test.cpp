// Frame animators (frames over time, the completion event) and particle emitters (emission,
// lifetime, replay under a seed).
#include <gtest/gtest.h>

#include "platform/particles.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/presentation.hpp"
#include "platform/sprite.hpp"
#include "render_test_support.hpp"
#include "test_behaviours.hpp"

using engine::GameObject;
using engine::SpriteAnimator;
using testing_support::Recorder;

namespace {

// A hat with a sprite, an animator and a recorder. The animator has a clip that plays once and one
// that loops, and it sends Ping on completion, which the journal shows as "Hat.Ping".
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    Recorder::Journal().clear();
    engine::InstallPresentation(world, testing_support::ScratchArt());
    hat = world.Create("Hat");
    sprite = hat->Add<engine::SpriteRenderer>();
    animator = hat->Add<SpriteAnimator>();
    animator->collection = "t";
    // A clip is its name, its sprites in order, its frames per second and whether it loops: pop
    // lasts 3 / 10 s, and spin goes round every 2 / 5 s.
    animator->clips = {{"pop", {"white", "halves", "corner"}, 10, false},
                       {"spin", {"bar", "level"}, 5, true}};
    animator->defaultClip = "pop";
    animator->completedMethod = "Ping";
    hat->Add<Recorder>();
    // Cleared again once the recorder is in place, so that the journal starts empty for the test.
    Recorder::Journal().clear();
  }
  // Frames run until the first one whose journal shows `entry`; -1 if none within `limit`.
  int FramesUntil(const std::string& entry, int limit) {
    // Counts from 1 because the frame is run before the journal is read. Clear the journal first,
    // or an old entry counts as found in frame 1.
    for (int f = 1; f <= limit; ++f) {
      world.Frame();
      auto& j = Recorder::Journal();
      if (std::find(j.begin(), j.end(), entry) != j.end()) return f;
    }
    return -1;
  }
  engine::World world;
  GameObject* hat;
  engine::SpriteRenderer* sprite;
  SpriteAnimator* animator;
};

}  // namespace

TEST_F(AnimatorTest, AClipPlayedOnceShowsEachFrameAndCompletesOnce) {
  std::vector<std::string> shown;
  int handled = 0;
  animator->onClipCompleted = [&](SpriteAnimator& a, const std::string& clip) {
    EXPECT_EQ(&a, animator);
    EXPECT_EQ(clip, "pop");
    ++handled;
  };
  for (int f = 0; f < 40; ++f) {
    world.Frame();
    // Notes a sprite only when it changes, so the list gives the order of the sprites and not how
    // long each was shown.
    if (shown.empty() || shown.back() != sprite->sprite) shown.push_back(sprite->sprite);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"white", "halves", "corner"}));
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(std::count(Recorder::Journal().begin(), Recorder::Journal().end(), "Hat.Ping"), 1);
  EXPECT_FALSE(animator->isPlaying());
  EXPECT_EQ(sprite->collection, "t");
}

TEST_F(AnimatorTest, CompletionComesAfterFramesOverFps) {
  // Played on awake at the end of frame 1; three frames at 10 fps last 0.3 s = 18 frames.
  EXPECT_EQ(FramesUntil("Hat.Ping", 60), 19);
  // Play restarts; the message goes to the named target.
  GameObject* other = world.Create("Other");
  other->Add<Recorder>();
  animator->completedTarget = "Other";
  Recorder::Journal().clear();
  ASSERT_TRUE(animator->Play("pop"));
  EXPECT_EQ(sprite->sprite, "white");
  // Play was called between frames and has already set the first sprite, so the 18 frames count
  // from here without the extra starting frame.
  EXPECT_EQ(FramesUntil("Other.Ping", 60), 18);
  EXPECT_FALSE(animator->Play("nope"));
}

TEST_F(AnimatorTest, ALoopingClipWrapsAndNeverCompletes) {
  animator->defaultClip = "spin";
  std::vector<std::string> shown;
  // The first frame starts the clip, and at 5 fps a sprite lasts 12 frames. Changes fall on frames
  // 13, 25, 37, 49 and 61, so the sixth entry appears in the very last frame.
  for (int f = 0; f < 61; ++f) {
    world.Frame();
    if (shown.empty() || shown.back() != sprite->sprite) shown.push_back(sprite->sprite);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"bar", "level", "bar", "level", "bar", "level"}));
  EXPECT_TRUE(animator->isPlaying());
  EXPECT_EQ(std::count(Recorder::Journal().begin(), Recorder::Journal().end(), "Hat.Ping"), 0);
}

TEST_F(AnimatorTest, AClipStartedByCodeBeforeTheFirstFrameIsNotReplacedByTheDefault) {
  // The default clip is started on awake, in the first frame, and must give way to a clip that is
  // already playing.
  ASSERT_TRUE(animator->Play("spin"));
  world.Frame();
  EXPECT_EQ(animator->currentClip(), "spin");
  EXPECT_EQ(sprite->sprite, "bar");
}

TEST_F(AnimatorTest, AnInactiveAnimatorWaitsAndStartsWhenActivated) {
  hat->SetActive(false);
  // Longer than the whole clip, so an animator that ran while inactive would have finished.
  // Instead pop starts only after activation.
  for (int f = 0; f < 30; ++f) world.Frame();
  EXPECT_FALSE(animator->isPlaying());
  hat->SetActive(true);
  world.Frame();
  EXPECT_TRUE(animator->isPlaying());
  EXPECT_EQ(animator->currentClip(), "pop");
}

namespace {

// Particle positions in emission order. They are compared exactly, without a tolerance, so a
// replay must repeat every bit.
struct Snapshot {
  std::vector<float> xs, ys;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// A world with one emitter, run for `frames` frames under `seed`.
Snapshot RunEmitter(unsigned seed, int frames, engine::ParticleSettings settings) {
  engine::World world;
  // The seed is set before the emitter exists, so whatever it takes from the world's random source
  // already follows that seed.
  world.random.Seed(seed);
  engine::InstallPresentation(world, testing_support::ScratchArt());
  GameObject* o = world.Create("Burst");
  o->localPosition = {1, 2, 0};
  auto* e = o->Add<engine::ParticleEmitter>();
  e->settings = settings;
  e->playOnAwake = true;
  for (int i = 0; i < frames; ++i) world.Frame();
  Snapshot s;
  for (const engine::Particle& p : e->particles()) {
    s.xs.push_back(p.pos.x);
    s.ys.push_back(p.pos.y);
  }
  return s;
}

// Lifetime, speed and emission box are spreads, so the particles depend on the seed. The shortest
// life is 0.5 s or 30 frames, so all 30 are still alive after the 20 frames the test runs.
engine::ParticleSettings Burst() {
  engine::ParticleSettings s;
  s.burst = 30;
  s.duration = 0.5f;
  s.lifetime = {0.5f, 1.0f};
  s.speed = {1, 3};
  s.gravity = 4;
  s.emitBox = {0.5f, 0.5f};
  return s;
}

}  // namespace

TEST(Particles, OneSeedReplaysTheSameParticlesAnotherDoesNot) {
  Snapshot a = RunEmitter(7, 20, Burst()), b = RunEmitter(7, 20, Burst());
  ASSERT_EQ(a.xs.size(), 30u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, RunEmitter(8, 20, Burst()));
}

TEST(Particles, ParticlesDoNotShiftTheGamesRandomDraws) {
  // The game gets the numbers of its seed, however many particles were made.
  engine::World plain;
  plain.random.Seed(3);
  int expected = plain.random.Range(0, 1000000);
  // Two very different bursts must leave the world's next draw equal to that of a world without
  // particles. Otherwise a change to an effect would change the game played under a seed.
  for (int burst : {5, 150}) {
    engine::World world;
    world.random.Seed(3);
    engine::InstallPresentation(world, testing_support::ScratchArt());
    auto* e = world.Create("Burst")->Add<engine::ParticleEmitter>();
    e->settings.burst = burst;
    e->Play();
    for (int i = 0; i < 5; ++i) world.Frame();
    EXPECT_EQ(world.random.Range(0, 1000000), expected) << burst;
  }
}

TEST(Particles, EmissionFollowsBurstRateDurationAndLifetime) {
  struct Case {
    const char* what;
    int burst;
    float rate, duration;
    bool loop;
    int frames;
    size_t alive;
    bool playing;
  };
  // Every particle lives 1 s, or 60 frames. The burst of 12 is therefore alive at frame 30 and
  // gone by 70, a rate of 60 for 0.5 s makes 30, and the loop has burst at 0 and 0.5 s by frame
  // 35, giving 20.
  const Case cases[] = {
      {"a burst, alive", 12, 0, 0.1f, false, 30, 12, true},
      {"a burst, all dead after their lifetime", 12, 0, 0.1f, false, 70, 0, false},
      {"a rate for half a second", 0, 60, 0.5f, false, 30, 30, true},
      {"a rate stops with its duration", 0, 60, 0.5f, false, 45, 30, true},
      {"a looping burst bursts every cycle", 10, 0, 0.5f, true, 35, 20, true},
  };
  for (const Case& c : cases) {
    engine::ParticleSettings s;
    s.burst = c.burst;
    s.rate = c.rate;
    s.duration = c.duration;
    s.looping = c.loop;
    s.lifetime = {1, 1};
    // Far above the largest count in the table, so the cap does not shape the results.
    s.maxParticles = 1000;
    engine::World world;
    auto* e = world.Create("E")->Add<engine::ParticleEmitter>();
    e->settings = s;
    e->Play();
    for (int i = 0; i < c.frames; ++i) e->Advance(engine::World::kFrameTime, world.random);
    EXPECT_EQ(e->particles().size(), c.alive) << c.what;
    EXPECT_EQ(e->isPlaying(), c.playing) << c.what;
  }
}

TEST(Particles, StopEndsEmissionButLetsLiveParticlesFinish) {
  engine::World world;
  auto* e = world.Create("E")->Add<engine::ParticleEmitter>();
  e->settings.rate = 60;
  e->settings.duration = 5;
  e->settings.lifetime = {0.5f, 0.5f};
  e->settings.size = {0.2f, 0.4f};
  e->settings.colorStart = {1, 0, 0, 1};
  e->settings.colorEnd = {0, 0, 1, 0};
  e->Play();
  for (int i = 0; i < 10; ++i) e->Advance(engine::World::kFrameTime, world.random);
  e->Stop();
  size_t alive = e->particles().size();
  EXPECT_EQ(alive, 10u);
  // Playing means that something is still emitted or alive, while emitting ends at once with Stop.
  EXPECT_TRUE(e->isPlaying());
  EXPECT_FALSE(e->isEmitting());
  e->Advance(engine::World::kFrameTime, world.random);
  EXPECT_EQ(e->particles().size(), alive);
  // Half-way through its life a particle is half-way between the start and end looks.
  const engine::Particle& oldest = e->particles().front();
  float t = oldest.age / oldest.life;
  EXPECT_NEAR(e->SizeOf(oldest), 0.2f + 0.2f * t, 1e-5);
  // Blue runs from 0 to 1 over the particle's life, so its value is t itself.
  EXPECT_NEAR(e->ColorOf(oldest).b, t, 1e-5);
  // With the frame above that makes 41 since Stop, more than the 30 frames of a 0.5 s life, so the
  // last particle has died.
  for (int i = 0; i < 40; ++i) e->Advance(engine::World::kFrameTime, world.random);
  EXPECT_FALSE(e->isPlaying());
}

TEST(Particles, ParticlesAreBornAtTheEmitterAndFallUnderGravity) {
  engine::World world;
  GameObject* o = world.Create("E");
  o->localPosition = {2, 1, 0};
  auto* e = o->Add<engine::ParticleEmitter>();
  e->settings.burst = 5;
  e->settings.speed = {0, 0};
  e->settings.gravity = 10;
  e->settings.lifetime = {5, 5};
  e->Play();
  // A step of no length sends out the burst without moving it, so the particles can be checked at
  // their birthplace.
  e->Advance(0.0f, world.random);
  for (const engine::Particle& p : e->particles()) {
    EXPECT_FLOAT_EQ(p.pos.x, 2);
    EXPECT_FLOAT_EQ(p.pos.y, 1);
  }
  o->localPosition = {-3, 0, 0};  // world space: moving the emitter leaves them behind
  for (int i = 0; i < 60; ++i) e->Advance(engine::World::kFrameTime, world.random);
  for (const engine::Particle& p : e->particles()) {
    EXPECT_FLOAT_EQ(p.pos.x, 2);
    // After 1 s the fall is 0.5 * 10 * 1 = 5, from 1 down to -4. Adding up 60 separate steps can
    // differ from the formula by about 10 / 60 / 2 = 0.083, which the tolerance of 0.1 allows.
    EXPECT_NEAR(p.pos.y, 1 - 0.5 * 10 * 1.0, 0.1);
  }
}
