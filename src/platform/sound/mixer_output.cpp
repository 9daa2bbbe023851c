#include "platform/sound/mixer_output.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/browser.hpp"
#include "platform/log.hpp"
#include "platform/sound/channel_mixer.hpp"

namespace engine {

namespace {

constexpr int kFirstChannels = 16;
// Stops and restarts fade this long instead of cutting, which would click.
constexpr double kFadeSeconds = 0.012;

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * ChannelMixer::kMaxVolume));
}

class MixerOutput : public AudioOutput {
 public:
  explicit MixerOutput(std::unique_ptr<ChannelMixer> mixer) : mixer_(std::move(mixer)) {
    mixer_->Grow(kFirstChannels);
    owned_.assign(static_cast<size_t>(mixer_->channels()), false);
  }
  ~MixerOutput() override { mixer_.reset(); }  // the device stops before the copies go

  bool audible() const override { return true; }

  void Sync(std::span<const SourceFrame> sources) override {
    std::erase_if(ringing_, [&](const Ringing& r) { return !mixer_->Playing(r.channel); });
    std::set<SourceKey> seen;
    // A browser plays nothing before the player's first touch: what would start until then is
    // dropped, not kept to sound all at once later; looping sounds (the music) start once it
    // is unlocked.
    const bool locked = !browser::AudioUnlocked();
    for (const SourceFrame& s : sources) {
      seen.insert(s.key);
      Follow(s, locked);
      if (locked && s.clip && s.oneShots > 0) browser::SoundsDropped(s.oneShots);
      for (int i = 0; i < s.oneShots && s.clip && !locked; ++i) {
        int ch = Start(*s.clip, false, s.volume);
        if (ch >= 0) ringing_.push_back({ch, s.key});
      }
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
      if (seen.contains(it->first)) {
        ++it;
      } else {
        FadeOut(it->second.channel);
        it = voices_.erase(it);
      }
    }
    // Sounds of sources that are gone go with them.
    std::erase_if(ringing_, [&](const Ringing& r) {
      if (seen.contains(r.owner)) return false;
      mixer_->FadeOut(r.channel, kFadeSeconds);
      return true;
    });
  }

  void SetPaused(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    mixer_->SetPaused(paused);
  }

  void SetMuted(bool muted) override {
    mixer_->SetMasterVolume(muted ? 0 : ChannelMixer::kMaxVolume);
  }

 private:
  struct Voice {
    int channel = -1;  // -1: the mixer could not start it
    unsigned serial = 0;
    const audio::Clip* clip = nullptr;
    bool looped = false;  // started with endless loops
    int volume = 0;
  };
  // A channel no source owns any more that plays out on its own.
  struct Ringing {
    int channel;
    SourceKey owner;
  };
  struct Playable {
    std::vector<audio::Sample> data;  // a copy at the device's rate; empty for a clip at it
    std::span<const audio::Sample> samples;
  };

  void Follow(const SourceFrame& s, bool locked) {
    auto it = voices_.find(s.key);
    if (!s.playing || !s.clip) {
      if (it == voices_.end()) return;
      // A clip that ran out plays its last few milliseconds; a looped channel would go on.
      if (s.ranOut && !it->second.looped && it->second.channel >= 0)
        Release(it->second.channel, s.key);
      else
        FadeOut(it->second.channel);
      voices_.erase(it);
      return;
    }
    if (it == voices_.end() || it->second.serial != s.playSerial || it->second.clip != s.clip) {
      if (locked && s.loop) return;  // tried again each frame until the sound is unlocked
      if (locked) browser::SoundsDropped(1);
      if (it != voices_.end()) FadeOut(it->second.channel);
      Voice v{locked ? -1 : Start(*s.clip, s.loop, s.volume), s.playSerial, s.clip, s.loop,
              MixVolume(s.volume)};
      if (v.channel >= 0) owned_[static_cast<size_t>(v.channel)] = true;
      voices_[s.key] = v;
      return;
    }
    Voice& v = it->second;
    if (v.channel < 0) return;
    if (s.loop && !v.looped && !mixer_->Playing(v.channel)) {
      // Looping was switched on while the clip played once: keep it going.
      mixer_->Play(v.channel, SamplesOf(*s.clip), true);
      v.looped = true;
    }
    if (int vol = MixVolume(s.volume); vol != v.volume) {
      mixer_->SetVolume(v.channel, vol);
      v.volume = vol;
    }
  }

  // Returns the channel, or -1 for a clip that has nothing to play.
  int Start(const audio::Clip& clip, bool loop, float volume) {
    std::span<const audio::Sample> samples = SamplesOf(clip);
    if (samples.empty()) return -1;
    int ch = FreeChannel();
    mixer_->SetVolume(ch, MixVolume(volume));
    mixer_->Play(ch, samples, loop);
    browser::SoundStarted(loop);
    return ch;
  }

  void FadeOut(int channel) {
    if (channel < 0) return;
    mixer_->FadeOut(channel, kFadeSeconds);
    owned_[static_cast<size_t>(channel)] = false;
  }

  void Release(int channel, SourceKey owner) {
    owned_[static_cast<size_t>(channel)] = false;
    ringing_.push_back({channel, owner});
  }

  int FreeChannel() {
    for (size_t ch = 0; ch < owned_.size(); ++ch)
      if (!owned_[ch] && !mixer_->Playing(static_cast<int>(ch))) {
        std::erase_if(ringing_,
                      [&](const Ringing& r) { return r.channel == static_cast<int>(ch); });
        return static_cast<int>(ch);
      }
    size_t first = owned_.size();
    mixer_->Grow(static_cast<int>(first * 2));
    owned_.resize(static_cast<size_t>(mixer_->channels()), false);
    return static_cast<int>(first);
  }

  // The clip's samples as the mixer plays them, found once per clip: its own samples (the
  // game's clips are all made at the device's rate), else a copy converted to that rate.
  std::span<const audio::Sample> SamplesOf(const audio::Clip& clip) {
    auto [it, fresh] = playable_.try_emplace(&clip);
    Playable& p = it->second;
    if (!fresh) return p.samples;
    if (clip.channels == 1 && clip.sampleRate == ChannelMixer::kRate) {
      p.samples = clip.samples;
      return p.samples;
    }
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate,
                           AUDIO_S16SYS, 1, ChannelMixer::kRate);
    if (!stream) return p.samples;
    // Room for the converted clip at once: growing it would copy a long clip over and over.
    const size_t frames = clip.samples.size() / static_cast<size_t>(clip.channels);
    p.data.reserve(frames * ChannelMixer::kRate / static_cast<size_t>(clip.sampleRate) + 4096);
    auto drain = [&] {
      size_t at = p.data.size();
      p.data.resize(at +
                    static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(audio::Sample));
      int got = SDL_AudioStreamGet(stream, p.data.data() + at,
                                   static_cast<int>((p.data.size() - at) * sizeof(audio::Sample)));
      p.data.resize(at + static_cast<size_t>(std::max(got, 0)) / sizeof(audio::Sample));
    };
    // In blocks, so that the stream never holds a second copy of a long clip.
    constexpr size_t kBlock = 16384;
    for (size_t i = 0; i < clip.samples.size(); i += kBlock) {
      size_t n = std::min(kBlock, clip.samples.size() - i);
      SDL_AudioStreamPut(stream, clip.samples.data() + i,
                         static_cast<int>(n * sizeof(audio::Sample)));
      drain();
    }
    SDL_AudioStreamFlush(stream);
    drain();
    SDL_FreeAudioStream(stream);
    p.samples = p.data;
    return p.samples;
  }

  std::unique_ptr<ChannelMixer> mixer_;
  bool paused_ = false;
  std::vector<bool> owned_;  // by channel: a voice holds it
  std::map<SourceKey, Voice> voices_;
  std::vector<Ringing> ringing_;
  std::map<const audio::Clip*, Playable> playable_;
};

std::unique_ptr<AudioOutput> OpenDevice(std::string& error) {
  std::unique_ptr<ChannelMixer> mixer = ChannelMixer::Open(error);
  if (!mixer) return nullptr;
  return std::make_unique<MixerOutput>(std::move(mixer));
}

#ifdef __EMSCRIPTEN__
// In a browser the device is an audio context, slow to make, and silent until the player's first
// touch anyway: it is opened once the first frame is up, so that frame does not wait for it.
// Until then the sounds asked for are dropped, as while the sound is locked.
class DeviceAfterFirstFrame : public AudioOutput {
 public:
  bool audible() const override { return !failed_; }

  void Sync(std::span<const SourceFrame> sources) override {
    if (!device_ && !failed_ && browser::FirstFrameShown()) {
      std::string error;
      device_ = OpenDevice(error);
      failed_ = !device_;
      if (failed_) Warn("no audio device (" + error + "); the game runs silent");
      if (device_) {
        device_->SetPaused(paused_);
        device_->SetMuted(muted_);
      }
    }
    if (device_) {
      device_->Sync(sources);
      return;
    }
    for (const SourceFrame& s : sources)
      if (s.clip && s.oneShots > 0) browser::SoundsDropped(s.oneShots);
  }

  void SetPaused(bool paused) override {
    paused_ = paused;
    if (device_) device_->SetPaused(paused);
  }

  void SetMuted(bool muted) override {
    muted_ = muted;
    if (device_) device_->SetMuted(muted);
  }

 private:
  std::unique_ptr<AudioOutput> device_;
  bool failed_ = false;
  bool paused_ = false, muted_ = false;
};
#endif

}  // namespace

std::unique_ptr<AudioOutput> OpenMixerOutput(std::string& error) {
#ifdef __EMSCRIPTEN__
  (void)error;
  return std::make_unique<DeviceAfterFirstFrame>();
#else
  return OpenDevice(error);
#endif
}

}  // namespace engine
