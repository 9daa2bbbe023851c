#include "platform/behaviour.hpp"

#include <cmath>
#include <string>

#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  bool wasActive = IsActive();
  enabled_ = enabled;
  if (wasActive && !IsActive()) Disabled();
  if (!wasActive && IsActive()) Enabled();
}

bool Behaviour::IsActive() const {
  return enabled_ && !removed() && gameObject().ActiveInHierarchy() &&
         !gameObject().destroyPending();
}

void Behaviour::StartRoutine(Routine routine) { world().StartRoutine(*this, std::move(routine)); }

void Behaviour::StopAllRoutines() { world().StopRoutines(*this); }

void TraceStep(const Behaviour& b, std::string_view name) {
  std::string text(b.TypeName());
  text += '.';
  text += name;
  GlobalTrace().Event("step", text);
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
  h.promise().waitSeconds = seconds < 0 ? 0 : seconds;
  h.promise().waitStart = NAN;  // stamped by the world when control returns to it
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().waitSeconds = 0;
  h.promise().waitStart = NAN;
}

}  // namespace engine
