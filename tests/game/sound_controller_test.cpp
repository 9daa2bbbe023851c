// Background music survives scene loads as one object; named sounds play without restarting.
#include <gtest/gtest.h>

#include "core/sound_controller.hpp"
#include "platform/audio_source.hpp"
#include "platform/world.hpp"

// Scene 0 creates a music object each time it is built and scene 1 creates none. Going 0, 1, 0
// therefore checks both halves of the rule: the first object outlives a scene without music, and
// the second one built gives way to it, not the reverse.
TEST(BgSoundController, ReloadingTheMenuLeavesExactlyOneMusicObjectStillPlaying) {
  engine::World world;
  world.SetSceneBuilder([](engine::World& w, int index) {
    w.BeginBuild();
    if (index == 0) {
      engine::GameObject* music = w.Create("Music");
      music->Add<engine::AudioSource>()->loop = true;
      music->Add<game::BgSoundController>();
    }
    w.EndBuild();
  });
  world.LoadSceneNow(0);
  engine::GameObject* music = world.Find("Music");
  music->Get<engine::AudioSource>()->Play();
  // Read after Play, so that a later restart would show up as a different serial.
  unsigned serial = music->Get<engine::AudioSource>()->playSerial();
  world.LoadSceneNow(1);
  world.LoadSceneNow(0);
  world.Frame();
  int count = 0;
  for (engine::GameObject* o : world.Objects()) count += o->name() == "Music";
  EXPECT_EQ(count, 1);
  EXPECT_EQ(world.Find("Music"), music);
  EXPECT_EQ(game::BgSoundController::Instance(), music->Get<game::BgSoundController>());
  EXPECT_EQ(music->Get<engine::AudioSource>()->playSerial(), serial);  // never restarted
}

TEST(SoundController, PlaysOnlyWhatIsSilentAndStopsOnlyWhatPlays) {
  engine::World world;
  auto* src = world.Create("Beep")->Add<engine::AudioSource>();
  game::SoundController::SoundPlaying(world, "Beep");
  EXPECT_TRUE(src->isPlaying());
  // Moving the position to 0.3 makes a restart visible, as a sound started again would be back at
  // 0.
  src->Advance(0.3, 1.0);
  game::SoundController::SoundPlaying(world, "Beep");
  EXPECT_DOUBLE_EQ(src->position(), 0.3);  // no restart
  game::SoundController::SoundStop(world, "Beep");
  EXPECT_FALSE(src->isPlaying());
  // Stopping a source that is already silent must change nothing.
  game::SoundController::SoundStop(world, "Beep");
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(&game::SoundController::Inst(), &game::SoundController::Inst());
}
