#include "platform/scene_checks.hpp"

#include "platform/behaviour.hpp"
#include "platform/object.hpp"
#include "platform/scene_loader.hpp"

namespace engine {

namespace {

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// "MakingFood (BottomBunsD, FirstBotomBun, ...)" for the behaviours of an object.
std::string StepsOn(const GameObject& target) {
  std::string out;
  for (const Behaviour* b : target.Behaviours()) {
    if (!out.empty()) out += "; ";
    out += std::string(b->TypeName());
    std::string names;
    for (std::string_view n : b->StepNames()) names += (names.empty() ? "" : ", ") + std::string(n);
    out += names.empty() ? " (no steps)" : " (" + names + ")";
  }
  return out.empty() ? "no behaviours" : out;
}

}  // namespace

SceneChecks::SceneChecks(SceneLoader& loader, const Behaviour& self, FileContext where)
    : loader_(loader), self_(&self), where_(std::move(where)) {}

SceneChecks::SceneChecks(SceneLoader& loader, FileContext where)
    : loader_(loader), where_(std::move(where)) {}

std::string SceneChecks::Where(std::string_view field) const {
  if (!self_) return std::string(field);
  std::string w = "behaviours." + std::string(self_->TypeName());
  if (!field.empty()) w += "." + std::string(field);
  return w;
}

void SceneChecks::Fail(std::string_view field, const std::string& message) const {
  where_.Fail(Where(field), message);
}

GameObject* SceneChecks::Find(std::string_view name) const {
  return loader_.Resolve(std::string(name));
}

void SceneChecks::Object(std::string_view field, std::string_view name) const {
  if (!Find(name)) Fail(field, "no object named " + Quoted(name) + " in the scene");
}

void SceneChecks::Step(std::string_view field, std::string_view step) const {
  if (step.empty()) return;
  if (!self_) Fail(field, Quoted(step) + ": no behaviour to run it");
  if (self_->HasStep(step)) return;
  Fail(field, Quoted(step) + " is not a step of " + std::string(self_->TypeName()) + " (it has " +
                  StepsOn(self_->gameObject()) + ")");
}

void SceneChecks::StepOf(std::string_view field, const GameObject* target,
                         std::string_view step) const {
  if (step.empty()) return;
  if (!target) Fail(field, Quoted(step) + " is sent to no object (the target is not set)");
  for (const Behaviour* b : target->Behaviours())
    if (b->HasStep(step)) return;
  Fail(field, Quoted(step) + " is not a step of any behaviour of " + Quoted(target->name()) +
                  " (it has " + StepsOn(*target) + ")");
}

void SceneChecks::StepOf(std::string_view field, std::string_view target,
                         std::string_view step) const {
  if (step.empty()) return;
  GameObject* o = Find(target);
  if (!o) Fail(field, Quoted(step) + " goes to " + Quoted(target) + ", which the scene lacks");
  StepOf(field, o, step);
}

}  // namespace engine
