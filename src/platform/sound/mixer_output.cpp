#include "platform/sound/mixer_output.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/streamed_mix.hpp"
#include "platform/browser.hpp"
#include "platform/log.hpp"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kFirstChannels = 16;
// Stops and restarts fade this long instead of cutting, which would click.
constexpr int kFadeMs = 12;
// A streamed clip's silent chunk is about this long (see SilentChunk).
constexpr size_t kSilentFrames = 4096;

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class MixerOutput : public AudioOutput {
 public:
  MixerOutput() {
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    owned_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), false);
  }
  ~MixerOutput() override {
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool audible() const override { return true; }

  void Sync(std::span<const SourceFrame> sources) override {
    std::erase_if(ringing_, [](const Ringing& r) { return !Mix_Playing(r.channel); });
    // A channel that stopped has dropped its effect: nothing reads its playhead any more.
    std::erase_if(streams_, [](const auto& s) { return !Mix_Playing(s.first); });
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
      Mix_FadeOutChannel(r.channel, kFadeMs);
      return true;
    });
  }

  void SetPaused(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused)
      Mix_Pause(-1);
    else
      Mix_Resume(-1);
  }

  void SetMuted(bool muted) override { Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME); }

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
    // A converted copy, or a streamed clip's silent chunk; empty while the chunk reads the clip
    // itself.
    std::vector<Uint8> data;
    Mix_Chunk* chunk = nullptr;
    const audio::StreamedMix* stream = nullptr;  // written over the silent chunk as it plays
    int once = 0;                                // the silent chunk's loops for one play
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
    if (s.loop && !v.looped && !Mix_Playing(v.channel)) {
      // Looping was switched on while the clip played once: keep it going.
      Play(v.channel, *s.clip, true);
      v.looped = true;
    }
    if (int vol = MixVolume(s.volume); vol != v.volume) {
      Mix_Volume(v.channel, vol);
      v.volume = vol;
    }
  }

  // Returns the channel, or -1 when the mixer refused.
  int Start(const audio::Clip& clip, bool loop, float volume) {
    if (!Chunk(clip)) return -1;
    int ch = FreeChannel();
    Mix_Volume(ch, MixVolume(volume));
    if (!Play(ch, clip, loop)) return -1;
    browser::SoundStarted(loop);
    if (paused_) Mix_Pause(ch);
    return ch;
  }

  // Plays `clip` on channel `ch`, which is not playing. A streamed clip plays a short silent chunk
  // over and over, and an effect on the channel writes the clip's samples over it from a playhead
  // of this play's own; the mixer applies volume, fades, pause and the master volume after the
  // effect, so those act on it as on any clip.
  bool Play(int ch, const audio::Clip& clip, bool loop) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return false;
    const Playable& c = chunks_.at(&clip);
    if (!c.stream) return Mix_PlayChannel(ch, chunk, loop ? -1 : 0) >= 0;
    auto head = std::make_unique<audio::StreamPlayhead>(*c.stream, loop);
    // Nothing runs the effects of a channel that is not playing: registered first, the effect
    // sees the play from its first sample.
    if (!Mix_RegisterEffect(ch, &WriteStream, nullptr, head.get())) return false;
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : c.once) < 0) {
      Mix_UnregisterAllEffects(ch);
      return false;
    }
    streams_[ch] = std::move(head);
    return true;
  }

  // On the audio device's thread (the browser's main thread), under the mixer's lock.
  static void WriteStream(int, void* samples, int bytes, void* head) {
    static_cast<audio::StreamPlayhead*>(head)->Read(
        static_cast<audio::Sample*>(samples), static_cast<size_t>(bytes) / sizeof(audio::Sample));
  }

  void FadeOut(int channel) {
    if (channel < 0) return;
    Mix_FadeOutChannel(channel, kFadeMs);
    owned_[static_cast<size_t>(channel)] = false;
  }

  void Release(int channel, SourceKey owner) {
    owned_[static_cast<size_t>(channel)] = false;
    ringing_.push_back({channel, owner});
  }

  int FreeChannel() {
    for (size_t ch = 0; ch < owned_.size(); ++ch)
      if (!owned_[ch] && !Mix_Playing(static_cast<int>(ch))) {
        std::erase_if(ringing_,
                      [&](const Ringing& r) { return r.channel == static_cast<int>(ch); });
        return static_cast<int>(ch);
      }
    size_t first = owned_.size();
    owned_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(first * 2))), false);
    return static_cast<int>(first);
  }

  // The clip as the mixer plays it, once per clip: its own samples where the device takes them
  // as they are (the game's clips are all made so), else a copy converted to the device's format.
  Mix_Chunk* Chunk(const audio::Clip& clip) {
    auto [it, fresh] = chunks_.try_emplace(&clip);
    Playable& c = it->second;
    if (!fresh) return c.chunk;
    if (!clip.HasSamples()) return nullptr;
    const bool asHeld =
        format_ == AUDIO_S16SYS && channels_ == clip.channels && frequency_ == clip.sampleRate;
    if (asHeld && clip.stream) return SilentChunk(clip, c);
    if (asHeld) {
      // The mixer only reads a chunk it did not allocate, and the clip outlives this output.
      auto* bytes = reinterpret_cast<Uint8*>(const_cast<audio::Sample*>(clip.samples.data()));
      c.chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip.samples.size() * 2));
      return c.chunk;
    }
    std::vector<audio::Sample> made;  // a streamed clip, made whole to be converted
    if (clip.stream) {
      made.resize(clip.frames * static_cast<size_t>(clip.channels));
      audio::StreamPlayhead(*clip.stream, false).Read(made.data(), made.size());
    }
    const std::vector<audio::Sample>& samples = clip.stream ? made : clip.samples;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate,
                           format_, static_cast<Uint8>(channels_), frequency_);
    if (!stream) return nullptr;
    // Room for the converted clip at once: growing it would copy a long clip over and over.
    const size_t frames = samples.size() / static_cast<size_t>(clip.channels);
    const size_t outFrames =
        frames * static_cast<size_t>(frequency_) / static_cast<size_t>(clip.sampleRate) + 4096;
    c.data.reserve(outFrames * static_cast<size_t>(channels_) * SDL_AUDIO_BITSIZE(format_) / 8);
    auto drain = [&] {
      size_t at = c.data.size();
      c.data.resize(at + static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
      int got =
          SDL_AudioStreamGet(stream, c.data.data() + at, static_cast<int>(c.data.size() - at));
      c.data.resize(at + static_cast<size_t>(std::max(got, 0)));
    };
    // In blocks, so that the stream never holds a second copy of a long clip.
    constexpr size_t kBlock = 16384;
    for (size_t i = 0; i < samples.size(); i += kBlock) {
      size_t n = std::min(kBlock, samples.size() - i);
      SDL_AudioStreamPut(stream, samples.data() + i, static_cast<int>(n * sizeof(audio::Sample)));
      drain();
    }
    SDL_AudioStreamFlush(stream);
    drain();
    SDL_FreeAudioStream(stream);
    if (c.data.empty()) return nullptr;
    c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size()));
    return c.chunk;
  }

  // A streamed clip's chunk: a few thousand frames of silence, as many times round as make the
  // clip, which its playhead writes over. A length that divides the clip's ends a single play
  // with it; failing one, a single play ends in the chunk's last turn, silent.
  Mix_Chunk* SilentChunk(const audio::Clip& clip, Playable& c) {
    size_t frames = kSilentFrames;
    for (size_t f = kSilentFrames * 2; f >= kSilentFrames / 2; --f)
      if (clip.frames % f == 0) {
        frames = f;
        break;
      }
    c.data.assign(frames * sizeof(audio::Sample), 0);
    c.stream = clip.stream.get();
    c.once = static_cast<int>((clip.frames + frames - 1) / frames) - 1;
    c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size()));
    return c.chunk;
  }

  int frequency_ = kFrequency;
  Uint16 format_ = AUDIO_S16SYS;
  int channels_ = 1;
  bool paused_ = false;
  std::vector<bool> owned_;  // by channel: a voice holds it
  std::map<SourceKey, Voice> voices_;
  std::vector<Ringing> ringing_;
  std::map<const audio::Clip*, Playable> chunks_;
  std::map<int, std::unique_ptr<audio::StreamPlayhead>> streams_;  // by channel
};

std::unique_ptr<AudioOutput> OpenDevice(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // The clips' own format, so that the mixer plays them without a converted copy: 16-bit, what
  // every device plays, and mono, as every clip is (the audio library spreads it over the
  // speakers, the same on each).
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 1, kBufferFrames, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<MixerOutput>();
}

#ifdef __EMSCRIPTEN__
// In a browser the device is an audio context, slow to make (a frame's worth of the main thread),
// and silent until the player's first touch anyway: it is made by that touch (see browser.hpp),
// so no frame near the start waits for it. Until then the sounds asked for are dropped, as while
// the sound is locked.
class DeviceAtFirstTouch : public AudioOutput {
 public:
  DeviceAtFirstTouch() {
    browser::OnFirstGesture([this] { Open(); });
  }
  ~DeviceAtFirstTouch() override { browser::OnFirstGesture(nullptr); }

  bool audible() const override { return !failed_; }

  void Sync(std::span<const SourceFrame> sources) override {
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
  void Open() {
    if (device_ || failed_) return;
    std::string error;
    device_ = OpenDevice(error);
    failed_ = !device_;
    if (failed_) Warn("no audio device (" + error + "); the game runs silent");
    if (device_) {
      device_->SetPaused(paused_);
      device_->SetMuted(muted_);
    }
  }

  std::unique_ptr<AudioOutput> device_;
  bool failed_ = false;
  bool paused_ = false, muted_ = false;
};
#endif

}  // namespace

std::unique_ptr<AudioOutput> OpenMixerOutput(std::string& error) {
#ifdef __EMSCRIPTEN__
  (void)error;
  return std::make_unique<DeviceAtFirstTouch>();
#else
  return OpenDevice(error);
#endif
}

}  // namespace engine
