/*
 * Runs the board's moving pieces and draws its editor markers. A ship enters through
 * ShipRoundCtrl, which checks the limit and the id, picks a child axis by the ship's number and
 * hands the object on; the axis then parents it, spreads its children and turns them with itself
 * each frame. The ring's list and shipCount are changed together, while the axes know their ships
 * only as transform children. The map controllers find their position groups by child name and
 * only draw.
 */
#include "skill/Board.h"

#include <stdexcept>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Gizmos.h"
#include "platform/engine/Time.h"

namespace skill {

namespace {
using engine::Fields;
const engine::DeclareKind<DiceCtrl> kDiceKind("DiceCtrl", Fields<DiceCtrl>()
                                                              .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                              .Add<&DiceCtrl::Animator>("Animator")
                                                              .table);
const engine::DeclareKind<ShipRoundAxis> kAxisKind("ShipRoundAxis", Fields<ShipRoundAxis>()
                                                                        .Add<&ShipRoundAxis::radius>("radius")
                                                                        .Add<&ShipRoundAxis::rotSpeed>("rotSpeed")
                                                                        .Add<&ShipRoundAxis::blendTime>("blendTime")
                                                                        .table);
const engine::DeclareKind<ShipRoundCtrl> kRingKind("ShipRoundCtrl", Fields<ShipRoundCtrl>()
                                                                        .Add<&ShipRoundCtrl::maxShipCount>("maxShipCount")
                                                                        .Add<&ShipRoundCtrl::axisCount>("axisCount")
                                                                        .Add<&ShipRoundCtrl::testTemplate>("testTemplate")
                                                                        .table);
const engine::DeclareKind<MapCtrl> kMapKind("MapCtrl", Fields<MapCtrl>().Add<&MapCtrl::mainRender>("mainRender").table);
const engine::DeclareKind<IceAndFireMapCtrl> kIceAndFireKind("IceAndFireMapCtrl");

constexpr float kMarkerRadius = 0.1f;
}  // namespace

DiceCtrl::~DiceCtrl() = default;

void DiceCtrl::PlayAnimation(std::string_view name) {
  if (!Animator) throw std::logic_error("DiceCtrl " + GetName() + " has no Animator");
  Animator->Play(name);
}

// ---- ship rings

ShipRoundAxis::~ShipRoundAxis() = default;

// Scaling by the frame time makes the turn independent of the frame rate: at rotSpeed 90, a frame
// of 0.02 s turns 1.8 degrees.
void ShipRoundAxis::Update() {
  transform()->Rotate({0, rotSpeed * static_cast<float>(engine::Time::deltaTime()), 0}, engine::Transform::Space::Self);
}

void ShipRoundAxis::AddShip(engine::GameObject* go) {
  if (!go) throw std::invalid_argument("ShipRoundAxis.AddShip: no ship");
  go->transform()->SetParent(transform(), true);
  Refresh();
}

void ShipRoundAxis::Refresh() {
  engine::Transform* t = transform();
  const int n = t->childCount();
  for (int i = 0; i < n; ++i) {
    // With four children the angles are -90, 0, 90 and 180, so child 1 sits straight ahead; an
    // empty axis does not enter the loop, so n is not zero in this division.
    const float a = 360.0f / static_cast<float>(n) * static_cast<float>(i - 1);
    const engine::Vector3 direction = engine::Quaternion::Euler(0, a, 0) * engine::Vector3{0, 0, 1};
    ShipGoTo(t->GetChild(i), direction * radius, a);
  }
}

// Both values are local to the axis, so the ships turn with it; the added 90 turns a ship a
// quarter circle from its outward direction, so one placed at 0 gets a yaw of 90.
void ShipRoundAxis::ShipGoTo(engine::Transform* ship, const engine::Vector3& pos, float enler) {
  ship->SetLocalPosition(pos);
  ship->SetLocalEulerAngles({0, enler + 90, 0});
}

ShipRoundCtrl::~ShipRoundCtrl() = default;

void ShipRoundCtrl::SetBaseRadius(float r) {
  // Only the stored radius changes here; ships already placed move at their axis's next Refresh,
  // which AddShip triggers.
  for (ShipRoundAxis* axis : gameObject()->GetComponentsInChildren<ShipRoundAxis>()) axis->radius += r;
}

bool ShipRoundCtrl::CanAddShip(const std::string& id, int) const {
  if (shipCount >= maxShipCount) return false;
  for (const auto& [known, ship] : shipList)
    if (known == id) return false;
  return true;
}

ShipRoundAxis& ShipRoundCtrl::AxisFor(int shipNumber) const {
  if (axisCount < 1) throw std::logic_error("ShipRoundCtrl " + GetName() + " has no ring axes");
  // Ship numbers start at 1 and wrap round the axes: with three axes, ships 1, 2, 3 and 4 go to
  // children 0, 1, 2 and 0.
  const int index = (shipNumber - 1) % axisCount;
  engine::Transform* child = transform()->GetChild(index);
  ShipRoundAxis* axis = child ? child->GetComponent<ShipRoundAxis>() : nullptr;
  if (!axis)
    throw std::logic_error("ShipRoundCtrl " + GetName() + ": child " + std::to_string(index) + " is no ring axis");
  return *axis;
}

bool ShipRoundCtrl::AddShip(int side, const std::string& id, engine::GameObject* go) {
  if (!CanAddShip(id, side)) return false;
  if (!go) throw std::invalid_argument("ShipRoundCtrl.AddShip: no ship for " + id);
  // The axis is checked before anything changes, so that a refused ship is not left half stored.
  ShipRoundAxis& axis = AxisFor(static_cast<int>(shipList.size()) + 1);
  shipList.emplace_back(id, go);
  shipCount = static_cast<int32_t>(shipList.size());
  axis.AddShip(go);
  return true;
}

engine::GameObject* ShipRoundCtrl::DestroyShip(const std::string& id) {
  for (auto it = shipList.begin(); it != shipList.end(); ++it) {
    if (it->first != id) continue;
    // Read before the erase, which invalidates the iterator; a ship already destroyed elsewhere
    // gives null, yet its entry still goes and frees a place.
    engine::GameObject* go = it->second.Get();
    shipList.erase(it);
    shipCount = static_cast<int32_t>(shipList.size());
    if (go) go->transform()->SetParent(nullptr, true);
    return go;
  }
  return nullptr;
}

std::vector<engine::GameObject*> ShipRoundCtrl::DestroyAllShips() {
  // DestroyShip erases from shipList, so the ids are copied first rather than walking the list
  // while it shrinks.
  std::vector<std::string> ids;
  for (const auto& entry : shipList) ids.push_back(entry.first);
  std::vector<engine::GameObject*> out;
  for (const std::string& id : ids)
    if (engine::GameObject* go = DestroyShip(id)) out.push_back(go);
  shipList.clear();
  shipCount = 0;
  return out;
}

void ShipRoundCtrl::TestAddShip() {
  catalog::Prefab* tpl = testTemplate.Get();
  if (!tpl) return;
  // With a limit of 5 and an empty ring, k runs from 0 to 5: ships 0 to 4 are taken, and the sixth
  // object is refused and destroyed.
  for (int k = shipCount; k <= maxShipCount; ++k) {
    engine::GameObject* go = tpl->Instantiate(nullptr, false);
    go->SetName(std::to_string(k));
    go->transform()->SetLocalPosition(transform()->rotation() * engine::Vector3{0, 0, 5});
    if (!AddShip(0, std::to_string(k), go)) engine::Object::DestroyImmediate(go);
  }
}

void ShipRoundCtrl::TestDestroyAll() {
  for (engine::GameObject* go : DestroyAllShips()) engine::Object::DestroyImmediate(go);
}

// ---- markers

namespace {
void SpheresAt(const engine::Transform& group) {
  for (int i = 0; i < group.childCount(); ++i) engine::Gizmos::DrawSphere(group.GetChild(i)->position(), kMarkerRadius);
}
}  // namespace

MapCtrl::~MapCtrl() = default;

void MapCtrl::OnDrawGizmos() {
  if (engine::Transform* items = transform()->Find("itemPos")) {
    engine::Gizmos::SetColor({1, 0, 1, 1});
    SpheresAt(*items);
  }
  if (engine::Transform* dice = transform()->Find("dicePos")) {
    const int n = dice->childCount();
    for (int i = 0; i < n; ++i) {
      // Blue rises with the group's index while green stays full: of four groups, the first gets
      // 0.25 and the last 1.
      engine::Gizmos::SetColor({0, 1, static_cast<float>(i + 1) / static_cast<float>(n), 1});
      SpheresAt(*dice->GetChild(i));
    }
  }
}

IceAndFireMapCtrl::~IceAndFireMapCtrl() = default;

void IceAndFireMapCtrl::OnDrawGizmos() {
  if (engine::Transform* cells = transform()->Find("cellPos")) {
    engine::Gizmos::SetColor({1, 0, 0, 1});
    const int n = cells->childCount();
    // Starts at 1 because each step joins a cell to the one before it; cell 0's sphere and the
    // closing line follow below.
    for (int i = 1; i < n; ++i) {
      engine::Gizmos::DrawSphere(cells->GetChild(i)->position(), kMarkerRadius);
      engine::Gizmos::DrawLine(cells->GetChild(i - 1)->position(), cells->GetChild(i)->position());
    }
    // Guards the child look-ups when the group is empty; with a single cell the closing line has
    // zero length and just the sphere shows.
    if (n > 0) {
      engine::Gizmos::DrawLine(cells->GetChild(0)->position(), cells->GetChild(n - 1)->position());
      engine::Gizmos::DrawSphere(cells->GetChild(0)->position(), kMarkerRadius);
    }
  }
  if (engine::Transform* temps = transform()->Find("tempPos")) {
    engine::Gizmos::SetColor({0, 1, 0, 1});
    SpheresAt(*temps);
  }
}

}  // namespace skill
