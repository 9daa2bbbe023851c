/*
 * Offers the public calls that start and stop tweens. The table overloads convert to Args first
 * and then join the typed ones, so both kinds of call reach the world's TweenSystem through Begin.
 */
#include "platform/tween/tween.hpp"

#include <string>
#include <vector>

#include "platform/log.hpp"
#include "platform/tween/tween_system.hpp"

namespace engine::tween {

namespace {

void Begin(Kind kind, GameObject& object, const Args& args) {
  TweenSystem::Of(object.world()).Start(kind, object, args);
}

// Problems are only logged and the tween still starts: a misspelt "time" key leaves the duration
// at its default of 1 s.
Args Read(GameObject& object, const Table& table) {
  std::vector<std::string> problems;
  Args args = ReadTable(table, &problems);
  for (auto& p : problems) Warn("tween on \"" + object.name() + "\": " + p);
  return args;
}

}  // namespace

void MoveTo(GameObject& object, const Args& args) {
  Begin(Kind::Move, object, args);
}
void ScaleTo(GameObject& object, const Args& args) {
  Begin(Kind::Scale, object, args);
}
void RotateTo(GameObject& object, const Args& args) {
  Begin(Kind::Rotate, object, args);
}
void FadeTo(GameObject& object, const Args& args) {
  Begin(Kind::Fade, object, args);
}

void MoveTo(GameObject& object, const Table& table) {
  MoveTo(object, Read(object, table));
}
void ScaleTo(GameObject& object, const Table& table) {
  ScaleTo(object, Read(object, table));
}
void RotateTo(GameObject& object, const Table& table) {
  RotateTo(object, Read(object, table));
}
void FadeTo(GameObject& object, const Table& table) {
  FadeTo(object, Read(object, table));
}

// Reaches tweens of every kind on this object, but not those of its children.
void Stop(GameObject& object) {
  TweenSystem::Of(object.world()).Stop(object);
}

}  // namespace engine::tween
