/*
 * Steps tweens once per frame and hands their values to setters. The functions of Tweens build a
 * Tweener of the right kind and give it to the Scheduler, a phase of the running engine, whose Run
 * advances the listed tweens. A step either applies an eased value or ends the tween. Ending only
 * clears active_: the entry leaves the list, and its callbacks are dropped, after a later part of
 * the pass where no tween is being stepped. User callbacks run inside Guard, so one that throws
 * stops its own tween and leaves the rest running.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/script/Runtime.h"

namespace tween {

using engine::Color;
using engine::Vector3;

namespace {
// Each curve maps 0 to 0 and 1 to 1, which lets Finish apply an end value without easing. At 0.5,
// InQuad gives 0.25 and OutQuad 0.75. InOutQuad joins two halves that meet at 0.5: 0.25 gives
// 0.125 and 0.75 gives 0.875.
inline float Eased(Ease ease, float f) {
  switch (ease) {
    case Ease::Linear: return f;
    case Ease::InQuad: return f * f;
    case Ease::OutQuad: return f * (2 - f);
    case Ease::InOutQuad: return f < 0.5f ? 2 * f * f : 1 - 2 * (1 - f) * (1 - f);
  }
  return f;
}
}  // namespace

// The engine's tween phase: every tween of the running engine, stepped in the order they were made.
class Scheduler final : public engine::FramePhase {
 public:
  // Of the running engine, made on first use; throws std::logic_error without one.
  static Scheduler& Current() {
    engine::Engine* e = engine::Engine::Current();
    if (!e || !e->isRunning()) throw std::logic_error("tweens need a running engine");
    if (auto* s = e->FindPhase<Scheduler>()) return *s;
    return static_cast<Scheduler&>(e->AddPhase(std::make_unique<Scheduler>(), kTweens));
  }
  // Unlike Current, this neither creates the phase nor throws, so queries and kills without an
  // engine simply find no tweens.
  static Scheduler* Find() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->FindPhase<Scheduler>() : nullptr;
  }

  ~Scheduler() override {
    // The hooks capture `this`, so they must be gone before the scheduler is.
    for (auto& [rt, id] : hooks_) rt->RemoveDisposeHook(id);
    // Callers may hold a TweenerPtr beyond this point, so the tweens are stopped and emptied, not
    // just dropped. Moving the list out first leaves tweens_ empty while the callbacks are
    // destroyed.
    std::vector<TweenerPtr> all = std::move(tweens_);
    for (auto& t : all) {
      t->Stop();
      t->ReleaseAll();
    }
  }

  void Run() override {
    double dt = engine::Time::deltaTime(), udt = engine::Time::unscaledDeltaTime();
    int64_t frame = engine::Time::frameCount();
    bool ended = false;
    in_pass_ = true;
    // Tweens made during the pass are appended and wait for their first frame.
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
      Tweener* t = tweens_[i].get();
      // A tween made in frame 10 stays fresh through that frame's pass, even if it was made before
      // the pass began. In frame 11 the flag clears and the tween takes its first step at once.
      if (t->active_ && t->fresh_) t->fresh_ = t->created_frame_ == frame;
      if (t->active_ && !t->fresh_) t->Step(t->unscaled_ ? udt : dt);
      // This also notices tweens killed between passes, which are still listed.
      ended |= !t->active_;
    }
    in_pass_ = false;
    if (!ended) return;
    // Ended tweens let their callbacks go here, where none of them runs: a script may still hold the
    // tween, and a callback that refers back to it would otherwise keep both alive. (Out of the list
    // first: what a callback held may make tweens as it goes.)
    auto gone = std::stable_partition(tweens_.begin(), tweens_.end(), [](const TweenerPtr& t) { return t->active_; });
    std::vector<TweenerPtr> ended_tweens(std::make_move_iterator(gone), std::make_move_iterator(tweens_.end()));
    tweens_.erase(gone, tweens_.end());
    for (auto& t : ended_tweens) t->ReleaseAll();
  }

  TweenerPtr Add(TweenerPtr t, double duration) {
    // Zero, negative and NaN durations all become 0. Such a tween ends on the first step that
    // reaches position 0.
    t->duration_ = duration > 0 ? duration : 0;
    t->Timing();
    t->created_frame_ = engine::Time::frameCount();
    Adopt(*t);
    tweens_.push_back(t);
    return t;
  }

  // Ties the tween to the script state calling into the host, if any.
  void Adopt(Tweener& t) {
    script::Runtime* rt = script::CallingRuntime();
    // A tween follows the latest script state that touches it: one made by the host is adopted
    // when a script sets its OnComplete, and a different script state takes it over in the same
    // way.
    if (!rt || t.owner_ == rt) return;
    t.owner_ = rt;
    // One hook per script state is enough, as Disposed goes through the whole list.
    if (!hooks_.contains(rt)) hooks_.emplace(rt, rt->AddDisposeHook([this, rt] { Disposed(rt); }));
  }

  // Calls f on each tween alive when the walk began (f may make or kill tweens).
  template <class F>
  void ForEachActive(F&& f) {
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
      // The copied pointer keeps the tween alive while f runs, whatever f does to the list.
      TweenerPtr t = tweens_[i];
      if (t->active_) f(*t);
    }
  }

 private:
  void Disposed(script::Runtime* rt) {
    // The state is going away, so its entry is forgotten first; otherwise the destructor would
    // later call RemoveDisposeHook on a dead pointer.
    hooks_.erase(rt);
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
      TweenerPtr t = tweens_[i];
      if (t->owner_ != rt) continue;
      t->owner_ = nullptr;
      t->Stop();
      // During a pass the disposal may come from inside a tween's own callback, and releasing
      // would destroy the function that is still running.
      if (!in_pass_) t->ReleaseAll();  // else at the pass's end
    }
  }

  std::vector<TweenerPtr> tweens_;
  bool in_pass_ = false;
  std::unordered_map<script::Runtime*, int> hooks_;  // dispose hook of each state owning tweens
};

// ---- Tweener

Tweener::Tweener() = default;
Tweener::~Tweener() = default;

Tweener& Tweener::SetDelay(double seconds) {
  seconds = seconds > 0 ? seconds : 0;
  // position_ counts from the end of the delay and is negative while waiting, so a new delay
  // shifts it and keeps the time already elapsed. One second into a delay of 2 it is -1;
  // SetDelay(3) makes it -1 + 2 - 3 = -2, two seconds still to go.
  position_ += delay_ - seconds;
  delay_ = seconds;
  return *this;
}

Tweener& Tweener::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tweener& Tweener::SetLoops(int loops, LoopType type) {
  // Counts below 1 are taken as 1, so there is no value that means endless looping.
  loops_ = loops > 1 ? loops : 1;
  loop_type_ = type;
  Timing();
  return *this;
}

// Caches what the step needs, and so must run again whenever duration_ or loops_ changes. A
// duration of 0.5 with 3 loops gives an end of 1.5 and 2 cycles per second; a duration of 0 gives
// a rate of 0 instead of a division by zero.
void Tweener::Timing() {
  end_ = duration_ * loops_;
  per_second_ = duration_ > 0 ? 1 / duration_ : 0;
  single_ = loops_ == 1;
}

// The id, target and completion callback live in a block made on first need, so plain tweens do
// without the allocation. The setters below avoid creating it just to store an empty value.
Tweener::Extra& Tweener::extra() {
  if (!extra_) extra_ = std::make_unique<Extra>();
  return *extra_;
}

const std::string& Tweener::id() const {
  static const std::string none;
  return extra_ ? extra_->id : none;
}

Tweener& Tweener::SetId(std::string id) {
  if (extra_ || !id.empty()) extra().id = std::move(id);
  return *this;
}

Tweener& Tweener::SetTarget(engine::Object* target) {
  if (extra_ || target) {
    extra().target = target;
    // Extra holds on to the life token, so its `alive` flag can still be read after the target is
    // destroyed. target_life_ is a plain pointer to the same token for the quick check in each
    // step, and must be renewed together with it.
    extra_->target_life = target ? target->LifeToken() : nullptr;
  }
  target_life_ = target ? extra_->target_life.get() : nullptr;
  return *this;
}

Tweener& Tweener::SetUnscaled(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}

Tweener& Tweener::OnComplete(std::function<void()> fn) {
  // An ended tween will not run its completion again, so storing a callback would only keep its
  // captures alive.
  if (!active_) return *this;
  if (extra_ || fn) extra().on_complete = std::move(fn);
  if (Scheduler* s = Scheduler::Find()) s->Adopt(*this);
  return *this;
}

engine::Object* Tweener::target() const { return target_life_ && target_life_->alive ? extra_->target : nullptr; }

void Tweener::Kill(bool complete) {
  if (!active_) return;
  if (complete)
    Finish();
  else
    Stop();
}

void Tweener::Complete() {
  if (active_) Finish();
}

// Runs f and tells whether the tween may go on: the result is false when f threw and also when f
// itself killed the tween. Callers must return on false before touching the value again.
template <class F>
inline bool Tweener::Guard(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Fail(*e.what() ? e.what() : "exception");
    return false;
  } catch (...) {
    Fail("unknown exception");
    return false;
  }
  return active_;
}

// Stops without completing, so OnComplete does not run after a failed callback.
void Tweener::Fail(const char* message) {
  engine::Log::Exception(std::string("tween callback failed: ") + message);
  Stop();
}

// The common step (running, one cycle, target alive) stays small enough to inline into the pass.
inline void Tweener::Step(double dt) {
  double p = position_ += dt;
  // Tweens not yet begun, at their end, looping or with a dead target take the slower path in
  // StepAt.
  if (begun_ && p < end_ && single_ && (!target_life_ || target_life_->alive)) [[likely]] {
    float e = Eased(ease_, static_cast<float>(p * per_second_));
    // Only float tweens fill float_set_; the other kinds go through the virtual Apply.
    if (float_set_)
      Guard([this, e] { float_set_(float_from_ * (1 - e) + float_to_ * e); });
    else
      Guard([this, e] { Apply(e); });
    return;
  }
  StepAt(p);
}

void Tweener::StepAt(double p) {
  if (target_life_ && !target_life_->alive) {
    Stop();
    return;
  }
  if (p < 0) return;
  // The start value is read here, after the delay, so the tween sets off from where the property
  // is at that moment. The flag is set before the call, so Begin runs once even if it ends the
  // tween.
  if (!begun_) {
    begun_ = true;
    if (!Guard([this] { Begin(); })) return;
  }
  if (p >= end_) {
    Finish();
    return;
  }
  double cycles = p * per_second_;
  // Splits the position into a whole cycle and a fraction. With a duration of 0.5 and 3 loops,
  // position 0.7 is 1.4 cycles: cycle 1, fraction 0.4, which Yoyo turns into 0.6. The cap matters
  // when rounding lifts a position just short of the end to 3.0 cycles: it stays in cycle 2 with
  // fraction 1 and does not start a fourth.
  double k = std::min(std::floor(cycles), static_cast<double>(loops_ - 1));
  float f = static_cast<float>(cycles - k);
  if (loop_type_ == LoopType::Yoyo && static_cast<int64_t>(k) % 2 == 1) f = 1 - f;
  float e = Eased(ease_, f);
  Guard([this, e] { Apply(e); });
}

void Tweener::Finish() {
  if (target_life_ && !target_life_->alive) {
    Stop();
    return;
  }
  // A tween completed while still in its delay has not read its start value, which an even Yoyo
  // needs in order to land there.
  if (!begun_) {
    begun_ = true;
    if (!Guard([this] { Begin(); })) return;
  }
  // An even number of Yoyo cycles finishes back at the start: 2 loops apply 0, 3 loops apply 1.
  float end = loop_type_ == LoopType::Yoyo && loops_ % 2 == 0 ? 0.0f : 1.0f;
  if (!Guard([this, end] { Apply(end); })) return;
  // Cleared before the callback, so that a Kill or Complete made from inside it does nothing.
  active_ = false;
  std::function<void()> done;
  // The callback is moved into a local so that it runs at most once, and so that a ReleaseAll
  // during the call cannot destroy it while it runs.
  if (extra_) done = std::exchange(extra_->on_complete, nullptr);
  if (done) Guard(done);
}

// Only marks the tween; Run takes it off the list and releases its callbacks, which makes this
// usable from within a callback.
void Tweener::Stop() { active_ = false; }

void Tweener::ReleaseAll() {
  if (extra_) extra_->on_complete = nullptr;
  Release();
}

// ---- kinds

namespace {

// The engine's interpolations, exact at both ends (the eased fraction stays within [0, 1]).
float Lerp(float a, float b, float e) { return engine::Mathf::Lerp(a, b, e); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float e) { return Vector3::Lerp(a, b, e); }
Color Lerp(const Color& a, const Color& b, float e) { return Color::Lerp(a, b, e); }

// A value from a start (read by the getter when there is one) to an end.
template <class T>
class ValueTween final : public Tweener {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, T from, T to)
      : get_(std::move(get)), set_(std::move(set)), from_(from), to_(to) {}

 private:
  void Begin() override {
    // With a getter, the start passed to the constructor is only a placeholder and is replaced
    // here.
    if (get_) from_ = get_();
  }
  void Apply(float e) override {
    if (set_) set_(Lerp(from_, to_, e));
  }
  void Release() override {
    get_ = nullptr;
    set_ = nullptr;
  }

  std::function<T()> get_;
  std::function<void(T)> set_;
  T from_, to_;
};

// Floats, the common kind, keep their setter and ends in the base: the common step writes them there
// without a virtual call.
template <>
class ValueTween<float> final : public Tweener {
 public:
  ValueTween(std::function<float()> get, std::function<void(float)> set, float from, float to) : get_(std::move(get)) {
    float_set_ = std::move(set);
    float_from_ = from;
    float_to_ = to;
  }

 private:
  void Begin() override {
    if (get_) float_from_ = get_();
  }
  void Apply(float e) override {
    if (float_set_) float_set_(Lerp(float_from_, float_to_, e));
  }
  void Release() override {
    get_ = nullptr;
    float_set_ = nullptr;
  }

  std::function<float()> get_;
};

class PathTween final : public Tweener {
 public:
  // Records the running length of the straight lines between points: points at 0, 3 and 7 on one
  // axis give 0, 3, 7. At least two points are required, which Tweens::Path checks.
  PathTween(std::function<void(Vector3)> set, std::vector<Vector3> points)
      : set_(std::move(set)), points_(std::move(points)) {
    at_.push_back(0);
    for (size_t i = 1; i < points_.size(); ++i)
      at_.push_back(at_.back() + static_cast<double>(Vector3::Distance(points_[i - 1], points_[i])));
  }

 private:
  void Apply(float e) override {
    if (set_) set_(PointAt(e));
  }
  void Release() override { set_ = nullptr; }

  Vector3 PointAt(float e) const {
    const Vector3* p = points_.data();
    size_t n = points_.size();
    double total = at_.back();
    // When all points coincide the total is 0, and there is no length to divide by.
    if (e <= 0 || total <= 0) return e >= 1 ? p[n - 1] : p[0];
    if (e >= 1) return p[n - 1];
    double d = e * total;
    // Finds the last point at or before distance d. With lengths 0, 3, 7 and e = 0.5, d is 3.5, so
    // i is 1 and s is 0.5 / 4 = 0.125. The cap below keeps i + 1 a valid index if d rounds up to
    // the total.
    size_t i = static_cast<size_t>(std::upper_bound(at_.begin(), at_.end(), d) - at_.begin()) - 1;
    i = std::min(i, n - 2);
    double len = at_[i + 1] - at_[i];
    float s = len > 0 ? static_cast<float>((d - at_[i]) / len) : 0.0f;
    // The curve needs a neighbour on each side of the segment, so the first and last points stand
    // in for the ones missing at the ends.
    return Vector3::CatmullRom(p[i == 0 ? 0 : i - 1], p[i], p[i + 1], p[std::min(i + 2, n - 1)], s);
  }

  std::function<void(Vector3)> set_;
  std::vector<Vector3> points_;
  std::vector<double> at_;  // path length up to each point
};

}  // namespace

// ---- Tweens

template <class T>
TweenerPtr Tweens::To(std::type_identity_t<std::function<T()>> getter,
                      std::type_identity_t<std::function<void(T)>> setter, T end, double duration) {
  if (!getter || !setter) throw std::invalid_argument("a property tween needs a getter and a setter");
  Scheduler& s = Scheduler::Current();
  return s.Add(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), T{}, end), duration);
}

// The template's body is in this file alone, so a further value type needs its own line here to
// link.
template TweenerPtr Tweens::To<float>(std::function<float()>, std::function<void(float)>, float, double);
template TweenerPtr Tweens::To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, double);
template TweenerPtr Tweens::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, double);

TweenerPtr Tweens::To(float from, float to, double duration, std::function<void(float)> onStep) {
  Scheduler& s = Scheduler::Current();
  return s.Add(std::make_shared<ValueTween<float>>(nullptr, std::move(onStep), from, to), duration);
}

TweenerPtr Tweens::LocalMove(engine::Transform* transform, Vector3 end, double duration) {
  if (!transform || !transform->IsAlive()) throw std::invalid_argument("a local move needs a transform");
  Scheduler& s = Scheduler::Current();
  // The callbacks hold a handle in place of the raw pointer, so they can check that the transform
  // still exists when called.
  engine::Ref<engine::Transform> ref(transform);
  auto t = std::make_shared<ValueTween<Vector3>>(
      [ref] { return ref ? ref->localPosition() : Vector3{}; },
      [ref](Vector3 v) {
        if (engine::Transform* tr = ref.Get()) tr->SetLocalPosition(v);
      },
      Vector3{}, end);
  t->SetTarget(transform);
  return s.Add(std::move(t), duration);
}

TweenerPtr Tweens::Path(std::function<void(Vector3)> setter, std::vector<Vector3> points, double duration) {
  if (!setter) throw std::invalid_argument("a path tween needs a setter");
  if (points.size() < 2) throw std::invalid_argument("a path needs at least two points");
  Scheduler& s = Scheduler::Current();
  return s.Add(std::make_shared<PathTween>(std::move(setter), std::move(points)), duration);
}

namespace {
engine::Material& TweenedMaterial(engine::Material* material) {
  if (!material || !material->IsAlive()) throw std::invalid_argument("a material tween needs a material");
  return *material;
}
}  // namespace

TweenerPtr Tweens::MaterialFloat(engine::Material* material, std::string_view property, float end, double duration) {
  engine::Ref<engine::Material> m(&TweenedMaterial(material));
  int id = engine::Shader::PropertyToID(property);
  auto t = To<float>([m, id] { return m ? m->GetFloat(id) : 0.0f; }, [m, id](float v) { if (m) m->SetFloat(id, v); },
                     end, duration);
  // Ties the tween's life to the material and lets Kill and IsTweening find it by object. Setting
  // it after To is early enough, as a new tween is not stepped in the frame that made it.
  t->SetTarget(material);
  return t;
}

TweenerPtr Tweens::MaterialColor(engine::Material* material, std::string_view property, Color end, double duration) {
  engine::Ref<engine::Material> m(&TweenedMaterial(material));
  int id = engine::Shader::PropertyToID(property);
  auto t = To<Color>([m, id] { return m ? m->GetColor(id) : Color{}; }, [m, id](Color v) { if (m) m->SetColor(id, v); },
                     end, duration);
  t->SetTarget(material);
  return t;
}

int Tweens::Kill(const std::string& id, bool complete) {
  Scheduler* s = Scheduler::Find();
  int n = 0;
  // Tweens without an id report an empty one, so an empty argument is refused here; it would
  // otherwise match all of them. Tweens made by completion callbacks during the walk are not
  // visited.
  if (s && !id.empty()) s->ForEachActive([&](Tweener& t) {
      if (t.id() != id) return;
      ++n;
      t.Kill(complete);
    });
  return n;
}

int Tweens::Kill(const engine::Object* target, bool complete) {
  Scheduler* s = Scheduler::Find();
  int n = 0;
  if (s && target) s->ForEachActive([&](Tweener& t) {
      if (t.target() != target) return;
      ++n;
      t.Kill(complete);
    });
  return n;
}

bool Tweens::IsTweening(const std::string& id) {
  Scheduler* s = Scheduler::Find();
  bool found = false;
  if (s && !id.empty()) s->ForEachActive([&](Tweener& t) { found |= t.id() == id; });
  return found;
}

bool Tweens::IsTweening(const engine::Object* target) {
  Scheduler* s = Scheduler::Find();
  bool found = false;
  if (s && target) s->ForEachActive([&](Tweener& t) { found |= t.target() == target; });
  return found;
}

int Tweens::ActiveCount() {
  Scheduler* s = Scheduler::Find();
  int n = 0;
  // Tweens still waiting in their delay count as well.
  if (s) s->ForEachActive([&](Tweener&) { ++n; });
  return n;
}

}  // namespace tween
