#pragma once
// Where the audio sources' logical state becomes sound. The audio system hands the output every
// source once a frame; the output follows that state by comparing it with what it saw last.
// It may play a clip's samples where they are, without a copy: an output goes before the clips it
// was handed.
#include <compare>
#include <cstdint>
#include <span>

#include "platform/audio/synth.hpp"
#include "platform/object.hpp"

namespace engine {

// A source's identity for its whole life, across scene loads for persistent objects.
struct SourceKey {
  ObjectId object = 0;
  std::uint64_t source = 0;  // AudioSource::key()
  auto operator<=>(const SourceKey&) const = default;
};

// One source as the output needs it in one frame.
struct SourceFrame {
  SourceKey key;
  const audio::Clip* clip = nullptr;  // nullptr: nothing to play
  bool playing = false;
  bool ranOut = false;  // stopped because the clip reached its end, not by Stop()
  unsigned playSerial = 0;
  bool loop = false;
  float volume = 1;
  int oneShots = 0;  // requested since the last frame
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual bool audible() const = 0;
  // Sources missing from the list are gone (destroyed, or their scene unloaded).
  virtual void Sync(std::span<const SourceFrame> sources) = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void SetMuted(bool muted) = 0;
};

// Headless runs, and windows without an audio device.
class SilentOutput : public AudioOutput {
 public:
  bool audible() const override { return false; }
  void Sync(std::span<const SourceFrame>) override {}
  void SetPaused(bool) override {}
  void SetMuted(bool) override {}
};

}  // namespace engine
