#pragma once
// The audio device and the channels it mixes: 16-bit mono at the clips' rate, so that a channel
// plays a clip's samples where they are, with no copy in another format. One device at a time.
#include <SDL.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/synth.hpp"

namespace engine {

class ChannelMixer {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kMaxVolume = 128;

  // Opens the default device, playing; nullptr with `error` set when there is none.
  static std::unique_ptr<ChannelMixer> Open(std::string& error);
  // The open device's mixer, or nullptr.
  static ChannelMixer* Current();
  ~ChannelMixer();  // closes the device
  ChannelMixer(const ChannelMixer&) = delete;
  ChannelMixer& operator=(const ChannelMixer&) = delete;

  int channels() const { return static_cast<int>(channels_.size()); }
  // More channels, all silent; it never shrinks.
  void Grow(int channels);
  // Plays `samples` on a channel from their start, once or looped, instead of what it played.
  // They must stay where they are while the channel plays them.
  void Play(int channel, std::span<const audio::Sample> samples, bool loop);
  bool Playing(int channel) const;
  bool FadingOut(int channel) const;
  // 0 to kMaxVolume, kept for the channel's next sounds.
  void SetVolume(int channel, int volume);
  int Volume(int channel) const;
  // Fades a playing channel out over `seconds`, then stops it.
  void FadeOut(int channel, double seconds);
  // Every channel, and the master volume (the mute) that scales them all; the channels still
  // advance at master volume 0.
  void StopAll();
  void SetMasterVolume(int volume);
  // A paused device plays silence and its channels hold where they are.
  void SetPaused(bool paused);

 private:
  struct Channel {
    std::span<const audio::Sample> samples;
    size_t at = 0;
    bool playing = false;
    bool loop = false;
    int volume = kMaxVolume;
    int fadeLeft = 0;  // frames of a fade-out still to play; 0: none
    int fadeLength = 0;
  };

  explicit ChannelMixer(SDL_AudioDeviceID device) : device_(device) {}
  static void Fill(void* self, Uint8* stream, int bytes);
  // Adds every playing channel into `out`, each at its volume, saturating as it goes.
  void Mix(std::span<audio::Sample> out);

  SDL_AudioDeviceID device_;
  std::vector<Channel> channels_;  // read by the device's thread: changed under its lock
  int master_ = kMaxVolume;
};

}  // namespace engine
