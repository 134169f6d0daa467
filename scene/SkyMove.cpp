/*
 * Reads the sky material and its starting angle once in Start, then adds to its own running angle
 * in Update and writes the result back to the material.
 */
#include "scene/SkyMove.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Time.h"
#include "platform/render/Lighting.h"

namespace {
const engine::DeclareKind<SkyMove> kSkyMoveKind("SkyMove", engine::Fields<SkyMove>()
                                                               .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                               .Add<&SkyMove::sky>("sky")
                                                               .Add<&SkyMove::speed>("speed")
                                                               .Add<&SkyMove::startRot>("startRot")
                                                               .table);
constexpr const char* kRotation = "_Rotation";
}  // namespace

SkyMove::~SkyMove() = default;

void SkyMove::Start() {
  sky = engine::RenderSettings::Current().skybox;
  if (engine::Material* m = sky.Get()) startRot = m->GetFloat(kRotation);
}

void SkyMove::Update() {
  engine::Material* m = sky.Get();
  if (!m) return;
  // The angle is accumulated in startRot and not read back from the material, so a rotation set by
  // other code is overwritten on the next frame. At speed 0.5, 60 seconds add 30 degrees.
  startRot += speed * static_cast<float>(engine::Time::deltaTime());
  m->SetFloat(kRotation, startRot);
}
