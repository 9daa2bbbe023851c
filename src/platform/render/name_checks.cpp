/*
 * Gathers target names in the world's own TargetNameChecks system, then looks them up in Check
 * once the objects exist.
 */
#include "platform/render/name_checks.hpp"

#include "platform/errors.hpp"

namespace engine {

void TargetNameChecks::Note(World& world, std::string where, std::string target) {
  if (auto* self = world.System<TargetNameChecks>(); self && !target.empty())
    self->noted_.push_back({std::move(where), std::move(target)});
}

void TargetNameChecks::Check(World& world) {
  // Moved out first, so nothing stays noted even when the loop throws.
  std::vector<Noted> noted = std::move(noted_);
  noted_.clear();
  for (const Noted& n : noted)
    if (!world.FindAny(n.target))
      throw LoadError(n.where + ": no object named \"" + n.target + "\" in the scene");
}

}  // namespace engine
