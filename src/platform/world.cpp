#include "platform/world.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/collider.hpp"
#include "platform/log.hpp"
#include "platform/sprite.hpp"

namespace engine {

World::World() = default;

World::~World() {
  for (auto& slot : routines_)
    if (slot.handle) slot.handle.destroy();
  routines_.clear();
  objects_.clear();
}

GameObject* World::Create(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, nextId_++, std::move(name));
  GameObject* raw = obj.get();
  raw->SetParent(parent);
  byId_[raw->id()] = raw;
  objects_.push_back(std::move(obj));
  return raw;
}

void World::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  object->destroyPending_ = true;
  ComponentsChanged();
  for (Behaviour* b : object->Behaviours()) StopRoutines(*b);
  for (GameObject* c : object->children_) Destroy(c);
  removalsPending_ = true;
}

GameObject* World::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name_ == name && !o->destroyPending_ && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

GameObject* World::FindAny(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name_ == name && !o->destroyPending_) return o.get();
  return nullptr;
}

GameObject* World::Get(ObjectId id) const {
  auto it = byId_.find(id);
  return it == byId_.end() || it->second->destroyPending_ ? nullptr : it->second;
}

std::vector<GameObject*> World::Objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->destroyPending_) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyPending_ && !o->parent_) out.push_back(o.get());
  return out;
}

void World::SendMessage(GameObject* target, std::string_view method, std::optional<int> arg) {
  if (!target || method.empty()) return;
  for (Behaviour* b : target->Behaviours()) b->Invoke(method, arg);
}

void World::Initialise(Behaviour& b) {
  if (building_)
    pendingInit_.emplace_back(b.gameObject().id(), &b);
  else
    b.Init();
}

void World::EndBuild() {
  building_ = false;
  auto pending = std::move(pendingInit_);
  pendingInit_.clear();
  for (auto& [id, b] : pending)
    if (Get(id) && Alive(b)) b->Init();
}

// ---- scenes ----

void World::LoadScene(int index) { pendingScene_ = index; }

void World::UnloadScene() {
  for (auto& o : objects_) {
    const GameObject* root = o.get();
    while (root->parent_) root = root->parent_;
    if (!root->persistent) Destroy(o.get());
  }
  ApplyRemovals();
  for (auto& [phase, s] : systems_) s->SceneUnloaded(*this);
  for (auto& s : services_) s->SceneUnloaded(*this);
  pressedObject_ = 0;
  pressedLayer_ = nullptr;
  touching_.clear();
}

void World::LoadSceneNow(int index) {
  UnloadScene();
  pendingScene_.reset();
  sceneIndex_ = index;
  sceneFrames_ = 0;
  ++sceneLoads_;
  GlobalTrace().Event("scene", std::to_string(index));
  if (sceneBuilder_) sceneBuilder_(*this, index);
  for (auto& hook : onSceneLoaded) hook(*this);
  BeginAhead();
}

// A new scene's behaviours begin before its first picture is drawn, so that no frame shows the
// scene as it was built (a panel its Begin hides would flash). They begin with the clock of the
// frame they would otherwise begin in, so waits and tweens they start keep their timing.
void World::BeginAhead() {
  if (paused) return;  // the frame that ends the pause begins them
  const long long frame = frame_;
  const double time = time_;
  frame_ = frame + 1;
  time_ = static_cast<double>(frame_) * kFrameTime;
  BeginPending();
  frame_ = frame;
  time_ = time;
}

// ---- frame ----

void World::AddSystem(FrameSystem::Phase phase, std::unique_ptr<FrameSystem> system) {
  systems_.emplace_back(phase, std::move(system));
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

void World::Frame() {
  if (paused) return;
  ++frame_;
  time_ = static_cast<double>(frame_) * kFrameTime;
  input.BeginFrame(Visible().picture);
  BeginPending();
  DeliverPointer();
  RunTicks();
  for (auto& [phase, s] : systems_) s->Advance(*this, kFrameTime);
  RunTriggers();
  RunRoutines();
  ApplyRemovals();
  ++sceneFrames_;
  if (pendingScene_) LoadSceneNow(*pendingScene_);
}

// Visits every behaviour of every live object by index, so that objects and behaviours added
// during the visit are seen too, without copying lists every frame.
template <class F>
static void ForEachBehaviour(std::vector<std::unique_ptr<GameObject>>& objects, F&& f) {
  for (size_t i = 0; i < objects.size(); ++i) {
    GameObject* o = objects[i].get();
    if (o->destroyPending()) continue;
    const auto& comps = o->components();
    for (size_t j = 0; j < comps.size(); ++j)
      if (Behaviour* b = comps[j]->AsBehaviour(); b && !b->removed()) f(*b);
  }
}

void World::BeginPending() {
  // Begin may activate objects or attach behaviours; those begin in this pass too.
  for (bool again = true; again;) {
    again = false;
    ForEachBehaviour(objects_, [&](Behaviour& b) {
      if (!b.begun_ && b.IsActive()) {
        b.begun_ = true;
        b.Begin();
        again = true;
      }
    });
  }
}

void World::DeliverPointer() {
  auto deliver = [&](void (Behaviour::*entry)()) {
    GameObject* o = Get(pressedObject_);
    if (!o) return;
    for (Behaviour* b : o->Behaviours())
      if (b->IsActive()) (b->*entry)();
  };
  if (input.pressedThisFrame()) {
    pressedLayer_ = nullptr;
    pressedObject_ = 0;
    for (auto& [phase, s] : systems_)
      if (s->PointerPress(*this, input.pointer())) {
        pressedLayer_ = s.get();
        break;
      }
    if (!pressedLayer_) {
      GameObject* hit = Pick(PointerWorld());
      pressedObject_ = hit ? hit->id() : 0;
      deliver(&Behaviour::PointerDown);
    }
  } else if (input.held()) {
    deliver(&Behaviour::PointerDrag);
  }
  if (input.releasedThisFrame()) {
    if (pressedLayer_) pressedLayer_->PointerRelease(*this, input.pointer());
    deliver(&Behaviour::PointerUp);
    pressedObject_ = 0;
    pressedLayer_ = nullptr;
  }
}

void World::RunTicks() {
  ForEachBehaviour(objects_, [](Behaviour& b) {
    if (b.begun_ && b.IsActive()) b.Tick();
  });
}

// A trigger collider that starts to overlap another collider tells the behaviours of both
// objects, once per contact.
void World::RunTriggers() {
  struct Box {
    GameObject* obj;
    Vec2 min, max;
    bool trigger;
  };
  std::vector<Box> boxes;
  bool anyTrigger = false;
  for (BoxCollider* c : Each<BoxCollider>()) {
    GameObject* o = &c->gameObject();
    if (!c->enabled || !o->ActiveInHierarchy()) continue;
    Box b{o, {}, {}, c->isTrigger};
    c->WorldBounds(b.min, b.max);
    anyTrigger = anyTrigger || b.trigger;
    boxes.push_back(b);
  }
  if (!anyTrigger && touching_.empty()) return;
  std::vector<std::pair<ObjectId, ObjectId>> now;
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      if (!a.trigger && !b.trigger) continue;
      if (a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y) continue;
      std::pair<ObjectId, ObjectId> key{a.obj->id(), b.obj->id()};
      now.push_back(key);
      if (std::find(touching_.begin(), touching_.end(), key) != touching_.end()) continue;
      for (Behaviour* x : a.obj->Behaviours())
        if (x->IsActive()) x->TriggerEnter(*b.obj);
      for (Behaviour* x : b.obj->Behaviours())
        if (x->IsActive()) x->TriggerEnter(*a.obj);
    }
  touching_ = std::move(now);
}

void World::StartRoutine(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  h.promise().frameStarted = frame_;
  routines_.push_back({owner.gameObject().id(), &owner, h});
  Resume(routines_.back());
}

void World::StopRoutines(const Behaviour& owner) {
  for (auto& slot : routines_)
    if (slot.behaviour == &owner) slot.dead = true;
}

bool World::Alive(const Behaviour* b) const {
  GameObject* o = Get(b->owner_ ? b->owner_->id() : 0);
  if (!o) return false;
  for (auto& c : o->components_)
    if (c.get() == b) return !c->removed_;
  return false;
}

void World::Resume(RoutineSlot& slot) {
  // The slot vector may grow while the routine runs (it may start routines), so work on a copy
  // of the handle and find the slot again afterwards.
  Routine::Handle h = slot.handle;
  const Behaviour* owner = slot.behaviour;
  slot.running = true;
  h.resume();
  for (auto& s : routines_)
    if (s.handle == h) {
      s.running = false;
      if (h.done() || s.dead) {
        h.destroy();
        s.handle = {};
      } else if (std::isnan(h.promise().waitStart)) {
        h.promise().waitStart = time_;
        h.promise().frameStarted = frame_;
      }
      break;
    }
  (void)owner;
}

void World::RunRoutines() {
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineSlot& slot = routines_[i];
    if (!slot.handle || slot.dead) continue;
    auto& p = slot.handle.promise();
    if (p.frameStarted >= frame_) continue;  // never in the frame in which the wait began
    if (time_ - p.waitStart + 1e-9 < p.waitSeconds) continue;
    RoutineSlot copy = slot;
    Resume(routines_[i]);
    (void)copy;
  }
  std::erase_if(routines_, [](RoutineSlot& s) {
    if (s.dead && s.handle && !s.running) {
      s.handle.destroy();
      s.handle = {};
    }
    return !s.handle;
  });
}

void World::ApplyRemovals() {
  if (!removalsPending_) return;
  removalsPending_ = false;
  for (auto& slot : routines_)
    if (!Get(slot.owner)) slot.dead = true;
  std::erase_if(routines_, [](RoutineSlot& s) {
    if (s.dead && s.handle && !s.running) {
      s.handle.destroy();
      s.handle = {};
    }
    return !s.handle;
  });
  for (auto& o : objects_) o->PurgeRemoved();
  for (auto& o : objects_)
    if (o->destroyPending_) {
      if (o->parent_ && !o->parent_->destroyPending_) std::erase(o->parent_->children_, o.get());
      byId_.erase(o->id());
    }
  std::erase_if(objects_, [](const auto& o) { return o->destroyPending_; });
  if (!Get(pressedObject_)) pressedObject_ = 0;
}

// ---- picking ----

Camera* World::MainCamera() const {
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->ActiveInHierarchy())
      if (auto* c = o->Get<Camera>()) return c;
  return nullptr;
}

Vec2 World::PointerWorld() const { return ScreenToWorld(input.pointer()); }

VisibleArea World::Visible() const {
  if (Camera* cam = MainCamera()) return cam->Visible(viewport);
  return VisibleAreaFor(viewport, {}, 1);
}

Vec2 World::ScreenToWorld(Vec2 s) const {
  return Visible().ScreenToWorld(s);
}

Vec2 World::WorldToScreen(Vec2 w) const {
  return Visible().WorldToScreen(w);
}

GameObject* World::Pick(Vec2 p) const {
  GameObject* best = nullptr;
  float bestZ = 0;
  int bestOrder = 0;
  for (auto& o : objects_) {
    if (o->destroyPending_ || !o->ActiveInHierarchy()) continue;
    auto* col = o->Get<BoxCollider>();
    if (!col || !col->enabled || !col->Contains(p)) continue;
    float z = o->Position().z;
    auto* sprite = o->Get<SpriteRenderer>();
    int order = sprite ? sprite->sortingOrder : 0;
    // Later objects win ties: they are drawn on top.
    if (!best || z < bestZ || (z == bestZ && order >= bestOrder)) {
      best = o.get();
      bestZ = z;
      bestOrder = order;
    }
  }
  return best;
}

}  // namespace engine
