#pragma once
// Base of everything attached to a scene object: sprite renderers, colliders, audio sources,
// particle emitters, behaviours. The object owns its components.

namespace engine {

class Behaviour;
class GameObject;
class World;

class Component {
 public:
  virtual ~Component() = default;
  GameObject& gameObject() const { return *owner_; }
  World& world() const;
  bool removed() const { return removed_; }
  // Behaviours answer themselves; saves a dynamic_cast on every visit of the frame loop.
  virtual Behaviour* AsBehaviour() { return nullptr; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool removed_ = false;  // removal requested; applied at the end of the frame
};

}  // namespace engine
