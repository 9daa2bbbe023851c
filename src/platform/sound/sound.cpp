#include "platform/sound/sound.hpp"

#include <memory>
#include <string>

#include "platform/log.hpp"
#include "platform/sound/audio_key.hpp"
#include "platform/sound/mixer_output.hpp"

namespace engine {

void RegisterSound(Registry& registry) {
  registry.AddComponent("audio", LoadAudioKey);
}

AudioSystem& InstallSound(World& world, const std::filesystem::path& assets, bool audible) {
  std::unique_ptr<AudioOutput> output;
  if (audible) {
    std::string error;
    output = OpenMixerOutput(error);
    if (!output) Warn("no audio device (" + error + "); the game runs silent");
  }
  if (!output) output = std::make_unique<SilentOutput>();
  auto owned = std::make_unique<AudioSystem>(assets / "sounds", std::move(output));
  AudioSystem& system = *owned;
  world.AddSystem(FrameSystem::Effects, std::move(owned));
  world.onSceneLoaded.push_back([&system](World& w) { system.Refresh(w); });
  return system;
}

}  // namespace engine
