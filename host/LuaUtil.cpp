/*
 * Sets positions, rotations and active flags on engine objects from plain script arguments. Each
 * setter first checks its object, through the two helpers here or directly, and the error text
 * starts with the operation's name so a script author can tell which call failed. No state is kept
 * between calls.
 */
#include "host/LuaUtil.h"

#include <stdexcept>
#include <string>

namespace host::Tolmerin {

namespace {

engine::Transform* TransformOf(engine::GameObject* go, const char* op) {
  if (!go) throw std::invalid_argument(std::string(op) + ": go is none");
  return go->transform();
}

engine::Transform* Need(engine::Transform* tr, const char* op) {
  if (!tr) throw std::invalid_argument(std::string(op) + ": tr is none");
  return tr;
}

}  // namespace

void LuaUtil::SetGoLocalPos(engine::GameObject* go, float x, float y, float z) {
  TransformOf(go, "SetGoLocalPos")->SetLocalPosition({x, y, z});
}
void LuaUtil::SetGoLocalPos(engine::Transform* tr, float x, float y, float z) {
  Need(tr, "SetGoLocalPos")->SetLocalPosition({x, y, z});
}
void LuaUtil::SetGoLocalEuler(engine::GameObject* go, float x, float y, float z) {
  TransformOf(go, "SetGoLocalEuler")->SetLocalEulerAngles({x, y, z});
}
void LuaUtil::SetGoLocalEuler(engine::Transform* tr, float x, float y, float z) {
  Need(tr, "SetGoLocalEuler")->SetLocalEulerAngles({x, y, z});
}
void LuaUtil::SetTrPos(engine::Transform* tr, float x, float y, float z) {
  Need(tr, "SetTrPos")->SetPosition({x, y, z});
}

void LuaUtil::SetActive(engine::GameObject* go, bool active) {
  if (!go) throw std::invalid_argument("SetActive: go is none");
  go->SetActive(active);
}
void LuaUtil::SetActive(engine::Transform* tr, bool active) { Need(tr, "SetActive")->gameObject()->SetActive(active); }

void LuaUtil::SetTrForwardV(engine::Transform* tr, const engine::Vector3& dir) {
  // Checked before the direction is looked at, so a none transform throws even when dir is zero.
  Need(tr, "SetTrForwardV");
  // A near-zero vector gives no usable direction. The limit corresponds to a length of 0.00001:
  // (0.000001, 0, 0) has squared length 1e-12 and is ignored, while (0.001, 0, 0) has 1e-6 and
  // turns the transform.
  if (dir.SqrMagnitude() < kZeroSqrMagnitude) return;
  tr->SetRotation(engine::Quaternion::LookRotation(dir));
}
void LuaUtil::SetTrPosV(engine::Transform* tr, const engine::Vector3& pos) { Need(tr, "SetTrPosV")->SetPosition(pos); }
void LuaUtil::SetTrEulerV(engine::Transform* tr, const engine::Vector3& euler) {
  Need(tr, "SetTrEulerV")->SetEulerAngles(euler);
}

}  // namespace host::Tolmerin
