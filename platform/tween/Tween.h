// The tween layer: values animated over time by the running engine's tween phase (after Update, see
// engine::FramePhase). Main thread only.
//
//   Tweens::To(getter, setter, end, duration)     a float, Vector3 or Color property, from its value to end
//   Tweens::To(from, to, duration, onStep)        a float from -> to, each value handed to onStep
//   Tweens::LocalMove(transform, end, duration)   the transform's local position (the transform is the target)
//   Tweens::Path(setter, points, duration)        a point through Catmull-Rom points
//   Tweens::MaterialFloat(material, "_Cutoff", end, duration)   a material's float or colour property,
//   Tweens::MaterialColor(material, "_Color", end, duration)    from its value (the material is the target)
// each returns its Tweener, set up by chaining before the next frame:
//   Tweens::To(get, set, 1.0f, 0.5)->SetDelay(0.2).SetLoops(2, LoopType::Yoyo).SetId("fade").OnComplete(fn);
//
// Timing. A tween takes its first step in the frame after the one it was made in, and each step adds the
// frame time (scaled, or unscaled after SetUnscaled(true)) to its clock. The first `delay` seconds do
// nothing; a getter tween reads its start value at its first step past the delay. Past the delay, at
// position p in [0, duration * loops): cycle k = floor(p / duration), f = the fraction of the cycle (1 - f
// on the odd cycles of a yoyo), value = start * (1 - ease(f)) + end * ease(f), exact at both ends. At the
// end (duration 0 included) it writes the end value exactly (that of the last cycle: the start value after
// an even yoyo count), then calls OnComplete, and is no longer active.
//
// Stopping. Complete() writes the end value and calls OnComplete; Kill() leaves the value where it is and
// calls nothing; Kill(true) completes. Both make the tween inactive: it does nothing more, and it drops
// its callbacks at the end of the next tween pass. A tween whose target (an engine object) was destroyed is dropped at its
// next step without a call. A callback that raises (a C++ exception or a script error) is logged as
// "tween callback failed: <message>" and its tween killed. A tween made, or given OnComplete, while a
// script calls into the host belongs to that script state: the state's disposal kills it first, so no
// tween calls into a closed state. When the engine quits, every tween is killed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Material;
class Transform;
}
namespace script {
class Runtime;
}

namespace tween {

enum class Ease : uint8_t { Linear, InQuad, OutQuad, InOutQuad };
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Restart runs every cycle from the start to the end; Yoyo runs the odd cycles back.
enum class LoopType : uint8_t { Restart, Yoyo };

class Scheduler;

// One tween; scripts hold it as the `Tweener` object. Setters return the tween for chaining.
class Tweener : public std::enable_shared_from_this<Tweener> {
 public:
  virtual ~Tweener();
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  // Negative values count as 0.
  Tweener& SetDelay(double seconds);
  Tweener& SetEase(Ease ease);
  // Cycles in all; values below 1 count as 1.
  Tweener& SetLoops(int loops, LoopType type = LoopType::Restart);
  // An empty id is none.
  Tweener& SetId(std::string id);
  // Null clears it.
  Tweener& SetTarget(engine::Object* target);
  Tweener& SetUnscaled(bool unscaled);
  // Replaces the previous one; ignored on an inactive tween.
  Tweener& OnComplete(std::function<void()> fn);

  void Kill(bool complete = false);
  void Complete();
  bool IsActive() const { return active_; }

  const std::string& id() const;
  // The target while it lives, else null.
  engine::Object* target() const;

 protected:
  Tweener();
  // Reads the start value (getter tweens), at the first step past the delay.
  virtual void Begin() {}
  // Writes the value at the eased fraction e.
  virtual void Apply(float e) = 0;
  // Drops the value callbacks.
  virtual void Release() {}

  // Float tweens, the common kind, keep their setter and ends here: the step writes them directly.
  std::function<void(float)> float_set_;
  float float_from_ = 0, float_to_ = 0;

 private:
  friend class Scheduler;

  void Step(double dt);
  void StepAt(double position);
  void Finish();
  void Timing();
  // Runs a callback of this tween; false when it raised (then the tween is killed) or killed the tween.
  template <class F>
  bool Guard(F&& f);
  void Fail(const char* message);
  void Stop();
  // Drops the callbacks; only where none of them runs.
  void ReleaseAll();

  // What every step reads comes first (after the float setter above).
  double position_ = 0;    // seconds past the delay (negative during it)
  double end_ = 0;         // duration * loops
  double per_second_ = 0;  // 1 / duration
  const engine::Life* target_life_ = nullptr;  // kept by extra_
  Ease ease_ = kDefaultEase;
  bool active_ = true;
  bool begun_ = false;
  bool fresh_ = true;      // not stepped yet: made in frame created_frame_
  bool single_ = true;     // one cycle
  bool unscaled_ = false;

  int64_t created_frame_ = 0;
  double delay_ = 0;
  double duration_ = 0;
  int loops_ = 1;
  LoopType loop_type_ = LoopType::Restart;
  script::Runtime* owner_ = nullptr;  // the script state it belongs to, if any

  // What only some tweens have, apart so that the part every step reads stays small.
  struct Extra {
    std::string id;
    engine::Object* target = nullptr;
    std::shared_ptr<engine::Life> target_life;
    std::function<void()> on_complete;
  };
  Extra& extra();
  std::unique_ptr<Extra> extra_;  // made on first use
};

using TweenerPtr = std::shared_ptr<Tweener>;

// The scheduler's operations. Making a tween without a running engine throws std::logic_error.
class Tweens {
 public:
  // T is float, engine::Vector3 or engine::Color, taken from `end`.
  template <class T>
  static TweenerPtr To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T end, double duration);
  static TweenerPtr To(float from, float to, double duration, std::function<void(float)> onStep);
  static TweenerPtr LocalMove(engine::Transform* transform, engine::Vector3 end, double duration);
  // The point reaches points[i] at the share of the path's length (summed chords) up to it, following the
  // Catmull-Rom curve through the neighbouring points (an end point is its own outer neighbour). Fewer
  // than two points throw std::invalid_argument.
  static TweenerPtr Path(std::function<void(engine::Vector3)> setter, std::vector<engine::Vector3> points,
                         double duration);
  // The material's property of that name, read at the first step; the material is the target. A null or
  // destroyed material throws std::invalid_argument.
  static TweenerPtr MaterialFloat(engine::Material* material, std::string_view property, float end, double duration);
  static TweenerPtr MaterialColor(engine::Material* material, std::string_view property, engine::Color end,
                                  double duration);

  // Kill(complete) on every active tween of that id or target; returns how many. None matches an empty
  // id or a null target.
  static int Kill(const std::string& id, bool complete = false);
  static int Kill(const engine::Object* target, bool complete = false);
  static bool IsTweening(const std::string& id);
  static bool IsTweening(const engine::Object* target);
  // Active tweens of the running engine.
  static int ActiveCount();
};

extern template TweenerPtr Tweens::To<float>(std::function<float()>, std::function<void(float)>, float, double);
extern template TweenerPtr Tweens::To<engine::Vector3>(std::function<engine::Vector3()>,
                                                       std::function<void(engine::Vector3)>, engine::Vector3, double);
extern template TweenerPtr Tweens::To<engine::Color>(std::function<engine::Color()>, std::function<void(engine::Color)>,
                                                     engine::Color, double);

}  // namespace tween
