// Curve settings of a stage scene, held for scripts: they read the values and give them meaning (and may
// tween them with this component as the tweens' target). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

struct CurveConf {
  float updown = 0;
  float updownoff = 0;
  float leftright = 0;
  float leftrightoff = 0;
  float fadetime = 0;

  // For display: "updawon" and the up-down value when it is not 0, else "leftright" and the left-right
  // value when that is not 0, else "". Each number in its shortest text that reads back as the same
  // float ("2.5").
  std::string name() const;
};

class GateScene final : public engine::ScriptComponent {
 public:
  ~GateScene() override;

  std::vector<CurveConf> curveList;
  float StepLength = 100;
  engine::Ref<engine::Transform> runnode;
  int32_t confcount = 0;
  int32_t confindex = 0;
  bool noSmooth = false;

  // StopCurve, then confcount = the number of curves. Runs at start too.
  void StartCurve();
  // Kills every tween whose target is this component, without completing them.
  void StopCurve();
  // StopCurve, then confcount = 0.
  void ForceNoCurve();

  void Start() override { StartCurve(); }
};
