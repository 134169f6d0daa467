// Drag-panning of a camera rig in its local X/Y plane: drag steps move it by the drag delta times the
// scales, a fling keeps it gliding with linear deceleration, and the pan may overshoot the inner
// rectangle by a margin (on the axes whose scale is positive) before it springs back into it when a glide
// ends. The glide and the spring-back deadline run on unscaled time, so a paused game still glides; the
// spring-back tween itself runs on the tween layer's default (scaled) time. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

class ZVCameraMove : public engine::ScriptComponent {
 public:
  ~ZVCameraMove() override;

  // The inner rectangle in local coordinates; read and written by scripts and scene data. Writing them
  // does not recompute the outer rectangle (SetMoveRect does).
  float left = 65;
  float right = 260;
  float top = 150;
  float down = 40;
  float scalex = 0.1f;     // local X units per unit of horizontal drag delta
  float scaley = 0.1f;     // local Y units per unit of vertical drag delta
  float damp = 5000;       // glide deceleration, speed units per second
  float boundrect = 30;    // how far the pan may overshoot the inner rectangle
  float boundtime = 0.5f;  // seconds of the spring-back tween

  void SetMoveRect(float left, float right, float top, float down);
  // One drag step; true when the new position lies on an edge of the outer rectangle.
  bool MoveDelta(float x, float y);
  // Starts a glide along `dir` (as given, not normalised) at `velocity`, stopping a running spring-back.
  void SetDampMove(engine::Vector2 dir, float velocity);
  // Places the object in the inner rectangle at once (time <= 0) or by a local-move tween of `time`
  // seconds; leaves a glide and a spring-back alone.
  void SetPosition(float x, float y, float time);

  void Awake() override;
  void Update() override;

 private:
  void UpdateOuterRect();
  void StopSpringBack();

  float speed = 0;
  engine::Vector2 direction;
  float boundfin = 0;  // unscaled time at which the spring-back tween ends; 0: none
  bool checkBoundEffect = false;
  tween::TweenerPtr _tweener;
  float left2 = 0, right2 = 0, top2 = 0, down2 = 0;
};
