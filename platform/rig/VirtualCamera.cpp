/*
 * Registers the rig's components with their record fields and runs body placement. On each
 * LateUpdate a virtual camera looks up its body stage and lets that stage move it, so enabling or
 * disabling a stage takes effect at the next LateUpdate. Only the position is written here; the
 * look-at target and lens are just held.
 */
#include "platform/rig/VirtualCamera.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace engine {
// Specialised ahead of the kinds below, because C++ requires a specialisation to be declared
// before any use that would instantiate the template.
template <>
struct RecordFields<rig::LensSettings> {
  static const FieldTable& Fields() {
    // A function-local static is built on first call, so the table is ready even when static
    // initialisers ask for it.
    static const FieldTable t = engine::Fields<rig::LensSettings>()
                                    .Add<&rig::LensSettings::FieldOfView>("FieldOfView")
                                    .Add<&rig::LensSettings::OrthographicSize>("OrthographicSize")
                                    .Add<&rig::LensSettings::NearClipPlane>("NearClipPlane")
                                    .Add<&rig::LensSettings::FarClipPlane>("FarClipPlane")
                                    .table;
    return t;
  }
};
}  // namespace engine

namespace rig {

namespace {
using engine::DeclareKind;
using engine::Fields;
const DeclareKind<VirtualCamera> kVirtualCameraKind("VirtualCamera",
                                                    Fields<VirtualCamera>()
                                                        .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                        .Add<&VirtualCamera::SetFollow>("Follow")
                                                        .Add<&VirtualCamera::SetLookAt>("LookAt")
                                                        .Add<&VirtualCamera::priority>("Priority")
                                                        .Add<&VirtualCamera::lens>("Lens")
                                                        .table);
const DeclareKind<FollowOffsetStage> kFollowOffsetKind("FollowOffsetStage",
                                                       Fields<FollowOffsetStage>()
                                                           .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                           .Add<&FollowOffsetStage::followOffset>("followOffset")
                                                           .table);
const DeclareKind<FramingStage> kFramingKind("FramingStage", Fields<FramingStage>()
                                                                 .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                                 .Add<&FramingStage::screenX>("screenX")
                                                                 .Add<&FramingStage::screenY>("screenY")
                                                                 .Add<&FramingStage::cameraDistance>("cameraDistance")
                                                                 .table);
}  // namespace

FramingStage::~FramingStage() = default;

void FollowOffsetStage::Place(VirtualCamera& vcam) {
  engine::Transform* target = vcam.follow();
  if (!target) return;
  // With the default offset (0, 0, -10), a target at (5, 0, 0) without rotation puts the camera at
  // (5, 0, -10); turned half way round the vertical axis, it puts it at (5, 0, 10).
  vcam.transform()->SetPosition(target->position() + target->rotation() * followOffset);
}

BodyStage* VirtualCamera::body() const {
  // An enabled FramingStage found first hides a later FollowOffsetStage: its inherited Place does
  // nothing, so the camera stays where it is.
  for (BodyStage* b : GetComponents<BodyStage>())
    if (b->enabled()) return b;
  return nullptr;
}

void VirtualCamera::LateUpdate() {
  if (BodyStage* b = body()) b->Place(*this);
}

}  // namespace rig
