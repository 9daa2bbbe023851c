#pragma once
// The audio sources' clocks and what the player hears of them.
//
// Every frame (Effects phase) the system wakes sources with playOnAwake whose object has become
// active for the first time, stops sources whose object is inactive, hands every source to the
// output (a clip whose samples are still being synthesised is handed on once they are ready; its
// one-shots wait for it), and then advances the playing ones in simulated time: a clip that does
// not loop ends at its length. The clocks never depend on the output, so isPlaying reads the same
// headless and in a window.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio_source.hpp"
#include "platform/sound/audio_output.hpp"
#include "platform/sound/clip_library.hpp"
#include "platform/world.hpp"

namespace engine {

class AudioSystem : public FrameSystem {
 public:
  AudioSystem(std::filesystem::path soundsDir, std::unique_ptr<AudioOutput> output);
  ~AudioSystem() override;

  void Advance(World& world, float dt) override;
  void SceneUnloaded(World& world) override { Refresh(world); }
  // Wakes, stops and hands the sources to the output without moving their clocks (after a scene
  // load, so that its music starts with the scene).
  void Refresh(World& world);

  // The master mute: music and effects together. The sources' state goes on as before.
  void SetMuted(bool muted);
  bool muted() const { return muted_; }
  // The output holds still while frames do not run (paused world, minimised window); the clocks
  // hold still anyway.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  ClipLibrary& clips() { return clips_; }
  bool audible() const { return output_->audible(); }

 private:
  struct Live {
    AudioSource* source;
    const audio::Clip* clip;
    SourceKey key;
  };

  std::unique_ptr<AudioOutput> output_;
  ClipLibrary clips_;  // synthesises samples only for an audible output
  std::vector<Live> live_;
  std::vector<SourceFrame> frames_;
  // A source's clip as last looked up: the name, the clip, and whether its samples are ready.
  struct Resolved {
    std::string name;
    const audio::Clip* clip = nullptr;
    bool rendered = false;
  };
  const Resolved& Resolve(const AudioSource& source);
  // The sources changed: what was kept about the ones that are gone goes too.
  void Forget(const std::vector<AudioSource*>& sources);

  std::vector<AudioSource*> lastSources_;
  std::unordered_map<const AudioSource*, Resolved> resolved_;
  std::set<SourceKey> awake_;           // playOnAwake sources already started
  std::set<SourceKey> ranOut_;          // clips that reached their end in the last Advance
  std::set<SourceKey> heldShots_;  // a one-shot asked for before its clip was rendered
  bool muted_ = false;
  bool paused_ = false;
};

}  // namespace engine
