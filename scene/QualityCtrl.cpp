/*
 * Shows or hides objects, and switches lights, by one program-wide quality tier. Each QualityCtrl
 * puts itself in a shared static list in Awake and leaves it in OnDestroy; SetGlobalQuality stores
 * the new tier and then has the listed controls compare it with their own need. QualityLight reads
 * the same tier but is not in that list, so a tier change reaches it only through a call of its
 * own Refresh.
 */
#include "scene/QualityCtrl.h"

#include <stdexcept>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/render/Lighting.h"

namespace engine {
template <>
struct EnumNames<QualityCtrl::QualityType> {
  using Q = QualityCtrl::QualityType;
  // The text is separate from the enumerators, so renaming an enumerator leaves the stored
  // spelling as it was.
  static constexpr std::pair<const char*, Q> values[] = {
      {"LOW", Q::LOW}, {"MIDDLE", Q::MIDDLE}, {"HIGHT", Q::HIGHT}, {"VERYHIGH", Q::VERYHIGH}};
};
}  // namespace engine

namespace {
// mNeedQuality is bound as a plain member, so a value set through this table does not pass the LOW
// check in SetNeedQuality.
const engine::DeclareKind<QualityCtrl> kQualityCtrlKind("QualityCtrl",
                                                        engine::Fields<QualityCtrl>()
                                                            .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                            .Add<&QualityCtrl::mNeedQuality>("mNeedQuality")
                                                            .table);
const engine::DeclareKind<QualityLight> kQualityLightKind("QualityLight",
                                                          engine::Fields<QualityLight>()
                                                              .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                              .Add<&QualityLight::noLightInLow>("noLightInLow")
                                                              .table);
}  // namespace

QualityCtrl::~QualityCtrl() = default;

// The list is built on the first call, so it exists for whoever asks first, whatever the order in
// which static objects are initialised.
std::vector<engine::Ref<QualityCtrl>>& QualityCtrl::controls() {
  static std::vector<engine::Ref<QualityCtrl>> list;
  return list;
}

void QualityCtrl::SetGlobalQuality(QualityType tier) {
  // Stored before the loop, because each Refresh reads the tier from here.
  mGlobalQuality = tier;
  // Refresh switches objects on and off, which can run code that adds or removes controls; walking
  // the live vector then would use invalid iterators.
  const std::vector<engine::Ref<QualityCtrl>> snapshot = controls();
  for (const auto& ref : snapshot)
    if (QualityCtrl* c = ref.Get()) c->Refresh();
  // The Android bridge's shared settings are constants, set before the program's first instruction:
  // there is nothing left to initialise here.
}

void QualityCtrl::SetNeedQuality(QualityType tier) {
  // LOW is the lowest named tier, so a control needing it would be shown at all four of them.
  if (tier == QualityType::LOW) {
    engine::Log::Error("low quality not need to set!");
    return;
  }
  mNeedQuality = tier;
}

void QualityCtrl::Refresh() {
  // With a need of HIGHT (3), a global MIDDLE (2) hides the object and VERYHIGH (4) shows it.
  gameObject()->SetActive(static_cast<int32_t>(mGlobalQuality) >= static_cast<int32_t>(mNeedQuality));
}

void QualityCtrl::Awake() {
  auto& list = controls();
  // Empty references are dropped here as well as in OnDestroy, so the list does not grow with dead
  // entries.
  std::erase_if(list, [](const auto& ref) { return !ref; });
  list.emplace_back(this);
  Refresh();
}

void QualityCtrl::OnDestroy() {
  std::erase_if(controls(), [this](const auto& ref) { return !ref || ref.Get() == this; });
}

QualityLight::~QualityLight() = default;

void QualityLight::Refresh() {
  auto* light = GetComponent<engine::Light>();
  // Checked before the tier, so an object without a light throws even where noLightInLow would
  // only hide it.
  if (!light) throw std::logic_error("QualityLight on \"" + GetName() + "\" needs a light on its object");
  const QualityCtrl::QualityType tier = QualityCtrl::GlobalQuality();
  // The early return leaves the light's type as it was.
  if (tier == QualityCtrl::QualityType::LOW && noLightInLow) {
    gameObject()->SetActive(false);
    return;
  }
  light->type = static_cast<int32_t>(tier) <= static_cast<int32_t>(QualityCtrl::QualityType::LOW)
                    ? engine::LightType::Directional
                    : engine::LightType::Point;
}
