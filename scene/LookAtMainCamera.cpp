/*
 * Takes the vector from the object to the main camera in each Update and lays the axis chosen by
 * lookaxis along it. The camera is looked up only while no live transform is cached, so a
 * different main camera is not picked up as long as the first one exists.
 */
#include "scene/LookAtMainCamera.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/render/Camera.h"

namespace {

const engine::DeclareKind<LookAtMainCamera> kKind("LookAtMainCamera",
                                                  engine::Fields<LookAtMainCamera>()
                                                      .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                      .Add<&LookAtMainCamera::lookaxis>("lookaxis")
                                                      .table);

}  // namespace

LookAtMainCamera::~LookAtMainCamera() = default;

void LookAtMainCamera::Update() {
  if (!mainCamTr) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    mainCamTr = engine::Ref<engine::Transform>(cam->transform());
  }
  const engine::Vector3 d = mainCamTr->position() - transform()->position();
  switch (lookaxis) {
    case LookAxis::X:
      transform()->SetRight(d);
      break;
    case LookAxis::Y:
      transform()->SetUp(d);
      break;
    case LookAxis::Z:
      // From the unturned forward axis, as the other two, not a look rotation that keeps the object upright.
      if (d.Magnitude() > 1e-5f)
        transform()->SetRotation(engine::Quaternion::FromToRotation(engine::Vector3::forward(), d));
      break;
  }
}
