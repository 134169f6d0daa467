/*
 * Declares BuffCtrl and its fields to the engine and switches its effect objects on or off from a
 * count.
 */
#include "scene/BuffCtrl.h"

#include <stdexcept>
#include <string>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace engine {
// Stands ahead of the field table, since a specialisation must be declared before its first use.
template <>
struct EnumNames<BuffCtrl::BuffMode> {
  static constexpr std::pair<const char*, BuffCtrl::BuffMode> values[] = {{"Additive", BuffCtrl::BuffMode::Additive},
                                                                          {"Single", BuffCtrl::BuffMode::Single}};
};
}  // namespace engine

namespace {
const engine::DeclareKind<BuffCtrl> kBuffCtrlKind("BuffCtrl", engine::Fields<BuffCtrl>()
                                                                  .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                                  .Add<&BuffCtrl::buffmode>("buffmode")
                                                                  .Add<&BuffCtrl::effects>("effects")
                                                                  .table);
}  // namespace

BuffCtrl::~BuffCtrl() = default;

void BuffCtrl::SetBuffCount(int32_t num) {
  for (size_t i = 0; i < effects.size(); ++i) {
    engine::GameObject* go = effects[i].Get();
    if (!go) throw std::runtime_error("effects[" + std::to_string(i) + "] of BuffCtrl \"" + GetName() + "\" is none");
    // Signed and 64 bits wide, so a zero or negative num turns all effects off and n + 1 cannot
    // overflow. With num 2 of three effects, Additive shows 0 and 1, Single only 1.
    const int64_t n = static_cast<int64_t>(i);
    go->SetActive(buffmode == BuffMode::Additive ? n < num : n + 1 == num);
  }
}
