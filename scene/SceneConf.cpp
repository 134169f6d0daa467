/*
 * Gives the scene description its text names and its field table, so that the kind of scene, the
 * cameras and the centre can be filled in by name; there is no logic beyond that.
 */
#include "scene/SceneConf.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace engine {
template <>
struct EnumNames<SceneConf::SceneType> {
  using S = SceneConf::SceneType;
  // The spelling is mixed on purpose of matching the enumerators: EX1 is in capitals, Ex2 and Ex3
  // are not. A new scene type needs its own pair here to have a name.
  static constexpr std::pair<const char*, S> values[] = {{"NONE", S::NONE}, {"HOME", S::HOME}, {"GATE", S::GATE},
                                                         {"ROLE", S::ROLE}, {"MOVIES", S::MOVIES}, {"EX1", S::EX1},
                                                         {"Ex2", S::Ex2},   {"Ex3", S::Ex3}};
};
}  // namespace engine

namespace {
// A field without an entry here cannot be set by name and keeps its default; for type that is
// NONE.
const engine::DeclareKind<SceneConf> kSceneConfKind("SceneConf", engine::Fields<SceneConf>()
                                                                     .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                                     .Add<&SceneConf::type>("type")
                                                                     .Add<&SceneConf::mainCamera>("mainCamera")
                                                                     .Add<&SceneConf::animCamera>("animCamera")
                                                                     .Add<&SceneConf::exCamera1>("exCamera1")
                                                                     .Add<&SceneConf::exCamera2>("exCamera2")
                                                                     .Add<&SceneConf::center>("center")
                                                                     .table);
}  // namespace

SceneConf::~SceneConf() = default;
