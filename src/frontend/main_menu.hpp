#pragma once
// The main menu of scene 0: the play button bounces into place, the privacy button opens the
// privacy text panel (its OK closes it again), and the sound button switches music and effects
// on or off. The menu asks for the banner ad while it shows.
#include <span>
#include <string_view>

#include "core/menu_lock.hpp"
#include "core/tweens.hpp"
#include "platform/behaviour.hpp"
#include "platform/refs.hpp"
#include "platform/registry.hpp"

namespace game {

class MainMenu : public engine::Script<MainMenu> {
 public:
  static constexpr std::string_view kTypeName = "MainMenu";
  static std::span<const engine::Step<MainMenu>> Steps();
  static void Fields(engine::FieldList<MainMenu>& f);
  static constexpr auto kNeeds = kMenuButtons;
  static constexpr float kPlayX = -0.5550222f, kPlayY = -2.05f;

  Tweens tweens{*this};
  engine::ObjectRef privacyBtnCheck;  // the privacy text panel

  void Begin() override;
  void Tick() override;
  void privacyBtn();
  void okBtn();

 private:
  void BtnsM();
  void Play();
  void SoundBtn();
};

}  // namespace game
