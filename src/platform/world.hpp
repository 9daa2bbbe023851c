#pragma once
// The world: the loaded scene's objects, the frame loop and the services behaviours reach.
//
// One frame (fixed step):
//   input -> pointer entries -> Tick -> systems (tweens, then effects) -> trigger entries
//   -> routines -> removals -> requested scene load.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/camera.hpp"
#include "platform/input.hpp"
#include "platform/object.hpp"
#include "platform/random.hpp"
#include "platform/routine.hpp"
#include "platform/scene_needs.hpp"

namespace engine {

class Store;
class Behaviour;

// A per-frame engine service (tweens, particles, audio clocks, animators).
class FrameSystem {
 public:
  enum Phase { Tweens = 0, Effects = 1 };
  virtual ~FrameSystem() = default;
  virtual void Advance(World& world, float dt) = 0;
  virtual void SceneUnloaded(World&) {}
  // Screen-space layers (UI, full-screen ads) see a press before the world does; true takes
  // the press, and its release, away from the world's colliders.
  virtual bool PointerPress(World&, Vec2 /*screen*/) { return false; }
  virtual void PointerRelease(World&, Vec2 /*screen*/) {}
};

// An engine service that has no part in the frame (a catalogue, a notice board): it answers
// questions and may forget, when a scene goes, what belonged to it.
class WorldService {
 public:
  virtual ~WorldService() = default;
  virtual void SceneUnloaded(World&) {}
};

enum class Reachability { None, Carrier, Wifi };

// Screen settings that scenes apply; the window follows what makes sense on a desktop.
struct ScreenSettings {
  bool landscapeLeft = false;
  bool neverSleep = false;
  bool fullScreenRequested = false;
};

class World {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Objects
  GameObject* Create(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject* object);  // with its subtree, at the end of the frame
  // Active object with that name, in scene order; nullptr when there is none.
  GameObject* Find(std::string_view name) const;
  // Any object with that name, active or not.
  GameObject* FindAny(std::string_view name) const;
  GameObject* Get(ObjectId id) const;
  // Every live object in scene order (parents before children).
  std::vector<GameObject*> Objects() const;
  std::vector<GameObject*> Roots() const;

  // Messages by name: every behaviour of the object that lists the method runs it.
  void SendMessage(GameObject* target, std::string_view method,
                   std::optional<int> arg = std::nullopt);

  // Scenes
  using SceneBuilder = std::function<void(World&, int index)>;
  void SetSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
  void LoadScene(int index);       // takes effect at the end of the frame
  // Between frames only (start-up, tests). The new scene's behaviours begin in it, on the next
  // frame's clock, so that its first picture already shows what their Begin set up.
  void LoadSceneNow(int index);
  int sceneIndex() const { return sceneIndex_; }
  long long sceneFrames() const { return sceneFrames_; }  // frames run since the scene loaded
  // Scenes loaded so far: a new count is a new scene, even when it is the same one again.
  long long sceneLoads() const { return sceneLoads_; }

  // Frame loop
  void Frame();
  double time() const { return time_; }
  float deltaTime() const { return kFrameTime; }
  long long frameCount() const { return frame_; }
  bool paused = false;  // full-screen ads, minimised window: frames do nothing

  // Each live object's Get<T>(), in scene order, for the objects that have one. Worked out
  // again only after a component or an object came or went, so a system may ask every frame.
  // The list stays valid until then.
  template <class T>
  const std::vector<T*>& Each() const {
    return Listed<T, false>();
  }
  // Every live component of type T of the live objects, in scene order; kept as Each is.
  template <class T>
  const std::vector<T*>& All() const {
    return Listed<T, true>();
  }

  void AddSystem(FrameSystem::Phase phase, std::unique_ptr<FrameSystem> system);
  template <class T>
  T* System() const {
    for (auto& [p, s] : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  // Services, kept apart from the frame's systems.
  void AddService(std::unique_ptr<WorldService> service) {
    services_.push_back(std::move(service));
  }
  template <class T>
  T* Service() const {
    for (auto& s : services_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Picking: the front-most enabled collider under a world point (nearest the camera, then the
  // highest sorting order, then the latest in scene order).
  GameObject* Pick(Vec2 worldPoint) const;
  Camera* MainCamera() const;
  // A screen-space layer (UI panel, full-screen ad) took this frame's press or holds it.
  bool pressTakenByLayer() const { return pressedLayer_ != nullptr; }
  Vec2 PointerWorld() const;  // the pointer through the main camera
  // What the window shows through the main camera (without one, the design area centred on the
  // origin): the picture's pixels, the world they show, and the bars around them.
  VisibleArea Visible() const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec2 world) const;

  // Routines
  void StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutines(const Behaviour& owner);

  // Services
  Input input;
  Random random;
  Viewport viewport;
  ScreenSettings screen;
  Reachability reachability = Reachability::Wifi;
  Store* store = nullptr;
  std::function<void(const std::string&)> openUrl;
  // What the scene likely to come next needs, so that a window can make it ready while this one
  // is idle; unset: nothing is prepared.
  std::function<const SceneNeeds&()> nextScene;
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Called after a scene's objects exist and before its first frame.
  std::vector<std::function<void(World&)>> onSceneLoaded;

  // While building a scene, behaviours attached get their Init only when the build ends, so that
  // every object and field of the scene exists by then.
  void BeginBuild() { building_ = true; }
  void EndBuild();
  // Leaves build mode without initialising what the build attached.
  void AbandonBuild() {
    building_ = false;
    pendingInit_.clear();
  }

 private:
  friend class GameObject;
  friend class Behaviour;
  struct RoutineSlot {
    ObjectId owner;
    const Behaviour* behaviour;
    Routine::Handle handle;
    bool dead = false;
    bool running = false;
  };

  struct FoundBase {
    virtual ~FoundBase() = default;
    std::uint64_t generation = 0;
  };
  template <class T>
  struct Found : FoundBase {
    std::vector<T*> items;
  };
  static std::size_t NextEachSlot() {
    static std::size_t next = 0;
    return next++;
  }
  template <class T, bool kEvery>
  static std::size_t EachSlot() {
    static const std::size_t slot = NextEachSlot();
    return slot;
  }
  template <class T, bool kEvery>
  const std::vector<T*>& Listed() const {
    std::size_t slot = EachSlot<T, kEvery>();
    if (each_.size() <= slot) each_.resize(slot + 1);
    auto& found = each_[slot];
    if (!found || found->generation != componentGeneration_) {
      auto fresh = std::make_unique<Found<T>>();
      fresh->generation = componentGeneration_;
      for (auto& o : objects_) {
        if (o->destroyPending_) continue;
        if constexpr (kEvery) {
          for (auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed()) fresh->items.push_back(t);
        } else if (T* t = o->Get<T>()) {
          fresh->items.push_back(t);
        }
      }
      found = std::move(fresh);
    }
    return static_cast<const Found<T>&>(*found).items;
  }
  void ComponentsChanged() { ++componentGeneration_; }

  void Initialise(Behaviour& b);
  void DeliverPointer();
  void RunTicks();
  void RunTriggers();
  void RunRoutines();
  void Resume(RoutineSlot& slot);
  void ApplyRemovals();
  void UnloadScene();
  bool Alive(const Behaviour* b) const;
  void BeginPending();
  void BeginAhead();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unordered_map<ObjectId, GameObject*> byId_;
  std::vector<std::pair<FrameSystem::Phase, std::unique_ptr<FrameSystem>>> systems_;
  std::vector<std::unique_ptr<WorldService>> services_;
  std::vector<RoutineSlot> routines_;
  SceneBuilder sceneBuilder_;
  ObjectId nextId_ = 1;
  std::optional<int> pendingScene_;
  int sceneIndex_ = -1;
  long long sceneFrames_ = 0;
  long long sceneLoads_ = 0;
  double time_ = 0;
  long long frame_ = 0;
  bool quitRequested_ = false;
  bool removalsPending_ = false;
  bool building_ = false;
  std::vector<std::pair<ObjectId, Behaviour*>> pendingInit_;
  ObjectId pressedObject_ = 0;
  FrameSystem* pressedLayer_ = nullptr;
  std::vector<std::pair<ObjectId, ObjectId>> touching_;  // trigger pairs overlapping last frame
  std::uint64_t componentGeneration_ = 1;  // counts the changes that Each<T> lists follow
  mutable std::vector<std::unique_ptr<FoundBase>> each_;  // by EachSlot
};

}  // namespace engine
