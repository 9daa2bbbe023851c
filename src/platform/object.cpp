/*
 * Keeps the tree of objects and works out world-space values by recursing up through the parents.
 * Nothing is cached, so a changed local value shows at once in the whole subtree. World setters go
 * the other way and store a local value worked out from the parent. Components are owned here and
 * leave in two steps: Remove marks them, PurgeRemoved frees them.
 */
#include "platform/object.hpp"

#include <algorithm>

#include "platform/behaviour.hpp"
#include "platform/world.hpp"

namespace engine {

World& Component::world() const { return owner_->world(); }

GameObject::GameObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

Affine GameObject::WorldMatrix() const {
  Affine local = Affine::Trs(localPosition.xy(), localEuler.z, {localScale.x, localScale.y});
  return parent_ ? parent_->WorldMatrix() * local : local;
}

// x and y pass through the parent's full matrix but z only adds: under a root at (10, 0, 1) with
// scale 2 and no turn, local (3, 0, 0.5) gives (16, 0, 1.5).
Vec3 GameObject::Position() const {
  if (!parent_) return localPosition;
  Vec2 p = parent_->WorldMatrix().Apply(localPosition.xy());
  return {p.x, p.y, parent_->Position().z + localPosition.z};
}

void GameObject::SetPosition(Vec3 w) {
  if (!parent_) {
    localPosition = w;
    return;
  }
  Vec2 p = parent_->WorldMatrix().Inverse().Apply(w.xy());
  localPosition = {p.x, p.y, w.z - parent_->Position().z};
}

float GameObject::AngleZ() const {
  return localEuler.z + (parent_ ? parent_->AngleZ() : 0.0f);
}

void GameObject::SetAngleZ(float worldDegrees) {
  localEuler.z = worldDegrees - (parent_ ? parent_->AngleZ() : 0.0f);
}

Vec3 GameObject::LossyScale() const {
  if (!parent_) return localScale;
  Vec3 p = parent_->LossyScale();
  return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

// The object goes last among its new siblings; null makes it a root. The parent must not be this
// object or one below it, or the walks up the chain would never end.
void GameObject::SetParent(GameObject* parent) {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

void GameObject::SetParentKeepWorld(GameObject* parent) {
  // Read before the relink, which changes what these return.
  Vec3 position = Position(), scale = LossyScale();
  float angle = AngleZ();
  SetParent(parent);
  SetPosition(position);
  SetAngleZ(angle);
  Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
  // World scale 3 under a parent scale of 2 is stored as 1.5. When the parent's x or y scale is
  // zero, the local scale stays as it was.
  if (ps.x != 0 && ps.y != 0) localScale = {scale.x / ps.x, scale.y / ps.y, localScale.z};
}

GameObject* GameObject::Child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

namespace {
void CollectActiveBehaviours(const GameObject& o, std::vector<Behaviour*>& out) {
  for (Behaviour* b : o.Behaviours())
    if (b->IsActive()) out.push_back(b);
  for (GameObject* c : o.children()) CollectActiveBehaviours(*c, out);
}
}  // namespace

void GameObject::SetActive(bool active) {
  if (active == active_) return;
  // Comparing the lists from before and after the flip notifies only behaviours whose IsActive
  // changed.
  std::vector<Behaviour*> before, after;
  CollectActiveBehaviours(*this, before);
  active_ = active;
  CollectActiveBehaviours(*this, after);
  for (Behaviour* b : before)
    if (std::find(after.begin(), after.end(), b) == after.end()) b->Disabled();
  for (Behaviour* b : after)
    if (std::find(before.begin(), before.end(), b) == before.end()) b->Enabled();
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  // Set first, because the component's world() goes through its owner.
  component->owner_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  world_->ComponentsChanged();
  if (auto* b = dynamic_cast<Behaviour*>(raw)) world_->Initialise(*b);
  return raw;
}

void GameObject::Remove(Component* component) {
  if (!component || component->removed_) return;
  if (auto* b = dynamic_cast<Behaviour*>(component)) world_->StopRoutines(*b);
  // Behaviours() skips it from here on, while pointers to it stay valid until the purge.
  component->removed_ = true;
  world_->ComponentsChanged();
  world_->removalsPending_ = true;
}

std::vector<Behaviour*> GameObject::Behaviours() const {
  std::vector<Behaviour*> out;
  for (auto& c : components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !c->removed_) out.push_back(b);
  return out;
}

void GameObject::PurgeRemoved() {
  std::erase_if(components_, [](const auto& c) { return c->removed_; });
}

}  // namespace engine
