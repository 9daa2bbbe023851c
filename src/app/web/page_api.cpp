/*
 * Answers calls from the page's script about one attached world, by name or by point. Until
 * AttachPageApi has run, g_world is null and the functions that need it answer null, 0 or -1.
 * Points go back through one shared pair of doubles and state values through one static string, so
 * an answer must be copied before the next call of its kind.
 */
#include "app/page_api.hpp"

#include <emscripten.h>

#include <optional>
#include <string>

#include "core/game_manager.hpp"

#include "platform/behaviour.hpp"
#include "platform/collider.hpp"
#include "platform/object.hpp"
#include "platform/sound/audio_system.hpp"
#include "platform/store.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/world.hpp"

namespace game {

namespace {

// Not owned: the attached world must outlive the page's calls.
engine::World* g_world = nullptr;
double g_point[2];  // the last answer in canvas pixels, read by api.js

const double* Answer(engine::Vec2 screen) {
  g_point[0] = screen.x;
  g_point[1] = screen.y;
  return g_point;
}

// As the input scripts find it: the centre of the collider of the active object NAME (its position
// without one), or of the menu button NAME.
std::optional<engine::Vec2> CentreOf(const char* name) {
  if (!g_world) return std::nullopt;
  if (engine::GameObject* o = g_world->Find(name)) {
    if (auto* col = o->Get<engine::BoxCollider>())
      return g_world->WorldToScreen(o->WorldMatrix().Apply(col->offset));
    // An object without a collider may still be a UI button. Its position serves only if there is
    // no UI system or it knows no button of that name; otherwise the lookup goes on to the
    // button's centre below.
    if (!g_world->System<engine::UiSystem>() ||
        !g_world->System<engine::UiSystem>()->ButtonCentre(*g_world, name))
      return g_world->WorldToScreen(o->Position().xy());
  }
  if (auto* ui = g_world->System<engine::UiSystem>()) return ui->ButtonCentre(*g_world, name);
  return std::nullopt;
}

}  // namespace

void AttachPageApi(engine::World& world) {
  g_world = &world;
}

}  // namespace game

using game::g_world;

extern "C" {

EMSCRIPTEN_KEEPALIVE const double* foodtruck_world_to_canvas(double x, double y) {
  if (!g_world) return nullptr;
  return game::Answer(g_world->WorldToScreen({static_cast<float>(x), static_cast<float>(y)}));
}

// The pair is in world units here, and so is the one from foodtruck_position.
EMSCRIPTEN_KEEPALIVE const double* foodtruck_canvas_to_world(double x, double y) {
  if (!g_world) return nullptr;
  return game::Answer(g_world->ScreenToWorld({static_cast<float>(x), static_cast<float>(y)}));
}

EMSCRIPTEN_KEEPALIVE const double* foodtruck_position(const char* name) {
  engine::GameObject* o = g_world ? g_world->Find(name) : nullptr;
  return o ? game::Answer(o->Position().xy()) : nullptr;
}

EMSCRIPTEN_KEEPALIVE double foodtruck_time() { return g_world ? g_world->time() : 0; }

EMSCRIPTEN_KEEPALIVE int foodtruck_clips_to_make() {
  auto* sound = g_world ? g_world->System<engine::AudioSystem>() : nullptr;
  return sound ? sound->clips().ToMake() : 0;
}

EMSCRIPTEN_KEEPALIVE const char* foodtruck_state(const char* field) {
  static std::string value;  // read by api.js before the next call
  // The value comes from the game manager, not the world, so g_world is not tested. Null means
  // that GetField had no value, which differs from an empty string.
  auto v = game::GameManager::Instance().GetField(field);
  if (!v) return nullptr;
  value = *v;
  return value.c_str();
}

EMSCRIPTEN_KEEPALIVE const double* foodtruck_object_canvas(const char* name) {
  auto c = game::CentreOf(name);
  return c ? game::Answer(*c) : nullptr;
}

EMSCRIPTEN_KEEPALIVE int foodtruck_is_enabled(const char* name) {
  if (!g_world) return 0;
  // No match among the object's behaviours is not yet a no: the name may belong to a UI button,
  // tested below.
  if (engine::GameObject* o = g_world->Find(name))
    for (engine::Behaviour* b : o->Behaviours())
      if (b->Tappable() && b->IsActive()) return 1;
  auto* ui = g_world->System<engine::UiSystem>();
  return ui && ui->ButtonCentre(*g_world, name) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int foodtruck_is_draggable(const char* name) {
  if (!g_world) return 0;
  if (engine::GameObject* o = g_world->Find(name))
    for (engine::Behaviour* b : o->Behaviours())
      if (b->Draggable() && b->IsActive()) return 1;
  return 0;
}

EMSCRIPTEN_KEEPALIVE int foodtruck_scene() {
  // -1 cannot be mistaken for scene 0.
  return g_world ? g_world->sceneIndex() : -1;
}

EMSCRIPTEN_KEEPALIVE int foodtruck_has_pref(const char* key) {
  return g_world && g_world->store && g_world->store->HasKey(key) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int foodtruck_pref(const char* key) {
  // Without a world or a store this gives 0, the same as a saved 0; foodtruck_has_pref tells the
  // two apart.
  return g_world && g_world->store ? g_world->store->GetInt(key) : 0;
}

}  // extern "C"
