#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/GateScene.h"

template <>
struct script::Record<CurveConf> {
  static constexpr const char* name = "CurveConf";
  static constexpr auto fields = std::tuple{script::RecordField<&CurveConf::updown>("updown"),
                                            script::RecordField<&CurveConf::updownoff>("updownoff"),
                                            script::RecordField<&CurveConf::leftright>("leftright"),
                                            script::RecordField<&CurveConf::leftrightoff>("leftrightoff"),
                                            script::RecordField<&CurveConf::fadetime>("fadetime"),
                                            script::RecordField<&CurveConf::name>("name")};
};

namespace bindings {

void RegisterGateScene(script::State& s) {
  script::Class<GateScene>(s, "", "GateScene")
      .Base<engine::ScriptComponent>()
      .Func<&GateScene::StartCurve>("StartCurve")
      .Func<&GateScene::StopCurve>("StopCurve")
      .Func<&GateScene::ForceNoCurve>("ForceNoCurve")
      .Field<&GateScene::curveList>("curveList")
      .Field<&GateScene::StepLength>("StepLength")
      .Field<&GateScene::runnode>("runnode")
      .Field<&GateScene::noSmooth>("noSmooth");
}

}  // namespace bindings
