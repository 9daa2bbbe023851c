#pragma once
// The customer's visit as a step table, for the variant `V`: the car's arrival, then the checkout
// in play order. Moves are local and linear; a tween's last argument is the step its end calls on
// the controller. "WheelSpin", "DriveIn", "SlipShow" and "EngineOff" are groups of rows that no
// button or tween names: the controller's start, and the two timed routines.
#include <array>
#include <cstddef>

#include "core/step_rows.hpp"
#include "customer/joined.hpp"
#include "customer/order_rows.hpp"
#include "customer/service_variant.hpp"

namespace game::customer {

// The scene actions of the service's rows, for CustomerService's hook.
enum class Own {
  EngineOn,  // the car's engine sound, if the scene gives the car one
  EngineOff,
  BagLeaves,  // BagClr: the variant's bag goes, with what is packed into it
};

inline constexpr float kDriveTime = 3;
// The car's stop at the serving window, and where it leaves to.
inline constexpr float kCarStopX = 0.9408963f, kCarStopY = -0.514661f, kCarGoneX = -8.1f;
// The card machine leaves to where it waited, past the right side of the widest window.
inline constexpr float kMachineAwayX = 8.5f;
inline constexpr float kBagY = -0.4201506f;
inline constexpr float kHandedOverScale = 0.21f;
// One turn of a wheel every 1.44 s.
inline constexpr float kWheelTurns = 1080, kWheelSpeed = 250;

using steps::Act, steps::After, steps::Arrow, steps::Call, steps::ChangeSprite, steps::Clr,
    steps::Custom, steps::Do, steps::Material, steps::Moves, steps::Order, steps::Scales,
    steps::Set, steps::Spin;
inline constexpr Ease kLinear = Ease::linear;

template <const ServiceVariant& V>
constexpr auto ServiceRows() {
  constexpr steps::Row kMain[] = {
      Spin("WheelSpin", "Tyre1", kWheelTurns, kWheelSpeed),
      Spin("WheelSpin", "Tyre2", kWheelTurns, kWheelSpeed),
      Custom("WheelSpin", Own::EngineOn),

      Moves("DriveIn", "Car", kCarStopX, kCarStopY, kDriveTime, 0, kLinear, "TyreStop"),

      Act("TyreStop", Do::StopTweens, "Tyre1"),
      Act("TyreStop", Do::StopTweens, "Tyre2"),
      Custom("TyreStop", Own::EngineOff),
      Call("TyreStop", "OrderText"),

      Moves("BagM", "Bag", V.bagX, kBagY, 1, 0.5f, kLinear, V.afterBag),

      Arrow("DoorAl", 0.7414439f, 0.309862f),
      Act("DoorAl", Do::Enable, "Door2"),

      Act("DoorOpen", Do::HideArrow),
      Act("DoorOpen", Do::Disable, "Door2"),
      Act("DoorOpen", Do::DisableCollider, "Door2"),
      Moves("DoorOpen", "Door2", -1.95f, 0.9266509f, 0.5f, 0, kLinear, V.afterDoor),

      Scales("BagBM", "Bag", kHandedOverScale, kHandedOverScale, 0.5f, 0, kLinear, "BagClr"),

      Clr("BagClr", "Bag", 0),
      Custom("BagClr", Own::BagLeaves, "Bag"),
      Moves("BagClr", "AtmMachine", 0.03866482f, -0.7926285f, 0.5f, 0, kLinear),
      Moves("BagClr", "AtmCard", -1.979367f, -0.649568f, 0.5f, 0, kLinear, "AtmCardDrag"),

      Set("AtmCardDrag", V.firstCard),
      Act("AtmCardDrag", Do::Release, "AtmCard"),

      Arrow("AtmCardAl", -1.100695f, 1.536801f),
      Act("AtmCardAl", Do::Enable, "AtmCard"),

      Act("CardSwipe", Do::HideArrow),
      Act("CardSwipe", Do::Disable, "AtmCard"),
      Moves("CardSwipe", "AtmCard", -1.15f, -1.37f, 0.5f, 0, kLinear, "Text"),

      Clr("Text", "Text1", 1),
      After("Text", 1, "SlipShow"),
      Arrow("SlipShow", 0.3505356f, -1.459288f),
      Act("SlipShow", Do::Enable, "Enter"),

      Act("EnterBtn", Do::HideArrow),
      Act("EnterBtn", Do::Disable, "Enter"),
      ChangeSprite("EnterBtn", "Text1", "complete_"),
      Moves("EnterBtn", "List", 0.019f, 2.156f, 1, 0.1f, kLinear),
      Moves("EnterBtn", "AtmCard", -2.25f, -0.93f, 0.5f, 0, kLinear, "SlipDrag"),

      Order("SlipDrag", "List", 35),
      Act("SlipDrag", Do::Release, "List"),

      Scales("SlipBM", "List", kHandedOverScale, kHandedOverScale, 0.5f, 0, kLinear, "AtmAgainD"),

      Clr("AtmAgainD", "List", 0),
      Set("AtmAgainD", V.secondCard),
      Act("AtmAgainD", Do::Release, "AtmCard"),

      Scales("CardBM", "AtmCard", kHandedOverScale, kHandedOverScale, 0.5f, 0, kLinear,
             "AtmMachinBM"),

      Clr("AtmMachinBM", "AtmCard", 0),
      Moves("AtmMachinBM", "AtmMachine", kMachineAwayX, -0.7926285f, 1, 0.1f, kLinear, "CarBM"),
  };

  // CarBM clears the order bubble row by row, then the car drives off with its wheels turning.
  constexpr std::size_t kPerRow = V.rowsHaveShapes ? 5 : 4;
  constexpr auto kBubble = [] {
    std::array<steps::Row, static_cast<std::size_t>(V.orderRows) * kPerRow> rows{};
    std::size_t i = 0;
    for (std::size_t n = 0; n < static_cast<std::size_t>(V.orderRows); ++n) {
      const OrderRow& r = kOrderRows[n];
      rows[i++] = Clr("CarBM", r.order, 0);
      if (V.rowsHaveShapes) rows[i++] = Clr("CarBM", r.shape, 0);
      rows[i++] = Material("CarBM", r.shapes, 0);
      rows[i++] = Material("CarBM", r.orders, 0);
      rows[i++] = Material("CarBM", r.tick, 0);
    }
    return rows;
  }();
  constexpr steps::Row kDeparture[] = {
      Spin("CarBM", "Tyre1", kWheelTurns, kWheelSpeed),
      Spin("CarBM", "Tyre2", kWheelTurns, kWheelSpeed),
      Custom("CarBM", Own::EngineOn),
      After("CarBM", kDriveTime, "EngineOff"),
      Moves("CarBM", "Car", kCarGoneX, kCarStopY, kDriveTime, 0, kLinear, V.afterCar),
      Custom("EngineOff", Own::EngineOff),
  };
  return Joined(std::to_array(kMain), kBubble, std::to_array(kDeparture));
}

// The table of the controller whose variant is `V`, built once.
template <const ServiceVariant& V>
inline constexpr auto kServiceRows = ServiceRows<V>();

}  // namespace game::customer
