#pragma once
// An audio source on a scene object. Its state is kept in simulated time, so whether it is
// playing is the same headless and in a window; the audio output only makes it audible.
#include <cstdint>
#include <string>

#include "platform/component.hpp"

namespace engine {

class AudioSource : public Component {
 public:
  std::string clip;  // name of a sound in assets/sounds
  bool loop = false;
  float volume = 1;
  bool playOnAwake = false;

  // Starts the clip from its beginning, also when it is already playing.
  void Play();
  void Stop();
  // Plays the clip once more on top, without touching Play/Stop state.
  void PlayOneShot() { ++oneShots_; }
  bool isPlaying() const { return playing_; }
  double position() const { return position_; }

  // For the audio system: advances the clock; a clip that is not looping ends at its length.
  void Advance(double dt, double clipLength);
  // Changes every time Play restarts the clip, so the output can tell a restart from a
  // continuation.
  unsigned playSerial() const { return playSerial_; }
  // Unique for the run: what the output knows the source by, through scene loads too.
  std::uint64_t key() const { return key_; }
  // One-shots requested since the last call.
  int TakeOneShots() {
    int n = oneShots_;
    oneShots_ = 0;
    return n;
  }

 private:
  static std::uint64_t NextKey();
  const std::uint64_t key_ = NextKey();
  bool playing_ = false;
  double position_ = 0;
  unsigned playSerial_ = 0;
  int oneShots_ = 0;
};

}  // namespace engine
