// Quality tiers. A QualityCtrl shows its object exactly while the global tier is at least the tier the
// control needs; QualityLight adapts a light to the tier once, when it is created. The global tier
// belongs to the program and only scripts change it. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

class QualityCtrl final : public engine::ScriptComponent {
 public:
  enum class QualityType : int32_t { LOW = 1, MIDDLE = 2, HIGHT = 3, VERYHIGH = 4 };

  ~QualityCtrl() override;

  // The lowest tier at which the object is shown.
  QualityType mNeedQuality = QualityType::HIGHT;

  static QualityType GlobalQuality() { return mGlobalQuality; }
  // Stores the tier, then refreshes every registered control, in registration order, over a snapshot of
  // the list (a control that a refresh destroys or creates does not change this pass).
  static void SetGlobalQuality(QualityType tier);

  QualityType NeedQuality() const { return mNeedQuality; }
  // LOW is refused with the error "low quality not need to set!"; any other value is stored without a
  // refresh: the object follows it at the next global write.
  void SetNeedQuality(QualityType tier);

  // Active exactly when the global tier >= the needed one (by their numbers).
  void Refresh();

  // Registration, then a refresh. A control that hid its own object stays registered, so a later rise of
  // the tier shows the object again.
  void Awake() override;
  void OnDestroy() override;

  // The live controls, in registration order.
  static const std::vector<engine::Ref<QualityCtrl>>& qaCtrls() { return controls(); }

 private:
  static std::vector<engine::Ref<QualityCtrl>>& controls();
  static inline QualityType mGlobalQuality = QualityType::HIGHT;
};

// On an object that carries a light: at LOW with noLightInLow the object is hidden, else the light becomes
// a directional light at LOW and below and a point light above.
class QualityLight final : public engine::ScriptComponent {
 public:
  ~QualityLight() override;

  bool noLightInLow = false;

  // The step above; runs when the component is created and whenever it is called. Throws
  // std::logic_error when the object has no light.
  void Refresh();
  void Awake() override { Refresh(); }
};
