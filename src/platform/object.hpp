#pragma once
// A named scene object: a transform relative to its parent, an active flag, children in order,
// and the components attached to it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace engine {

class Behaviour;
using ObjectId = std::uint64_t;

class GameObject {
 public:
  GameObject(World& world, ObjectId id, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  ObjectId id() const { return id_; }
  World& world() const { return *world_; }

  // Local transform, relative to the parent.
  Vec3 localPosition;
  Vec3 localEuler;  // degrees; only z turns a 2D sprite
  Vec3 localScale{1, 1, 1};

  // World space. z adds up along the chain; angles add up; scales multiply.
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  float AngleZ() const;
  void SetAngleZ(float worldDegrees);
  Vec3 LossyScale() const;
  Affine WorldMatrix() const;  // x/y plane only

  GameObject* parent() const { return parent_; }
  void SetParent(GameObject* parent);  // keeps the local transform
  // Changes parent without moving on screen: world position, angle and scale stay.
  void SetParentKeepWorld(GameObject* parent);
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* Child(int index) const;
  const std::vector<GameObject*>& children() const { return children_; }

  bool activeSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Survives scene loads (only meaningful on root objects).
  bool persistent = false;
  bool destroyPending() const { return destroyPending_; }

  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed()) return t;
    return nullptr;
  }
  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Attaches a component; a behaviour gets its Init at once.
  Component* Attach(std::unique_ptr<Component> component);
  // Removal takes effect at the end of the frame; the component stops receiving entries now.
  void Remove(Component* component);
  template <class T>
  void Remove() {
    if (T* t = Get<T>()) Remove(t);
  }
  std::vector<Behaviour*> Behaviours() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  void PurgeRemoved();

  World* world_;
  ObjectId id_;
  std::string name_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroyPending_ = false;
};

}  // namespace engine
