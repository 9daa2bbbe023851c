#include "frontend/selection_s.hpp"

#include <array>

#include "ads/mob_ads_network.hpp"
#include "core/game_manager.hpp"
#include "core/pref_keys.hpp"
#include "core/step_rows.hpp"
#include "customer/joined.hpp"
#include "core/scenes.hpp"
#include "interaction/arrow1_effect.hpp"
#include "interaction/tap_button.hpp"
#include "platform/camera.hpp"
#include "platform/collider.hpp"
#include "platform/object.hpp"
#include "platform/scene_checks.hpp"
#include "platform/sprite.hpp"
#include "platform/store.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world.hpp"

namespace game {

namespace tw = engine::tween;
using engine::GameObject;

namespace {

using steps::ChangeSprite, steps::Clear, steps::Custom, steps::Moves, steps::Order, steps::Place,
    steps::Scales, steps::ScalesLoop;

// The films' own action: the camera's zoom routine named by the row's object (kZooms).
enum class Own { CameraZoom };

// A film's first leg starts on its road above the top of the tallest window, where the truck waits.
constexpr engine::Vec2 kTruckStart{-4.594f, 4.6f}, kTruck2Start{3.508f, 4.6f};

// One leg of a film: the truck's sprite and sorting order at once, then its move (local space,
// linear) and the step the move's end runs. A film's first leg also places the truck, draws it
// behind everything (order 1), starts its bounce and takes 5 s.
constexpr std::array<steps::Row, 5> FirstLeg(std::string_view step, std::string_view truck,
                                             engine::Vec2 start, std::string_view sprite,
                                             engine::Vec2 to, std::string_view next) {
  return {{
      Place(step, truck, start.x, start.y),
      ChangeSprite(step, truck, sprite),
      Order(step, truck, 1),
      ScalesLoop(step, truck, 1, 1.1f, 0.2f, Ease::linear, LoopType::pingPong),
      Moves(step, truck, to.x, to.y, 5, 0, Ease::linear, next),
  }};
}
constexpr std::array<steps::Row, 3> Leg(std::string_view step, std::string_view truck,
                                        std::string_view sprite, int order, engine::Vec2 to,
                                        float time, std::string_view next) {
  return {{
      ChangeSprite(step, truck, sprite),
      Order(step, truck, order),
      Moves(step, truck, to.x, to.y, time, 0, Ease::linear, next),
  }};
}
// At its board the truck stops bouncing and the camera zooms in.
constexpr std::array<steps::Row, 2> BusStop(std::string_view step, std::string_view truck,
                                            std::string_view zoom) {
  return {{
      Scales(step, truck, 1, 1, 0.1f, 0, Ease::linear),
      Custom(step, Own::CameraZoom, zoom),
  }};
}

constexpr auto kRows =
    Joined(FirstLeg("FirstTruckStart", "Truck", kTruckStart, "truck-1", {-0.5288801f, 2.122671f},
                    "First2Truck"),
           Leg("First2Truck", "Truck", "truck-4", 5, {-3.50883f, 0.3347006f}, 4, "First3Truck"),
           Leg("First3Truck", "Truck", "truck-1", 8, {-1.732033f, -0.635908f}, 3, "Bus1Stop"),
           BusStop("Bus1Stop", "Truck", "CameraZoom"),
           std::array{Clear("FirstLavel", &GameManager::Resumes)},
           FirstLeg("SecondTruckStart", "Truck", kTruckStart, "truck-1", {-0.5288801f, 2.122671f},
                    "Second2Truck"),
           Leg("Second2Truck", "Truck", "truck-4", 5, {-3.50883f, 0.3347006f}, 4, "Second3Truck"),
           Leg("Second3Truck", "Truck", "truck-1", 8, {0.8881227f, -2.118303f}, 5, "Bus2Stop"),
           BusStop("Bus2Stop", "Truck", "Camera1Zoom"),
           FirstLeg("ThirdTruckStart", "Truck2", kTruck2Start, "truck-4", {-0.6727522f, 2.105078f},
                    "Third2Truck"),
           Leg("Third2Truck", "Truck2", "truck-1", 5, {0.9510171f, 1.056545f}, 3, "Bus3Stop"),
           BusStop("Bus3Stop", "Truck2", "Camera2Zoom"));

// The third film's fade names no curve: it takes the tween engine's default.
const Ease kDefaultEase = tw::Args{}.ease;

const SelectionS::Zoom kZooms[] = {
    {"CameraZoom", {-0.8f, 0.02f}, 5, "Bus1Stop", Ease::linear, "FirstLavel"},
    {"Camera1Zoom", {1.89f, -1.47f}, 6, "", Ease::linear, "SecondLavel"},
    {"Camera2Zoom", {1.67f, 1.61f}, 6, "", kDefaultEase, "SecondLavel"},
};

constexpr std::string_view kTrucks[] = {"Truck", "Truck2"};

template <class Part>
Part* PartOf(engine::World& world, std::string_view name) {
  GameObject* o = world.Find(name);
  return o ? o->Get<Part>() : nullptr;
}

}  // namespace

std::span<const engine::Step<SelectionS>> SelectionS::Steps() {
  static constexpr engine::Step<SelectionS> steps[] = {
      {"Board1Btn", &SelectionS::Board1Btn},
      {"Board2Btn", &SelectionS::Board2Btn},
      {"Board3Btn", &SelectionS::Board3Btn},
      {"FirstTruckStart", &SelectionS::FirstTruckStart},
      {"First2Truck", &SelectionS::First2Truck},
      {"First3Truck", &SelectionS::First3Truck},
      {"Bus1Stop", &SelectionS::Bus1Stop},
      {"FirstLavel", &SelectionS::FirstLavel},
      {"SecondTruckStart", &SelectionS::SecondTruckStart},
      {"Second2Truck", &SelectionS::Second2Truck},
      {"Second3Truck", &SelectionS::Second3Truck},
      {"Bus2Stop", &SelectionS::Bus2Stop},
      {"SecondLavel", &SelectionS::SecondLavel},
      {"ThirdTruckStart", &SelectionS::ThirdTruckStart},
      {"Third2Truck", &SelectionS::Third2Truck},
      {"Bus3Stop", &SelectionS::Bus3Stop},
      {"BoardsBack", &SelectionS::BoardsBack},
  };
  return steps;
}

void SelectionS::Fields(engine::FieldList<SelectionS>& f) {
  f.Required("WhiteBg", &SelectionS::WhiteBg);
  OverlayFields(f);
}

void SelectionS::CheckNames(engine::SceneChecks& checks) const {
  steps::CheckRows(checks, kRows);
  for (const steps::Row& r : kRows)
    if (r.action == steps::Do::Custom) {
      bool known = false;
      for (const Zoom& z : kZooms) known = known || z.name == r.object;
      if (!known) checks.Fail("rows (\"" + std::string(r.step) + "\")", "no zoom \"" +
                                                                            std::string(r.object) + "\"");
    }
  for (const Zoom& z : kZooms) {
    const std::string zoom = "zooms (\"" + std::string(z.name) + "\")";
    checks.Step(zoom + ".moveDone", z.moveDone);
    checks.Step(zoom + ".finalStep", z.finalStep);
  }
}

bool SelectionS::Unlocked() const {
  return world().store->GetInt(kLockKey) == 1;
}

void SelectionS::Begin() {
  engine::World& w = world();
  StartOverlay(true);
  stopCam = true;
  MobAdsNetwork::Requests().showBanner();

  bool open = Unlocked();
  tweens.Clr("Lock", open ? 0 : 1);
  if (open) w.Find("Shop2Board")->Add<Arrow1Effect>();
  // The loading picture lets presses through: the boards wait until it is gone.
  for (std::string_view board : kBoards)
    if (auto* b = PartOf<TapButton>(w, board)) b->SetEnabled(false);
  tw::FadeTo(*WhiteBg.get(), tw::Args{.alpha = 0, .time = 0.15f, .ease = Ease::linear});

  for (size_t i = 0; i < trucksAtRest_.size(); ++i) {
    GameObject* t = w.Find(kTrucks[i]);
    auto* s = t->Get<engine::SpriteRenderer>();
    trucksAtRest_[i] = {std::string(kTrucks[i]), t->localPosition, s->sprite, s->sortingOrder};
  }
  GameObject* cam = w.Find("PixoCamera");
  cameraAtRest_ = cam->localPosition;
  zoomAtRest_ = cam->Get<engine::Camera>()->zoom;
}

void SelectionS::Tick() {
  world().screen.landscapeLeft = true;
  if (isOk && TickOverlay(world())) EndOverlay();
}

void SelectionS::EndOverlay() {
  MobAdsNetwork::Requests().HideBanner();
  isOk = false;
  Obj->SetActive(false);
  MobAdsNetwork::Requests().HideBanner();
  OpenBoards();
}

void SelectionS::OpenBoards() {
  bool open = Unlocked();
  for (std::string_view board : kBoards) {
    GameObject* o = world().Find(board);
    o->Get<engine::BoxCollider>()->enabled = true;
    if (auto* b = o->Get<TapButton>()) b->SetEnabled(board != "Shop2Board" || open);
  }
}

void SelectionS::Board1Btn() {
  // A new order: without this the delivery scene would resume the order delivered last.
  GameManager::Instance().Resumes = false;
  MobAdsNetwork::Requests().HideBanner();
  world().LoadScene(SceneIndex("delivery"));
}

void SelectionS::Board2Btn() {
  MobAdsNetwork::Requests().HideBanner();
  world().LoadScene(SceneIndex("drinks"));
}

void SelectionS::Board3Btn() {
  for (std::string_view board : kBoards) {
    GameObject* o = world().Find(board);
    if (auto* b = o->Get<TapButton>()) b->SetEnabled(false);
    if (auto* c = o->Get<engine::BoxCollider>()) c->enabled = false;
    o->Remove<Arrow1Effect>();
    tw::Stop(*o);
    o->localScale = {1, 1, 1};
  }
  Call("ThirdTruckStart");
}

void SelectionS::Run(std::string_view step) {
  steps::Run(kRows, step, *this, tweens, [this](const steps::Row& r) {
    for (const Zoom& zoom : kZooms)
      if (zoom.name == r.object) StartRoutine(CameraZoom(zoom));
  });
}

engine::Routine SelectionS::CameraZoom(const Zoom& zoom) {
  co_await engine::Wait(0.005);
  GameObject* cam = world().Find("PixoCamera");
  auto* camera = cam->Get<engine::Camera>();
  if (stopCam) {
    // Equal arguments every time: the first move keeps running, the later ones are dropped.
    tweens.Moves("PixoCamera", zoom.target.x, zoom.target.y, zoom.time, 0, Ease::linear,
                 zoom.moveDone, &gameObject());
    camera->zoom += kZoomStep;
  }
  if (camera->zoom <= kZoomLimit) {
    StartRoutine(CameraZoom(zoom));
    co_return;
  }
  if (!stopCam) co_return;  // another routine of the same film got there first
  tw::Stop(*cam);
  stopCam = false;
  tw::FadeTo(*world().Find("Whitebg"), tw::Args{.alpha = 1,
                                                .time = 0.2f,
                                                .ease = zoom.fadeEase,
                                                .onComplete = std::string(zoom.finalStep),
                                                .onCompleteTarget = &gameObject()});
}

void SelectionS::SecondLavel() {
  StartRoutine(ComingSoon());
}

engine::Routine SelectionS::ComingSoon() {
  // The card shows in the middle of the zoomed view, over the white cover.
  GameObject* card = world().FindAny("ComingSoon");
  engine::Vec3 at = world().Find("PixoCamera")->Position();
  card->SetPosition({at.x, at.y, card->Position().z});
  card->localScale = {0.3f, 0.3f, 1};
  card->SetActive(true);
  tw::ScaleTo(*card,
              tw::Args{.x = kCardScale, .y = kCardScale, .time = 0.4f, .ease = Ease::easeOutBack});
  co_await engine::Wait(kCardSeconds);
  card->SetActive(false);
  ResetFilm();
  tw::FadeTo(*world().Find("Whitebg"), tw::Args{.alpha = 0,
                                                .time = 0.15f,
                                                .ease = Ease::linear,
                                                .onComplete = "BoardsBack",
                                                .onCompleteTarget = &gameObject()});
}

void SelectionS::ResetFilm() {
  GameObject* cam = world().Find("PixoCamera");
  tw::Stop(*cam);
  cam->localPosition = cameraAtRest_;
  cam->Get<engine::Camera>()->zoom = zoomAtRest_;
  for (const Pose& p : trucksAtRest_) {
    GameObject* t = world().Find(p.name);
    tw::Stop(*t);
    t->localPosition = p.position;
    t->localScale = {1, 1, 1};
    auto* s = t->Get<engine::SpriteRenderer>();
    s->sprite = p.sprite;
    s->sortingOrder = p.order;
  }
  stopCam = true;
}

void SelectionS::BoardsBack() {
  if (Unlocked()) world().Find("Shop2Board")->Add<Arrow1Effect>();
  OpenBoards();
}

}  // namespace game
