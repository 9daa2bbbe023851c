/*
 * Mixes any number of mono 16-bit channels into one SDL audio device. The device's thread calls
 * Fill, which reaches the open mixer through a file-wide pointer and lets Mix add up the channels;
 * the other methods change or read channels under the device lock. Mix takes no lock itself,
 * because SDL holds it during the callback.
 */
#include "platform/sound/channel_mixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr int kBufferFrames = 1024;
ChannelMixer* current = nullptr;

// Holds the device's thread off the channels while a change is made.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<ChannelMixer> ChannelMixer::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &ChannelMixer::Fill;
  // No changes allowed: SDL converts to whatever the hardware takes, after the mix.
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<ChannelMixer> mixer(new ChannelMixer(device));
  {
    DeviceLock lock(device);
    current = mixer.get();
  }
  // SDL opens a device paused, so the first Fill comes after current is set.
  SDL_PauseAudioDevice(device, 0);
  return mixer;
}

ChannelMixer* ChannelMixer::Current() {
  return current;
}

// Closing comes first, so no Fill can run while current is cleared and the channels go.
ChannelMixer::~ChannelMixer() {
  SDL_CloseAudioDevice(device_);  // waits for the device's thread
  current = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void ChannelMixer::Fill(void*, Uint8* stream, int bytes) {
  std::span<audio::Sample> out(reinterpret_cast<audio::Sample*>(stream),
                               static_cast<size_t>(bytes) / sizeof(audio::Sample));
  // Mix adds onto what is in the buffer, so it must start as silence.
  std::fill(out.begin(), out.end(), audio::Sample{0});
  if (current) current->Mix(out);
}

void ChannelMixer::Mix(std::span<audio::Sample> out) {
  for (Channel& c : channels_) {
    for (size_t i = 0; i < out.size() && c.playing; ++i) {
      // Multiplying before dividing keeps the integer arithmetic from dropping to 0: channel and
      // master both at half of kMaxVolume give a quarter.
      int volume = c.volume * master_ / kMaxVolume;
      if (c.fadeLength > 0) volume = volume * c.fadeLeft / c.fadeLength;
      int mixed = out[i] + c.samples[c.at] * volume / kMaxVolume;
      // Clamped after each channel: 30000 plus 10000 becomes 32767 instead of wrapping round to a
      // negative sample.
      out[i] = static_cast<audio::Sample>(std::clamp(mixed, -32768, 32767));
      if (++c.at == c.samples.size()) {
        c.at = 0;
        c.playing = c.loop;
      }
      // The end of a fade stops a looping channel too. fadeLength stays set until the next Play,
      // which is why FadingOut also asks for playing.
      if (c.fadeLength > 0 && --c.fadeLeft == 0) c.playing = false;
    }
  }
}

// Never shrinks, so channel numbers in use stay valid; the lock matters because resizing may move
// the channels.
void ChannelMixer::Grow(int channels) {
  DeviceLock lock(device_);
  if (channels > this->channels()) channels_.resize(static_cast<size_t>(channels));
}

// Only the span is kept, so the samples must outlive their playing. An empty span leaves the
// channel stopped, since Mix reads a sample before it checks for the end.
void ChannelMixer::Play(int channel, std::span<const audio::Sample> samples, bool loop) {
  DeviceLock lock(device_);
  Channel& c = channels_[static_cast<size_t>(channel)];
  c.samples = samples;
  c.at = 0;
  c.playing = !samples.empty();
  c.loop = loop;
  c.fadeLeft = c.fadeLength = 0;
}

bool ChannelMixer::Playing(int channel) const {
  DeviceLock lock(device_);
  return channels_[static_cast<size_t>(channel)].playing;
}

bool ChannelMixer::FadingOut(int channel) const {
  DeviceLock lock(device_);
  const Channel& c = channels_[static_cast<size_t>(channel)];
  return c.playing && c.fadeLength > 0;
}

void ChannelMixer::SetVolume(int channel, int volume) {
  DeviceLock lock(device_);
  channels_[static_cast<size_t>(channel)].volume = std::clamp(volume, 0, kMaxVolume);
}

int ChannelMixer::Volume(int channel) const {
  DeviceLock lock(device_);
  return channels_[static_cast<size_t>(channel)].volume;
}

void ChannelMixer::FadeOut(int channel, double seconds) {
  DeviceLock lock(device_);
  Channel& c = channels_[static_cast<size_t>(channel)];
  if (!c.playing || c.fadeLength > 0) return;  // a fade under way goes on as it was
  // At least one sample, as a fadeLength of 0 means no fade.
  c.fadeLength = c.fadeLeft = std::max(1, static_cast<int>(std::lround(seconds * kRate)));
}

void ChannelMixer::StopAll() {
  DeviceLock lock(device_);
  for (Channel& c : channels_) c.playing = false;
}

void ChannelMixer::SetMasterVolume(int volume) {
  DeviceLock lock(device_);
  master_ = std::clamp(volume, 0, kMaxVolume);
}

void ChannelMixer::SetPaused(bool paused) {
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace engine
