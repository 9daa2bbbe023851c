#pragma once
// The player's sound setting: music and effects on or off together, kept across launches in the
// key "SoundOff" (1 = off). It rides on the background-music object, which lives for the whole
// run, so the M key works in every scene.
#include <span>
#include <string_view>

#include "platform/behaviour.hpp"

namespace game {

class SoundSwitch : public engine::Script<SoundSwitch> {
 public:
  static constexpr std::string_view kTypeName = "SoundSwitch";
  static std::span<const engine::Step<SoundSwitch>> Steps() { return {}; }
  static constexpr const char* kKey = "SoundOff";

  static bool Off(const engine::World& world);
  // Stores the setting and mutes or unmutes the whole game.
  static void Set(engine::World& world, bool off);
  static void Toggle(engine::World& world) { Set(world, !Off(world)); }

  // Applies the stored setting, so the music starts silent when the player left it off.
  void Init() override;
  void Tick() override;
};

}  // namespace game
