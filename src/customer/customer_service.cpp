#include "customer/customer_service.hpp"

#include <string>

#include "customer/order_rows.hpp"
#include "customer/scene_parts.hpp"
#include "interaction/hint_arrow.hpp"
#include "platform/audio_source.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world.hpp"

namespace game {

namespace {

constexpr Ease kLinear = Ease::linear;
constexpr float kDriveTime = 3;

// The car's stop at the serving window, and where it leaves to.
constexpr engine::Vec2 kCarStop{0.9408963f, -0.514661f};
constexpr float kCarGoneX = -8.1f;
// The card machine leaves to where it waited, past the right side of the widest window.
constexpr float kMachineAwayX = 8.5f;
constexpr float kBagY = -0.4201506f;
constexpr float kHandedOverScale = 0.21f;

}  // namespace

// ---- arrival ----

void CustomerService::WheelSpin() {
  for (std::string_view tyre : {"Tyre1", "Tyre2"})
    if (engine::GameObject* o = scene().Find(tyre))
      engine::tween::RotateTo(
          *o,
          {.z = 1080.0f, .speed = 250.0f, .ease = kLinear, .loop = engine::tween::LoopType::loop});
  Engine(true);
}

void CustomerService::DriveIn() {
  tweens_.Moves("Car", kCarStop.x, kCarStop.y, kDriveTime, 0, kLinear, "TyreStop", target());
}

void CustomerService::TyreStop() {
  for (std::string_view tyre : {"Tyre1", "Tyre2"})
    if (engine::GameObject* o = scene().Find(tyre)) engine::tween::Stop(*o);
  Engine(false);
  controller_.Invoke("OrderText", std::nullopt);
}

void CustomerService::Engine(bool running) {
  engine::GameObject* car = scene().Find("Car");
  auto* sound = car ? car->Get<engine::AudioSource>() : nullptr;
  if (!sound) return;  // a silent car
  if (running)
    sound->Play();
  else
    sound->Stop();
}

engine::Routine CustomerService::EngineOffAfter(double seconds) {
  co_await engine::Wait(seconds);
  Engine(false);
}

// ---- checkout ----

void CustomerService::Offer(std::string_view name) {
  if (engine::GameObject* o = scene().Find(name))
    variant_.makeDraggable(*o);
  else
    engine::Warn("no active \"" + std::string(name) + "\" to make draggable");
}

void CustomerService::BagM() {
  tweens_.Moves("Bag", variant_.bagX, kBagY, 1, 0.5f, kLinear, variant_.afterBag, target());
}

void CustomerService::DoorAl() {
  downArrow(scene(), 0.7414439f, 0.309862f);
  EnableButton(scene(), "Door2", true);
}

void CustomerService::DoorOpen() {
  HideArrow(scene());
  EnableButton(scene(), "Door2", false);
  EnableCollider(scene(), "Door2", false);
  tweens_.Moves("Door2", -1.95f, 0.9266509f, 0.5f, 0, kLinear, variant_.afterDoor, target());
}

void CustomerService::BagBM() {
  tweens_.Scales("Bag", kHandedOverScale, kHandedOverScale, 0.5f, 0, kLinear, "BagClr", target());
}

void CustomerService::BagClr() {
  tweens_.Clr("Bag", 0);
  if (variant_.bagLeaves)
    if (engine::GameObject* bag = scene().Find("Bag")) bag->SetActive(false);
  tweens_.Moves("AtmMachine", 0.03866482f, -0.7926285f, 0.5f, 0, kLinear, "", target());
  tweens_.Moves("AtmCard", -1.979367f, -0.649568f, 0.5f, 0, kLinear, "AtmCardDrag", target());
}

void CustomerService::AtmCardDrag() {
  GameManager::Instance().*variant_.firstCard = true;
  Offer("AtmCard");
}

void CustomerService::AtmCardAl() {
  downArrow(scene(), -1.100695f, 1.536801f);
  EnableButton(scene(), "AtmCard", true);
}

void CustomerService::CardSwipe() {
  HideArrow(scene());
  EnableButton(scene(), "AtmCard", false);
  tweens_.Moves("AtmCard", -1.15f, -1.37f, 0.5f, 0, kLinear, "Text", target());
}

void CustomerService::Text() {
  tweens_.Clr("Text1", 1);
  controller_.StartRoutine(SlipShow());
}

engine::Routine CustomerService::SlipShow() {
  co_await engine::Wait(1);
  downArrow(scene(), 0.3505356f, -1.459288f);
  EnableButton(scene(), "Enter", true);
}

void CustomerService::EnterBtn() {
  HideArrow(scene());
  EnableButton(scene(), "Enter", false);
  tweens_.ChangeSprite("Text1", "complete_");
  tweens_.Moves("List", 0.019f, 2.156f, 1, 0.1f, kLinear, "", target());
  tweens_.Moves("AtmCard", -2.25f, -0.93f, 0.5f, 0, kLinear, "SlipDrag", target());
}

void CustomerService::SlipDrag() {
  tweens_.SortingOrders("List", 35);
  Offer("List");
}

void CustomerService::SlipBM() {
  tweens_.Scales("List", kHandedOverScale, kHandedOverScale, 0.5f, 0, kLinear, "AtmAgainD",
                 target());
}

void CustomerService::AtmAgainD() {
  tweens_.Clr("List", 0);
  GameManager::Instance().*variant_.secondCard = true;
  Offer("AtmCard");
}

void CustomerService::CardBM() {
  tweens_.Scales("AtmCard", kHandedOverScale, kHandedOverScale, 0.5f, 0, kLinear, "AtmMachinBM",
                 target());
}

void CustomerService::AtmMachinBM() {
  tweens_.Clr("AtmCard", 0);
  tweens_.Moves("AtmMachine", kMachineAwayX, -0.7926285f, 1, 0.1f, kLinear, "CarBM", target());
}

void CustomerService::CarBM() {
  engine::World& w = scene();
  for (int n = 0; n < variant_.orderRows; ++n) {
    const OrderRow& row = kOrderRows[static_cast<std::size_t>(n)];
    tweens_.Clr(row.order, 0);
    if (variant_.rowsHaveShapes) tweens_.Clr(row.shape, 0);
    SetMaterialAlpha(w, row.shapes, 0);
    SetMaterialAlpha(w, row.orders, 0);
    SetMaterialAlpha(w, row.tick, 0);
  }
  WheelSpin();
  controller_.StartRoutine(EngineOffAfter(kDriveTime));
  tweens_.Moves("Car", kCarGoneX, kCarStop.y, kDriveTime, 0, kLinear, variant_.afterCar, target());
}

}  // namespace game
