#pragma once
// The level selection of scene 1: three shop boards on a little town map, opened behind the
// loading overlay. The first board starts a delivery order, the second (locked until one order
// has been delivered) the drinks stand. The third plays a short film instead: a truck drives to
// its board, the camera follows and zooms in, the screen turns white, a "Coming soon" card shows
// and the map comes back. The first two boards have films of the same kind, reachable by name.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/loading_overlay.hpp"
#include "core/tweens.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/refs.hpp"
#include "platform/registry.hpp"

namespace game {

class SelectionS : public engine::Script<SelectionS>, public LoadingOverlay {
 public:
  static constexpr std::string_view kTypeName = "SelectionS";
  static std::span<const engine::Step<SelectionS>> Steps();
  static void Fields(engine::FieldList<SelectionS>& f);
  static constexpr std::array<std::string_view, 3> kBoards = {"Shop1Board", "Shop2Board",
                                                              "Shop3Board"};
  static constexpr std::string_view kNeeds[] = {"Shop1Board", "Shop2Board", "Shop3Board",
                                                "Lock",       "Truck",      "Truck2",
                                                "PixoCamera", "Whitebg",    "ComingSoon"};
  static constexpr float kZoomStep = 0.005f;  // per iteration, in practice per frame
  static constexpr float kZoomLimit = 2.84f;
  static constexpr double kCardSeconds = 2;   // how long "Coming soon" shows
  static constexpr float kCardScale = 0.75f;  // of the zoomed view's width, about two thirds

  Tweens tweens{*this};
  engine::ObjectRef WhiteBg;  // the white cover; clears when the scene starts
  bool stopCam = false;       // a camera zoom may still run

  // The films' legs and zooms name only steps and objects that exist.
  void CheckNames(engine::SceneChecks& checks) const override;
  void Begin() override;
  void Tick() override;

  // The three films' zoom routines: target and time of the camera move, what the move's end
  // starts, and what the white fade at the zoom limit ends in.
  struct Zoom {
    std::string_view name;
    engine::Vec2 target;
    float time;
    std::string_view moveDone;
    Ease fadeEase;
    std::string_view finalStep;
  };

 private:
  void Board1Btn();
  void Board2Btn();
  void Board3Btn();
  void FirstTruckStart() { Run("FirstTruckStart"); }
  void First2Truck() { Run("First2Truck"); }
  void First3Truck() { Run("First3Truck"); }
  void Bus1Stop() { Run("Bus1Stop"); }
  void FirstLavel() { Run("FirstLavel"); }
  void SecondTruckStart() { Run("SecondTruckStart"); }
  void Second2Truck() { Run("Second2Truck"); }
  void Second3Truck() { Run("Second3Truck"); }
  void Bus2Stop() { Run("Bus2Stop"); }
  void SecondLavel();
  void ThirdTruckStart() { Run("ThirdTruckStart"); }
  void Third2Truck() { Run("Third2Truck"); }
  void Bus3Stop() { Run("Bus3Stop"); }
  void BoardsBack();

  // Runs the rows of the films' step table that belong to `step`, in order.
  void Run(std::string_view step);
  engine::Routine CameraZoom(const Zoom& zoom);
  engine::Routine ComingSoon();
  // Puts camera and trucks back where the scene set them, under the white cover.
  void ResetFilm();
  void EndOverlay();
  // The boards take taps: the first and third always, the second once it is unlocked.
  void OpenBoards();
  bool Unlocked() const;

  struct Pose {
    std::string name;
    engine::Vec3 position;
    std::string sprite;
    int order = 0;
  };
  std::array<Pose, 2> trucksAtRest_;
  engine::Vec3 cameraAtRest_;
  float zoomAtRest_ = 1;
};

}  // namespace game
