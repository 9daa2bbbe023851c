#include "platform/ui/ui_button.hpp"

#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"

namespace engine {

void UiButton::Click() {
  // A handler may register or clear handlers.
  auto handlers = handlers_;
  for (auto& h : handlers) h();
  if (method.empty()) return;
  World& w = world();
  GameObject* to = target.empty() ? &gameObject() : w.Find(target);
  GlobalTrace().Event("tap", gameObject().name() + " " + method);
  w.SendMessage(to, method);
}

}  // namespace engine
