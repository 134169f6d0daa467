/*
 * Drags and glides share one path, MoveDelta, which clamps the local position to the outer
 * rectangle. SetDampMove only records a speed and a direction; Update slows the glide, moves by it
 * and, once it ends or touches an outer edge, checks the inner rectangle and starts the
 * spring-back tween. boundfin marks how long that tween counts as running, so that a new drag or
 * glide can cancel it first. A drag by itself does not start a spring-back.
 */
#include "scene/ZVCameraMove.h"

#include <algorithm>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {

const engine::DeclareKind<ZVCameraMove> kKind("ZVCameraMove", engine::Fields<ZVCameraMove>()
                                                                   .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                                   .Add<&ZVCameraMove::left>("left")
                                                                   .Add<&ZVCameraMove::right>("right")
                                                                   .Add<&ZVCameraMove::top>("top")
                                                                   .Add<&ZVCameraMove::down>("down")
                                                                   .Add<&ZVCameraMove::scalex>("scalex")
                                                                   .Add<&ZVCameraMove::scaley>("scaley")
                                                                   .Add<&ZVCameraMove::damp>("damp")
                                                                   .Add<&ZVCameraMove::boundrect>("boundrect")
                                                                   .Add<&ZVCameraMove::boundtime>("boundtime")
                                                                   .table);

// Into [lo, hi], lo winning when the range is empty.
float ClampInto(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float UnscaledNow() { return static_cast<float>(engine::Time::unscaledTime()); }

}  // namespace

ZVCameraMove::~ZVCameraMove() = default;

void ZVCameraMove::Awake() { UpdateOuterRect(); }

void ZVCameraMove::UpdateOuterRect() {
  // With the default fields a pan may take X from 65 - 30 = 35 to 260 + 30 = 290. An axis whose
  // scale is 0 or less gets no margin.
  left2 = scalex > 0 ? left - boundrect : left;
  right2 = scalex > 0 ? right + boundrect : right;
  top2 = scaley > 0 ? top + boundrect : top;
  down2 = scaley > 0 ? down - boundrect : down;
}

void ZVCameraMove::SetMoveRect(float l, float r, float t, float d) {
  left = l;
  right = r;
  top = t;
  down = d;
  UpdateOuterRect();
}

void ZVCameraMove::StopSpringBack() {
  // Every tween of the transform goes, a SetPosition tween too, without reaching its end.
  tween::Tweens::Kill(transform());
  boundfin = 0;
}

bool ZVCameraMove::MoveDelta(float x, float y) {
  // A spring-back left running would keep writing the position against this step.
  if (UnscaledNow() < boundfin) StopSpringBack();
  const engine::Vector3 p = transform()->localPosition();
  // X moves against the drag and Y with it: at scales of 0.1 a delta of (100, 100) shifts the
  // object by (-10, +10) before clamping.
  const float nx = ClampInto(p.x - scalex * x, left2, right2);
  const float ny = ClampInto(p.y + scaley * y, down2, top2);
  transform()->SetLocalPosition({nx, ny, 0});
  // Exact comparison works because ClampInto returns the bound itself. Resting on a side edge
  // counts even when only Y moves.
  return nx == left2 || nx == right2 || ny == down2 || ny == top2;
}

void ZVCameraMove::SetDampMove(engine::Vector2 dir, float velocity) {
  if (UnscaledNow() < boundfin) StopSpringBack();
  speed = velocity;
  direction = dir;
}

void ZVCameraMove::SetPosition(float x, float y, float time) {
  const engine::Vector3 to{ClampInto(x, left, right), ClampInto(y, down, top), 0};
  if (time <= 0)
    transform()->SetLocalPosition(to);
  else
    tween::Tweens::LocalMove(transform(), to, time);
}

void ZVCameraMove::Update() {
  const float dtu = static_cast<float>(engine::Time::unscaledDeltaTime());
  if (speed > 0) {
    // Speed drops before the step: 1000 with damp 5000 and a 0.02 second frame becomes 900, and it
    // stops at 0.
    speed = std::max(speed - damp * dtu, 0.0f);
    const bool edge = MoveDelta(dtu * (direction.x * speed), dtu * (direction.y * speed));
    if (edge || speed == 0) {
      speed = 0;
      checkBoundEffect = true;
    }
  }
  if (checkBoundEffect) {
    checkBoundEffect = false;
    const engine::Vector3 p = transform()->localPosition();
    if (p.x < left || p.x > right || p.y > top || p.y < down) {
      // With the default fields, a glide that ended at X 280 is sent back to 260; one that ended
      // inside starts no tween.
      const engine::Vector3 to{ClampInto(p.x, left, right), ClampInto(p.y, down, top), 0};
      _tweener = tween::Tweens::LocalMove(transform(), to, boundtime);
      boundfin = UnscaledNow() + boundtime;
    }
  }
}
