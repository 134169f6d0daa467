// Board pieces of the map modes: the dice through which scripts play dice animations, ship rings that
// place ships on rotating axes, and two marker components whose gizmos show the board's position
// groups in the scene editor (platform/engine/Gizmos.h). Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/catalog/Assets.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Renderer.h"

namespace skill {

class DiceCtrl final : public engine::Behaviour {
 public:
  ~DiceCtrl() override;
  engine::Ref<engine::Animator> Animator;
  // Throws std::logic_error without an animator.
  void PlayAnimation(std::string_view name);
};

// A ring axis: its children are the ships, spread evenly around it, and it spins about its own up axis.
class ShipRoundAxis final : public engine::ScriptComponent {
 public:
  ~ShipRoundAxis() override;
  float radius = 1;
  float rotSpeed = 1;  // degrees per second
  float blendTime = 0.5f;

  // Makes `go` a child (world placement kept), then Refresh.
  void AddShip(engine::GameObject* go);
  // Child i of n at 360 / n * (i - 1) degrees about the up axis, `radius` out along its turned forward.
  void Refresh();
  static void ShipGoTo(engine::Transform* ship, const engine::Vector3& pos, float enler);

  void Update() override;
};

// Deals ships to its child axes in turn, at most maxShipCount at once. The ids keep their arrival order.
// axisCount is counted in the editor (which keeps it and the axes' components up to date outside play
// mode); a running game reads it as set.
class ShipRoundCtrl final : public engine::ScriptComponent {
 public:
  ~ShipRoundCtrl() override;
  int32_t maxShipCount = 5;
  int32_t axisCount = 0;
  int32_t shipCount = 0;
  std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> shipList;  // in arrival order
  engine::Ref<catalog::Prefab> testTemplate;

  // Adds `r` to the radius of every active axis on this object and below.
  void SetBaseRadius(float r);
  bool CanAddShip(const std::string& id, int side) const;
  // False for a known id or a full ring. Throws std::logic_error (and changes nothing) when the ship's
  // axis is missing: no axes counted, fewer children, or the child has no ShipRoundAxis.
  bool AddShip(int side, const std::string& id, engine::GameObject* go);
  // Detaches and returns the ship (its axis keeps the others' places until its next AddShip); null for
  // an unknown id.
  engine::GameObject* DestroyShip(const std::string& id);
  // Every ship detached, in arrival order; the objects are not destroyed.
  std::vector<engine::GameObject*> DestroyAllShips();

  // Editor tools: fills the ring from the template up to one past the limit (the refused one is
  // destroyed); destroys every ship.
  void TestAddShip();
  void TestDestroyAll();

 private:
  ShipRoundAxis& AxisFor(int shipNumber) const;
};

// Position groups "itemPos" (magenta spheres) and "dicePos" (one shade of blue per group).
class MapCtrl final : public engine::ScriptComponent {
 public:
  ~MapCtrl() override;
  engine::Ref<engine::SpriteRenderer> mainRender;
  // Scene editor only. A missing group draws nothing.
  void OnDrawGizmos();
};

// Position groups "cellPos" (a red closed path with spheres) and "tempPos" (green spheres).
class IceAndFireMapCtrl final : public engine::ScriptComponent {
 public:
  ~IceAndFireMapCtrl() override;
  void OnDrawGizmos();
};

}  // namespace skill
