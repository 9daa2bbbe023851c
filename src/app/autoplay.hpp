#pragma once
// A built-in player that plays as a person would, from what the game shows: an item whose drop
// row applies is dragged into that row's area; otherwise the button the hint arrow points at is
// tapped, or else the button that leads on; otherwise it waits.
//
// Started in the menu or the level selection it plays a delivery order and then a drinks order;
// started in a playing scene it plays that scene until the game leaves it.
#include <map>
#include <string>

#include "app/hands.hpp"
#include "platform/world.hpp"

namespace game {

class Autoplay {
 public:
  explicit Autoplay(engine::World& world);

  // Makes the next move when the last one is over; call before every frame.
  void BeforeFrame();
  bool done() const;
  // One line: what was played, in how much game time, with how many moves.
  std::string Summary() const;
  // One line for a run that did not get there: the scene, the last move, what is missing.
  std::string WhereStuck() const;

 private:
  void Watch();
  bool DragAnItem();
  bool TapAButton();

  engine::World& world_;
  Hands hands_;
  int startScene_;
  int scene_;
  bool deliveryDone_ = false, drinksDone_ = false, sceneLeft_ = false;
  int drags_ = 0, taps_ = 0;
  std::map<std::string, int> tapped_;  // taps per button over the whole run
  std::string lastMove_ = "none";
  double lastMoveTime_ = 0;
};

}  // namespace game
