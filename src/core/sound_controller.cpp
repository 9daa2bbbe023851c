/*
 * Plays and stops audio sources by object name, and keeps one background-music object across scene
 * loads. Each class holds a static pointer that the first Init claims. The destructor clears it
 * only if it points to the object being destroyed, so the end of a duplicate leaves the first one
 * registered.
 */
#include "core/sound_controller.hpp"

#include "platform/audio_source.hpp"
#include "platform/world.hpp"

namespace game {

SoundController* SoundController::inst = nullptr;
BgSoundController* BgSoundController::instance = nullptr;

SoundController& SoundController::Inst() {
  if (!inst) inst = new SoundController();  // plain: holds no scene references
  return *inst;
}

SoundController::~SoundController() {
  if (inst == this) inst = nullptr;
}

void SoundController::Init() {
  if (!inst) inst = this;
}

namespace {
engine::AudioSource* SourceOf(engine::World& world, const std::string& name) {
  engine::GameObject* o = world.Find(name);
  return o ? o->Get<engine::AudioSource>() : nullptr;
}
}  // namespace

// A missing object or audio source is passed over without a message.
void SoundController::SoundPlaying(engine::World& world, const std::string& SName) {
  if (auto* s = SourceOf(world, SName); s && !s->isPlaying()) s->Play();
}

void SoundController::SoundStop(engine::World& world, const std::string& SName) {
  if (auto* s = SourceOf(world, SName); s && s->isPlaying()) s->Stop();
}

BgSoundController::~BgSoundController() {
  if (instance == this) instance = nullptr;
}

void BgSoundController::Init() {
  // A later copy removes its whole object and returns before it can take over `instance` or become
  // persistent.
  if (instance && instance != this) {
    world().Destroy(&gameObject());
    return;
  }
  instance = this;
  gameObject().persistent = true;
}

}  // namespace game
