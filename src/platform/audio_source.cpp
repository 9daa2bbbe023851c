#include "platform/audio_source.hpp"

#include <cmath>

namespace engine {

std::uint64_t AudioSource::NextKey() {
  static std::uint64_t next = 0;
  return ++next;
}

void AudioSource::Play() {
  playing_ = true;
  position_ = 0;
  ++playSerial_;
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0;
}

void AudioSource::Advance(double dt, double clipLength) {
  if (!playing_) return;
  position_ += dt;
  if (clipLength <= 0) {
    playing_ = loop;
    position_ = 0;
  } else if (position_ >= clipLength) {
    if (loop)
      position_ = std::fmod(position_, clipLength);
    else
      Stop();
  }
}

}  // namespace engine
