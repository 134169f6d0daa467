/*
 * Describes the curve settings to the engine as named fields and keeps confcount in step with the
 * tweens aimed at this component. Starting and forcing off both go through StopCurve first, so no
 * earlier tween of this target is still running when the count changes. The curves themselves are
 * not altered here.
 */
#include "scene/GateScene.h"

#include <charconv>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/tween/Tween.h"

namespace engine {
// Stands ahead of the GateScene registration: a specialization must be declared before the first
// use that would instantiate it, and curveList holds elements of this type.
template <>
struct RecordFields<CurveConf> {
  static const FieldTable& Fields() {
    static const FieldTable t = engine::Fields<CurveConf>()
                                    .Add<&CurveConf::updown>("updown")
                                    .Add<&CurveConf::updownoff>("updownoff")
                                    .Add<&CurveConf::leftright>("leftright")
                                    .Add<&CurveConf::leftrightoff>("leftrightoff")
                                    .Add<&CurveConf::fadetime>("fadetime")
                                    .table;
    return t;
  }
};
}  // namespace engine

namespace {
const engine::DeclareKind<GateScene> kGateSceneKind("GateScene",
                                                    engine::Fields<GateScene>()
                                                        .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                        .Add<&GateScene::curveList>("curveList")
                                                        .Add<&GateScene::StepLength>("StepLength")
                                                        .Add<&GateScene::runnode>("runnode")
                                                        .Add<&GateScene::confcount>("confcount")
                                                        .Add<&GateScene::confindex>("confindex")
                                                        .Add<&GateScene::noSmooth>("noSmooth")
                                                        .table);

std::string ShortestText(float v) {
  // The shortest form of a float takes about 15 characters at most, so 32 leave room to spare.
  // to_chars writes no terminator, which is why the string is built from the two pointers.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}
}  // namespace

std::string CurveConf::name() const {
  if (updown != 0) return "updawon" + ShortestText(updown);
  // The sign is part of the number: updown 0 with leftright -3 gives "leftright-3".
  if (leftright != 0) return "leftright" + ShortestText(leftright);
  return "";
}

GateScene::~GateScene() = default;

void GateScene::StartCurve() {
  StopCurve();
  confcount = static_cast<int32_t>(curveList.size());
}

void GateScene::StopCurve() { tween::Tweens::Kill(this, false); }

void GateScene::ForceNoCurve() {
  StopCurve();
  // curveList keeps its entries, so a later StartCurve brings the full count back.
  confcount = 0;
}
