#include "platform/sound/audio_system.hpp"

namespace engine {

AudioSystem::AudioSystem(std::filesystem::path soundsDir, std::unique_ptr<AudioOutput> output)
    : output_(std::move(output)),
      clips_(std::move(soundsDir), output_->audible() ? ClipLibrary::Samples::kBackground
                                                      : ClipLibrary::Samples::kNone) {}

void AudioSystem::Refresh(World& world) {
  live_.clear();
  frames_.clear();
  std::set<SourceKey> awake, present;
  for (AudioSource* first : world.Each<AudioSource>()) {
    GameObject* o = &first->gameObject();
    int index = 0;
    for (auto& c : o->components()) {
      auto* s = dynamic_cast<AudioSource*>(c.get());
      if (!s) continue;
      SourceKey key{o->id(), index++};  // counts removed ones too, so the others keep their keys
      if (s->removed()) continue;
      present.insert(key);
      bool active = o->ActiveInHierarchy();
      bool woke = awake_.contains(key);
      if (active && s->playOnAwake && !woke) {
        s->Play();
        woke = true;
      }
      if (woke) awake.insert(key);
      int oneShots = s->TakeOneShots();
      // A source on an inactive object is silent, as the object's sprite is unseen.
      if (!active) {
        if (s->isPlaying()) s->Stop();
        oneShots = 0;
      }
      const audio::Clip* clip = s->clip.empty() ? nullptr : &clips_.Get(s->clip);
      live_.push_back({s, clip, key});
      // Until its samples are ready the output hears nothing of the clip; its one-shots wait.
      const audio::Clip* heard = clip;
      if (clip && output_->audible() && !clips_.Rendered(s->clip)) {
        heard = nullptr;
        if (oneShots > 0) heldShots_[key] += oneShots;
        oneShots = 0;
      } else if (auto held = heldShots_.find(key); held != heldShots_.end()) {
        if (active && heard) oneShots += held->second;
        heldShots_.erase(held);
      }
      frames_.push_back({key, heard, s->isPlaying(), !s->isPlaying() && ranOut_.contains(key),
                         s->playSerial(), s->loop, s->volume, oneShots});
    }
  }
  awake_ = std::move(awake);
  std::erase_if(heldShots_, [&](const auto& held) { return !present.contains(held.first); });
  ranOut_.clear();
  output_->Sync(frames_);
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
