#pragma once
// Sound in a world: the "audio" scene-file key and the audio system with its output.
//
// Scenes play, stop and query AudioSource components; the master mute is
//   world.System<engine::AudioSystem>()->SetMuted(true);
#include <filesystem>

#include "platform/registry.hpp"
#include "platform/sound/audio_system.hpp"
#include "platform/world.hpp"

namespace engine {

void RegisterSound(Registry& registry);

// Adds the audio system, with clips from assets/sounds. `audible` opens the audio device; without
// one the world runs silent and says so once.
AudioSystem& InstallSound(World& world, const std::filesystem::path& assets, bool audible);

}  // namespace engine
