#pragma once
// The audible output: SDL2_mixer on the default audio device. One channel per playing source and
// one per one-shot; the mixer's master volume is the mute.
#include <memory>
#include <string>

#include "platform/sound/audio_output.hpp"

namespace engine {

// Opens the device (process-wide: one at a time); nullptr with `error` set when there is none. In a
// browser the device opens at the player's first touch, and a missing one is reported then.
std::unique_ptr<AudioOutput> OpenMixerOutput(std::string& error);

}  // namespace engine
