/*
 * Keeps the mute setting in the store and the audio system in step with it: Init applies the
 * stored value, Tick toggles on the sound key, and Set writes and applies together.
 */
#include "core/sound_switch.hpp"

#include "platform/sound/audio_system.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"

namespace game {

namespace {
void Apply(engine::World& world, bool off) {
  if (auto* audio = world.System<engine::AudioSystem>()) audio->SetMuted(off);
}
}  // namespace

bool SoundSwitch::Off(const engine::World& world) {
  // No store, or a key never written, means sound on.
  return world.store && world.store->GetInt(kKey) == 1;
}

void SoundSwitch::Set(engine::World& world, bool off) {
  if (world.store) world.store->SetInt(kKey, off ? 1 : 0);
  Apply(world, off);
}

void SoundSwitch::Init() {
  Apply(world(), Off(world()));
}

void SoundSwitch::Tick() {
  if (world().input.KeyDown(engine::Key::Sound)) Toggle(world());
}

}  // namespace game
