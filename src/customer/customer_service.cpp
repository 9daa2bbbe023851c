/*
 * Runs a customer scene's steps: the shared row code applies the table, and the rows special to
 * serving come back here to drive the car's sound or hide the bag. Offer makes an item draggable
 * outside the table, with the same variant function that the hooks carry.
 */
#include "customer/customer_service.hpp"

#include <string>

#include "platform/audio_source.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"

namespace game {

// The hook captures `this`, so any copy of it kept beyond this call needs the service to stay
// alive.
void CustomerService::Run(std::string_view step) {
  steps::Hooks hooks(
      [this](const steps::Row& r) {
        switch (r.As<customer::Own>()) {
          case customer::Own::EngineOn:
            Engine(true);
            break;
          case customer::Own::EngineOff:
            Engine(false);
            break;
          case customer::Own::BagLeaves:
            // In variants without bagLeaves the row does nothing.
            if (variant_.bagLeaves)
              if (engine::GameObject* bag = controller_.world().Find(r.object))
                bag->SetActive(false);
            break;
        }
      },
      variant_.makeDraggable);
  steps::Run(rows_, step, controller_, tweens_, hooks);
}

void CustomerService::Engine(bool running) {
  engine::GameObject* car = controller_.world().Find("Car");
  auto* sound = car ? car->Get<engine::AudioSource>() : nullptr;
  if (!sound) return;  // a silent car
  if (running)
    sound->Play();
  else
    sound->Stop();
}

// Calls makeDraggable directly, so the variant must supply one.
void CustomerService::Offer(std::string_view name) {
  if (engine::GameObject* o = controller_.world().Find(name))
    variant_.makeDraggable(*o);
  else
    engine::Warn("no active \"" + std::string(name) + "\" to make draggable");
}

}  // namespace game
