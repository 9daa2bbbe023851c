/*
 * Carries one tween from its delay to its end. The caller first spends frame time in ConsumeDelay,
 * calls Start once when that returns zero or more, and then calls Advance each frame. Start
 * records the start values and duration; Advance turns elapsed time into a progress, which Apply
 * passes through the ease curve and writes to the object. Objects are held by id and looked up
 * again, so one that disappears leaves no dangling pointer.
 */
#include "platform/tween/running_tween.hpp"

#include <cmath>

#include "platform/render/text_label.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace engine::tween {

namespace {

// Frame times are float sixtieths; a tween of n frames must not need an (n+1)th for rounding.
constexpr double kTimeSlack = 1e-6;

// A fade changes this sprite's or label's material only, as if it had never been shared.
Material& OwnMaterial(std::shared_ptr<Material>& m) {
  // A missing material is created and a shared one copied. Once the copy is held here alone, later
  // frames write straight to it.
  if (!m) m = std::make_shared<Material>();
  if (m.use_count() > 1) m = std::make_shared<Material>(*m);
  return *m;
}

Material* MaterialOf(GameObject& o, bool label) {
  if (label) {
    auto* t = o.Get<TextLabel>();
    return t ? &OwnMaterial(t->material) : nullptr;
  }
  auto* s = o.Get<SpriteRenderer>();
  return s ? &OwnMaterial(s->material) : nullptr;
}

// Parents come before children and a sprite before a label, so the first entry is the object's own
// if it has either. Start relies on this.
void CollectFaded(GameObject& o, std::vector<RunningTween::Faded>& out) {
  for (bool label : {false, true})
    if (Material* m = MaterialOf(o, label)) out.push_back({o.id(), label, m->color.a});
  for (GameObject* c : o.children()) CollectFaded(*c, out);
}

}  // namespace

// A negative delay counts as none.
RunningTween::RunningTween(Kind kind, const Args& args, GameObject& object)
    : kind_(kind), args_(args), object_(object.id()), delayLeft_(std::max(0.0f, args.delay)) {
  if (args.onCompleteTarget) target_ = args.onCompleteTarget->id();
}

// With 0.01 s left and dt = 0.02, returns 0.01 for the tween to use. The clamp to zero matters
// when the slack ends a delay slightly early: a tiny negative rest would read as still waiting.
double RunningTween::ConsumeDelay(double dt) {
  if (delayLeft_ > dt + kTimeSlack) {
    delayLeft_ -= dt;
    return -1;
  }
  double rest = std::max(0.0, dt - delayLeft_);
  delayLeft_ = 0;
  return rest;
}

Vec3 RunningTween::Read(const GameObject& o) const {
  switch (kind_) {
    case Kind::Move:
      return args_.local ? o.localPosition : o.Position();
    case Kind::Scale:
      return o.localScale;
    case Kind::Rotate:
      // Only z has a world-space reading; x and y are local angles either way. Write must mirror
      // this choice.
      return args_.local ? o.localEuler : Vec3{o.localEuler.x, o.localEuler.y, o.AngleZ()};
    case Kind::Fade:
      break;
  }
  return {};
}

void RunningTween::Write(GameObject& o, Vec3 v) const {
  switch (kind_) {
    case Kind::Move:
      if (args_.local)
        o.localPosition = v;
      else
        o.SetPosition(v);
      break;
    case Kind::Scale:
      o.localScale = v;
      break;
    case Kind::Rotate:
      o.localEuler.x = v.x;
      o.localEuler.y = v.y;
      if (args_.local)
        o.localEuler.z = v.z;
      else
        o.SetAngleZ(v.z);
      break;
    case Kind::Fade:
      break;
  }
}

// Runs after the delay, so changes made to the object while it waited count towards the start
// values.
void RunningTween::Start(World&, GameObject& o) {
  started_ = true;
  double distance = 0;
  if (kind_ == Kind::Fade) {
    CollectFaded(o, fadeFrom_);
    alphaTo_ = args_.alpha.value_or(0);
    // With speed set, this one alpha fixes the duration for the whole subtree, whatever the others
    // start from.
    float own = fadeFrom_.empty() ? 1 : fadeFrom_.front().from;
    distance = std::abs(alphaTo_ - own);
  } else {
    from_ = to_ = Read(o);
    if (args_.x) to_.x = *args_.x;
    if (args_.y) to_.y = *args_.y;
    if (args_.z) to_.z = *args_.z;
    distance = Distance(from_, to_);
  }
  // A distance of 3 at speed 1.5 takes 2 s. A speed of zero or less gives duration 0, which
  // Advance finishes at once.
  if (args_.speed)
    duration_ = *args_.speed > 0 ? distance / *args_.speed : 0;
  else
    duration_ = std::max(0.0f, args_.time);
}

void RunningTween::Apply(World& world, GameObject& o, float progress) {
  float c = EaseCurve(args_.ease, progress);
  if (kind_ == Kind::Fade) {
    for (const Faded& f : fadeFrom_)
      if (GameObject* target = world.Get(f.object))
        if (Material* m = MaterialOf(*target, f.label))
          m->color.a = f.from + (alphaTo_ - f.from) * c;
    return;
  }
  // Only the axes the tween was given are written, so that a move in x and y leaves z to
  // whatever else sets it.
  Vec3 v = Read(o);
  // From 2 to 6 with c = 0.25 gives 3; an overshooting c of 1.1 gives 6.4.
  if (args_.x) v.x = from_.x + (to_.x - from_.x) * c;
  if (args_.y) v.y = from_.y + (to_.y - from_.y) * c;
  if (args_.z) v.z = from_.z + (to_.z - from_.z) * c;
  Write(o, v);
}

double RunningTween::Advance(World& world, GameObject& o, double dt) {
  if (duration_ <= 0) {
    // Nothing to animate: the end is reached at once, also for a looping tween.
    Apply(world, o, 1);
    return dt;
  }
  elapsed_ += dt;
  if (args_.loop == LoopType::none) {
    // Ends on progress 1 exactly. A duration of 0.5 reached at 0.51 hands back 0.01 for a
    // follow-up tween.
    if (elapsed_ + kTimeSlack >= duration_) {
      Apply(world, o, 1);
      return std::max(0.0, elapsed_ - duration_);
    }
    Apply(world, o, static_cast<float>(elapsed_ / duration_));
    return -1;
  }
  if (elapsed_ + kTimeSlack >= duration_) {
    // A long frame may finish several legs: 1.2 s at duration 0.5 is two legs with 0.2 left and
    // the same direction, while 0.7 s is one leg and turns a ping-pong round.
    double legs = std::floor((elapsed_ + kTimeSlack) / duration_);
    elapsed_ = std::max(0.0, elapsed_ - legs * duration_);
    if (args_.loop == LoopType::pingPong && std::fmod(legs, 2.0) != 0) forward_ = !forward_;
  }
  float p = static_cast<float>(elapsed_ / duration_);
  // The return leg retraces the same curve backwards instead of easing afresh.
  Apply(world, o, forward_ ? p : 1 - p);
  return -1;
}

}  // namespace engine::tween
