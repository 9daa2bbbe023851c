#include "frontend/main_menu.hpp"

#include "ads/mob_ads_network.hpp"
#include "core/scenes.hpp"
#include "core/sound_switch.hpp"
#include "platform/object.hpp"
#include "platform/screen.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace game {

std::span<const engine::Step<MainMenu>> MainMenu::Steps() {
  static constexpr engine::Step<MainMenu> steps[] = {
      {"BtnsM", &MainMenu::BtnsM},           {"Play", &MainMenu::Play},
      {"privacyBtn", &MainMenu::privacyBtn}, {"okBtn", &MainMenu::okBtn},
      {"SoundBtn", &MainMenu::SoundBtn},
  };
  return steps;
}

void MainMenu::Fields(engine::FieldList<MainMenu>& f) {
  f.Required("privacyBtnCheck", &MainMenu::privacyBtnCheck);
}

void MainMenu::Begin() {
  engine::World& w = world();
  w.screen.fullScreenRequested = false;
  w.screen.neverSleep = true;
  w.input.multiTouch = false;
  engine::ApplyScreenSettings(w.screen);
  MobAdsNetwork::Requests().showBanner();
  Call("BtnsM");
}

void MainMenu::Tick() {
  world().screen.landscapeLeft = true;
  // The icon follows the setting, also when the M key changed it.
  const char* icon = SoundSwitch::Off(world()) ? "sound-off" : "sound-on";
  if (engine::GameObject* b = world().Find("SoundBtn"))
    if (auto* s = b->Get<engine::SpriteRenderer>(); s && s->sprite != icon)
      tweens.ChangeSprite("SoundBtn", icon);
}

void MainMenu::BtnsM() {
  tweens.Moves("Play", kPlayX, kPlayY, 1, 0.1f, Ease::easeOutElastic, "", &gameObject());
}

void MainMenu::Play() {
  MobAdsNetwork::Requests().HideBanner();
  world().LoadScene(SceneIndex("levels"));
}

void MainMenu::privacyBtn() {
  MobAdsNetwork::Requests().HideBanner();
  privacyBtnCheck->SetActive(true);
  SetMenuOpen(world(), false);
}

void MainMenu::okBtn() {
  MobAdsNetwork::Requests().showBanner();
  privacyBtnCheck->SetActive(false);
  SetMenuOpen(world(), true);
}

void MainMenu::SoundBtn() {
  SoundSwitch::Toggle(world());
}

}  // namespace game
