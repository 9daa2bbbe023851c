#pragma once
// Named sounds for new code (play without restarting, stop if playing), and the one
// background-music object that survives every scene load.
#include <span>
#include <string>

#include "platform/behaviour.hpp"

namespace game {

class SoundController : public engine::Script<SoundController> {
 public:
  static constexpr std::string_view kTypeName = "SoundController";
  static std::span<const engine::Step<SoundController>> Steps() { return {}; }

  // The stored instance; a plain one (on no object) is made on first use.
  static SoundController& Inst();
  ~SoundController() override;
  void Init() override;

  // Plays the audio source of the active object SName unless it is already playing.
  static void SoundPlaying(engine::World& world, const std::string& SName);
  // Stops it if it is playing.
  static void SoundStop(engine::World& world, const std::string& SName);

 private:
  static SoundController* inst;
};

class BgSoundController : public engine::Script<BgSoundController> {
 public:
  static constexpr std::string_view kTypeName = "BgSoundController";
  static std::span<const engine::Step<BgSoundController>> Steps() { return {}; }

  static BgSoundController* Instance() { return instance; }
  ~BgSoundController() override;
  // The first music object keeps playing for the whole run; copies that reloaded scenes bring
  // remove themselves at once.
  void Init() override;

 private:
  static BgSoundController* instance;
};

}  // namespace game
