/*
 * Four independent components that each capture something early and then work from it in every
 * frame: ray settings, a clock reading, original start values, or a list of particle systems. The
 * captured lists are not refreshed, so systems added later are not followed, while destroyed ones
 * are skipped through their references. Nothing is shared between the four apart from the
 * registration pattern.
 */
#include "scene/ParticleHelpers.h"

#include <string>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

using engine::ParticleSystem;
using engine::Vector3;

namespace engine {
template <>
struct EnumNames<ParticleAutoUp::UpdateType> {
  static constexpr std::pair<const char*, ParticleAutoUp::UpdateType> values[] = {
      {"OnEnable", ParticleAutoUp::UpdateType::OnEnable}, {"OnUpdate", ParticleAutoUp::UpdateType::OnUpdate}};
};
}  // namespace engine

namespace {
using engine::Behaviour;
using engine::DeclareKind;
using engine::Fields;
const DeclareKind<ParticleAutoUp> kAutoUpKind("ParticleAutoUp", Fields<ParticleAutoUp>()
                                                                    .Add<&Behaviour::SetEnabled>("enabled")
                                                                    .Add<&ParticleAutoUp::radius>("radius")
                                                                    .Add<&ParticleAutoUp::rayOff>("rayOff")
                                                                    .Add<&ParticleAutoUp::updateType>("updateType")
                                                                    .Add<&ParticleAutoUp::needupdate>("needupdate")
                                                                    .table);
const DeclareKind<ParticleRealtimePlay> kRealtimeKind(
    "ParticleRealtimePlay", Fields<ParticleRealtimePlay>().Add<&Behaviour::SetEnabled>("enabled").table);
const DeclareKind<ParticlesSize> kSizeKind("ParticlesSize",
                                           Fields<ParticlesSize>().Add<&Behaviour::SetEnabled>("enabled").table);
const DeclareKind<ShowParticleCount> kCountKind("ShowParticleCount",
                                                Fields<ShowParticleCount>().Add<&Behaviour::SetEnabled>("enabled").table);
}  // namespace

// ---- ParticleAutoUp

ParticleAutoUp::~ParticleAutoUp() = default;

void ParticleAutoUp::Awake() {
  layer = engine::LayerMask::GetMask({"Ground"});
  // offset and maxDis are worked out here once, so a change of rayOff after creation has no effect
  // on the probes.
  offset = {0, rayOff, 0};
  // The ray starts rayOff above the object, so the extra 1 is how far below the object's position
  // ground is still found: with rayOff 1 the ray is 2 long and ends 1 below.
  maxDis = rayOff + 1;
}

void ParticleAutoUp::LateUpdate() {
  if (needupdate || updateType == UpdateType::OnUpdate) Tilt();
}

void ParticleAutoUp::Tilt() {
  engine::Transform* t = transform();
  const Vector3 down{0, -1, 0};
  engine::RaycastHit a, b;
  // The second probe is cast only when the first one hit, and b is read only when both did. radius
  // has to differ from 0, since two probes at one place would leave no direction between the hits.
  if (engine::Physics::Raycast(t->position() + offset, down, a, maxDis, layer) &&
      engine::Physics::Raycast(t->position() + t->forward() * radius + offset, down, b, maxDis, layer)) {
    const Vector3 e = engine::Quaternion::LookRotation(b.point - a.point).eulerAngles();
    // Only the pitch is kept. Ground that rises 1 over a radius of 1 tilts the object by 45
    // degrees. The zeros for y and z are local angles, so the heading has to come from the parent;
    // one set on this object itself is overwritten.
    t->SetLocalEulerAngles({e.x, 0, 0});
  } else {
    t->SetLocalEulerAngles({0, 0, 0});
  }
}

// ---- ParticleRealtimePlay

ParticleRealtimePlay::~ParticleRealtimePlay() = default;

// Taken anew at each enabling, so the time spent disabled is not simulated: disabled at 10 s and
// enabled at 15 s, the first step counts from 15.
void ParticleRealtimePlay::OnEnable() { lastTime = static_cast<float>(engine::Time::realtimeSinceStartup()); }

void ParticleRealtimePlay::Start() {
  particle = GetComponent<ParticleSystem>();
  if (!particle) engine::Log::Error("can not find particle in " + GetName());
}

void ParticleRealtimePlay::Update() {
  const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
  // The false asks for no restart: each call adds just the time since the last one to the state
  // already reached.
  if (ParticleSystem* ps = particle.Get()) ps->Simulate(now - lastTime, true, false);
  lastTime = now;
}

// ---- ParticlesSize

ParticlesSize::~ParticlesSize() = default;

void ParticlesSize::Start() {
  // Both start equal, so Update leaves the systems alone until the scale first changes. The values
  // recorded below are taken to belong to this scale.
  initScale = curScale = transform()->localScale().x;
  particles.clear();
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) particles.emplace_back(ps);
  particlesLength = static_cast<int32_t>(particles.size());
  // These four lists run parallel to particles: index i means the same system in each of them.
  // They are sized in full beforehand so that a skipped system cannot shift the entries after it.
  OldStartSize.assign(particles.size(), 0);
  OldStartSpeed.assign(particles.size(), 0);
  OldStartRotation.assign(particles.size(), 0);
  OldgravityModifier.assign(particles.size(), 0);
  for (size_t i = 0; i < particles.size(); ++i) {
    const ParticleSystem* ps = particles[i].Get();
    if (!ps) continue;
    OldStartSize[i] = ps->startSize;
    OldStartSpeed[i] = ps->startSpeed;
    OldStartRotation[i] = ps->startRotation;
    OldgravityModifier[i] = ps->gravityModifier;
  }
}

void ParticlesSize::Update() {
  const float scale = transform()->localScale().x;
  // Start values are written only in a frame where the scale changed, so a value that other code
  // sets in between lasts until the next change.
  if (scale == curScale) return;
  // The scale itself is what is compared next frame: storing the ratio instead would make a return to
  // the initial scale look like no change and leave the particles resized.
  curScale = scale;
  // Guards the division below.
  if (initScale == 0) return;
  // The ratio is applied to the recorded values, not the current ones, so repeated changes do not
  // add up. With an initial scale of 2 and a recorded size of 4, scale 3 gives ratio 1.5 and size
  // 6, and going back to 2 gives 4 again.
  const float ratio = scale / initScale;
  for (size_t i = 0; i < particles.size(); ++i) {
    ParticleSystem* ps = particles[i].Get();
    if (!ps) continue;
    ps->startSize = OldStartSize[i] * ratio;
    ps->startSpeed = OldStartSpeed[i] * ratio;
    ps->startRotation = OldStartRotation[i] * ratio;
    ps->gravityModifier = OldgravityModifier[i] * ratio;
  }
}

// ---- ShowParticleCount

ShowParticleCount::~ShowParticleCount() = default;

void ShowParticleCount::Start() {
  particles.clear();
  // Walks the scene from its root objects. The search leaves out inactive objects, unlike the one
  // in ParticlesSize, which passes true to include them.
  for (engine::GameObject* root : engine::Engine::Current()->scene().GetRootGameObjects())
    for (ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>()) particles.emplace_back(ps);
}

void ShowParticleCount::LateUpdate() {
  // Summed anew in each LateUpdate, after the frame's Update calls, so OnGUI only has to draw a
  // finished number however often it is called.
  num = 0;
  for (const auto& ref : particles)
    if (const ParticleSystem* ps = ref.Get()) num += ps->particleCount;
}

void ShowParticleCount::OnGUI() {
  engine::Gui::DrawLabel({150, 30, 500, 400}, "count: " + std::to_string(num),
                         {.textColor = {0, 0, 0, 1}, .fontSize = 40});
}
