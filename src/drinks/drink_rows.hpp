#pragma once
// The drinks stand's script as a step table: the scene's reset at the start, the order, the cups,
// the three dispensers (twins), the lids, the bagging and the end. A step's rows run in the order
// given; moves and scales are local; a tween's last argument is the step its end calls on "Drink".
// "Begin" and "AllGlassesIn" (the last cup is in the bag) are groups that Drink runs itself, and
// "BadD" the one a timed routine runs half a second later.
#include <array>
#include <string_view>

#include "core/game_manager.hpp"
#include "core/scenes.hpp"
#include "core/step_rows.hpp"
#include "customer/joined.hpp"

namespace game::drinks {

using GM = GameManager;
using steps::Act, steps::After, steps::Arrow, steps::Call, steps::ChangeSprite, steps::Clear,
    steps::Clr, steps::Custom, steps::Do, steps::Fade, steps::Load, steps::LocalScale,
    steps::Material, steps::Moves, steps::Place, steps::Reparent, steps::Scales, steps::Set;

// The scene's own actions.
enum class Own {
  EmptyCup,      // the object's drink level: none
  OfferDueGlass  // the cup whose turn it is to go into the bag
};

inline constexpr Ease kLinear = Ease::linear, kElastic = Ease::easeOutElastic;
inline constexpr int kMenuScene = SceneIndex("menu"), kLevelsScene = SceneIndex("levels");
inline constexpr float kOrderFade = 0.6f;
inline constexpr float kMachinesOutX = -7.84f;
inline constexpr float kArrowsY = -1.061369f;
inline constexpr float kLinedUpY = -1.560623f;

inline constexpr steps::Row kSceneRows[] = {
    // Every visit starts clean: the hatch closed, the order bubble, the streams and the cups
    // empty.
    Act("Begin", Do::Disable, "Door2"),
    Place("Begin", "Door2", 2.25f, 0.9266509f),
    Act("Begin", Do::Disable, "Enter"),
    Act("Begin", Do::Disable, "AtmCard"),
    Clr("Begin", "Text1", 0),
    Material("Begin", "Shapes1", 0),
    Material("Begin", "Orders1", 0),
    Material("Begin", "Tick1", 0),
    Clr("Begin", "Order1", 0),
    LocalScale("Begin", "Layer1", 0, 0),
    Material("Begin", "Shapes2", 0),
    Material("Begin", "Orders2", 0),
    Material("Begin", "Tick2", 0),
    Clr("Begin", "Order2", 0),
    LocalScale("Begin", "Layer2", 0, 0),
    Material("Begin", "Shapes3", 0),
    Material("Begin", "Orders3", 0),
    Material("Begin", "Tick3", 0),
    Clr("Begin", "Order3", 0),
    LocalScale("Begin", "Layer3", 0, 0),
    Material("Begin", "OrderText", 0),
    Custom("Begin", Own::EmptyCup, "Drink1"),
    Act("Begin", Do::Disable, "Btn1"),
    Clr("Begin", "Arrow1", 0),
    Custom("Begin", Own::EmptyCup, "Drink2"),
    Act("Begin", Do::Disable, "Btn2"),
    Clr("Begin", "Arrow2", 0),
    Custom("Begin", Own::EmptyCup, "Drink3"),
    Act("Begin", Do::Disable, "Btn3"),
    Clr("Begin", "Arrow3", 0),

    // The order shows and the machines slide in from the right; the last starts the cups.
    Fade("OrderText", "Kfs", 0, kOrderFade),
    Fade("OrderText", "Orders1", 1, kOrderFade),
    Fade("OrderText", "Shapes1", 1, kOrderFade),
    Fade("OrderText", "Orders2", 1, kOrderFade),
    Fade("OrderText", "Shapes2", 1, kOrderFade),
    Fade("OrderText", "Orders3", 1, kOrderFade),
    Fade("OrderText", "Shapes3", 1, kOrderFade),
    Moves("OrderText", "Machine3", 1.31f, 0, 1, 0, kLinear),
    Moves("OrderText", "Machine2", -1.23f, 0, 1, 0.2f, kLinear),
    Moves("OrderText", "Machine1", -3.7f, 0, 1, 0.4f, kLinear, "Glass1D"),

    Set("Glass1D", &GM::glass1),
    Act("Glass1D", Do::Release, "Glass1"),
    Set("FirstGlass", &GM::glass2),
    Act("FirstGlass", Do::Release, "Glass2"),
    Set("SecondGlass", &GM::glass3),
    Act("SecondGlass", Do::Release, "Glass3"),

    // All three cups stand under their dispensers: the buttons come alive.
    Act("ButtonAL", Do::Enable, "Btn1"),
    Clr("ButtonAL", "Arrow1", 1),
    Act("ButtonAL", Do::Enable, "Btn2"),
    Clr("ButtonAL", "Arrow2", 1),
    Act("ButtonAL", Do::Enable, "Btn3"),
    Clr("ButtonAL", "Arrow3", 1),
    Place("ButtonAL", "Arrow1", -3.793305f, kArrowsY),
    Place("ButtonAL", "Arrow2", -1.27f, kArrowsY),
    Place("ButtonAL", "Arrow3", 1.24f, kArrowsY),

    Act("FirstLid", Do::Release, "Lid2"),
    Act("SecondLid", Do::Release, "Lid3"),

    // The machines leave; each cup takes its lid along and the cups line up for the bag.
    Moves("FinalLid", "Machine1", kMachinesOutX, 0, 1, 0, kLinear),
    Moves("FinalLid", "Machine2", kMachinesOutX, 0, 1, 0, kLinear),
    Moves("FinalLid", "Machine3", kMachinesOutX, 0, 1, 0, kLinear),
    Reparent("FinalLid", "Lid1", "Glass1"),
    Reparent("FinalLid", "Lid2", "Glass2"),
    Reparent("FinalLid", "Lid3", "Glass3"),
    Moves("FinalLid", "Glass1", -0.68f, kLinedUpY, 1, 0, kLinear),
    Moves("FinalLid", "Glass2", 0.95f, kLinedUpY, 1, 0, kLinear),
    Moves("FinalLid", "Glass3", 2.6f, kLinedUpY, 1, 0, kLinear, "BagM"),

    Set("GlassesD", &GM::glassAll),
    Custom("GlassesD", Own::OfferDueGlass),

    // Once the third cup has sunk in, the cups travel with the bag and the order is ticked off.
    After("AllGlassesIn", 0.5f, "BadD"),
    Clear("AllGlassesIn", &GM::glassAll),
    Reparent("BadD", "Glass1", "Bag"),
    Material("BadD", "Tick1", 1),
    Reparent("BadD", "Glass2", "Bag"),
    Material("BadD", "Tick2", 1),
    Reparent("BadD", "Glass3", "Bag"),
    Material("BadD", "Tick3", 1),
    Call("BadD", "DoorAl"),

    Act("dragBag", Do::Release, "Bag"),

    Act("BtnsMF", Do::Praise),
    Moves("BtnsMF", "HomeBtn", -2.54f, -1.98f, 1, 0.5f, kElastic),
    Moves("BtnsMF", "ReplayBtn", -1.17f, -1.98f, 1, 0.6f, kElastic),
    Material("BtnsMF", "Tick1", 0),
    Material("BtnsMF", "Tick2", 0),
    Material("BtnsMF", "Tick3", 0),

    // The next delivery visit starts a new order.
    Clear("Home", &GM::Resumes),
    Clear("Home", &GM::SceneLock),
    Load("Home", kMenuScene),
    Clear("Replay", &GM::Resumes),
    Clear("Replay", &GM::SceneLock),
    Load("Replay", kLevelsScene),
};

// A dispenser: a press starts the stream and the pouring sound, the stream's growth to the cup
// runs `filling` (Drink's routine raises the drink from there), the full cup runs `off`: the
// stream shrinks away, the button stays off for good.
inline constexpr float kStreamX = 1, kStreamY = 3.29f, kStreamTime = 0.5f;
constexpr std::array<steps::Row, 11> Dispenser(std::string_view press, std::string_view off,
                                               std::string_view button, std::string_view stream,
                                               std::string_view arrow, std::string_view filling,
                                               bool GM::*filled) {
  return {{
      ChangeSprite(press, button, "on"),
      Act(press, Do::PlaySound, stream),
      Clr(press, arrow, 0),
      Act(press, Do::Disable, button),
      Scales(press, stream, kStreamX, kStreamY, kStreamTime, 0, kLinear, filling),
      ChangeSprite(off, button, "off"),
      Act(off, Do::StopSound, stream),
      Clr(off, arrow, 0),
      Act(off, Do::Disable, button),
      Scales(off, stream, 0, 0, kStreamTime, 0, kLinear),
      Set(off, filled),
  }};
}

inline constexpr auto kRows = Joined(
    std::to_array(kSceneRows),
    Dispenser("Btn1P", "Btn1Off", "Btn1", "Layer1", "Arrow1", "FirstFilling", &GM::filling1),
    Dispenser("Btn2P", "Btn2Off", "Btn2", "Layer2", "Arrow2", "SecondFilling", &GM::filling2),
    Dispenser("Btn3P", "Btn3Off", "Btn3", "Layer3", "Arrow3", "ThirdFilling", &GM::filling3));

}  // namespace game::drinks
