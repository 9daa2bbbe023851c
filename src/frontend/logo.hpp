#pragma once
// The makers' splash at the start of scene 0: the three words pop up one after the other, the
// chef's hat plays its little clip once, then the main menu panel slides over the logo.
#include <span>
#include <string>
#include <string_view>

#include "platform/behaviour.hpp"

namespace engine {
class SpriteAnimator;
}

namespace game {

class Logo : public engine::Script<Logo> {
 public:
  static constexpr std::string_view kTypeName = "Logo";
  static std::span<const engine::Step<Logo>> Steps();
  static constexpr std::string_view kNeeds[] = {"Lumi", "Zabo", "Vorsk", "HatAnim", "MainMenu"};
  static constexpr float kPopTime = 0.5f;
  static constexpr float kSlideTime = 1;

  // The splash starts with its scene.
  void Begin() override { Call("StartLogo"); }
  void StartLogo();

 private:
  void ScaleZabo();
  void ScaleVorsk();
  void AnimHat();
  // The hat clip has ended (a clip that loops never gets here).
  void LoadNextObject(engine::SpriteAnimator& animator, const std::string& clip);
  void Pop(std::string_view word, std::string_view next);
};

}  // namespace game
