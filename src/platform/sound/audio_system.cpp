#include "platform/sound/audio_system.hpp"

#include <unordered_set>

namespace engine {

AudioSystem::AudioSystem(std::filesystem::path soundsDir, std::unique_ptr<AudioOutput> output)
    : output_(std::move(output)),
      clips_(std::move(soundsDir), output_->audible() ? ClipLibrary::Samples::kBackground
                                                      : ClipLibrary::Samples::kNone) {}

// The output stops playing before the clips whose samples it plays go.
AudioSystem::~AudioSystem() {
  output_.reset();
}

void AudioSystem::Refresh(World& world) {
  live_.clear();
  frames_.clear();
  const std::vector<AudioSource*>& sources = world.All<AudioSource>();
  if (sources != lastSources_) Forget(sources);
  for (AudioSource* s : sources) {
    GameObject* o = &s->gameObject();
    SourceKey key{o->id(), s->key()};
    bool active = o->ActiveInHierarchy();
    if (active && s->playOnAwake && awake_.insert(key).second) s->Play();
    int oneShots = s->TakeOneShots();
    // A source on an inactive object is silent, as the object's sprite is unseen.
    if (!active) {
      if (s->isPlaying()) s->Stop();
      oneShots = 0;
    }
    const Resolved& r = Resolve(*s);
    live_.push_back({s, r.clip, key});
    // Until its samples are ready the output hears nothing of the clip; one of its one-shots
    // waits for them (several taps meanwhile sound once, not piled up together).
    const audio::Clip* heard = r.clip;
    if (r.clip && !r.rendered) {
      heard = nullptr;
      if (oneShots > 0) heldShots_.insert(key);
      oneShots = 0;
    } else if (!heldShots_.empty()) {
      if (heldShots_.erase(key) && active && heard) ++oneShots;
    }
    frames_.push_back({key, heard, s->isPlaying(), !s->isPlaying() && ranOut_.contains(key),
                       s->playSerial(), s->loop, s->volume, oneShots});
  }
  ranOut_.clear();
  output_->Sync(frames_);
}

const AudioSystem::Resolved& AudioSystem::Resolve(const AudioSource& s) {
  Resolved& r = resolved_[&s];
  if (r.name != s.clip || !r.clip) {
    r.name = s.clip;
    r.clip = s.clip.empty() ? nullptr : &clips_.Get(s.clip);
    r.rendered = false;
  }
  // A silent output needs only the length, which every clip has from the start.
  if (r.clip && !r.rendered) r.rendered = !output_->audible() || clips_.Rendered(s.clip);
  return r;
}

void AudioSystem::Forget(const std::vector<AudioSource*>& sources) {
  lastSources_ = sources;
  std::set<SourceKey> present;
  std::unordered_set<const AudioSource*> alive(sources.begin(), sources.end());
  for (AudioSource* s : sources) present.insert({s->gameObject().id(), s->key()});
  std::erase_if(awake_, [&](const SourceKey& k) { return !present.contains(k); });
  std::erase_if(heldShots_, [&](const SourceKey& k) { return !present.contains(k); });
  std::erase_if(resolved_, [&](const auto& r) { return !alive.contains(r.first); });
}

void AudioSystem::Advance(World& world, float dt) {
  Refresh(world);
  for (const Live& l : live_) {
    bool was = l.source->isPlaying();
    l.source->Advance(dt, l.clip ? l.clip->Duration() : 0);
    if (was && !l.source->isPlaying()) ranOut_.insert(l.key);
  }
}

void AudioSystem::SetMuted(bool muted) {
  muted_ = muted;
  output_->SetMuted(muted);
}

void AudioSystem::SetPaused(bool paused) {
  paused_ = paused;
  output_->SetPaused(paused);
}

}  // namespace engine
