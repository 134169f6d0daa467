/*
 * Each clip's window on the playhead decides when its effect is loaded and released, while the
 * clip's own callbacks decide when it is visible. On every processed frame the mixer calls
 * PrepareVFX or StopVFX on each input's behaviour, and Arrived stores the finished instance.
 * Visibility goes through m_active: play sets it, StopVFX clears it, and SyncVFXPlayable applies
 * it to whatever instance exists.
 */
#include "skill/SpwanVFX.h"

#include <algorithm>

#include "platform/catalog/Catalog.h"
#include "platform/engine/Log.h"

namespace skill {

SpwanVFXTrack::~SpwanVFXTrack() = default;

timeline::Playable SpwanVFXTrack::CreateTrackMixer(timeline::PlayableGraph& graph, engine::GameObject* owner,
                                                   int inputCount) {
  auto mixer = std::make_shared<SpwanVFXMixerBehaviour>();
  mixer->SetDirector(owner ? owner->GetComponent<timeline::PlayableDirector>() : nullptr);
  // The mixer gets plain pointers, so the track must keep its clips for as long as the mixer is
  // processed.
  std::vector<const timeline::TimelineClip*> clips;
  for (const auto& c : this->clips()) clips.push_back(c.get());
  mixer->SetClips(std::move(clips));
  return graph.Create(std::move(mixer), inputCount);
}

SpwanVFXClip::~SpwanVFXClip() = default;

timeline::Playable SpwanVFXClip::CreatePlayable(timeline::PlayableGraph& graph, engine::GameObject*) {
  auto b = std::make_shared<SpwanVFXBehaviour>();
  b->parent = engine::Ref<engine::Transform>(parent.Resolve(graph.GetResolver()));
  b->vfx = vfx;
  return graph.Create(std::move(b));
}

void SpwanVFXBehaviour::PrepareVFX() {
  if (m_preparing || m_vfx || failed_) return;
  m_preparing = true;
  catalog::Handle op = catalog::Catalog::InstantiateAsync(catalog::Key::Text(vfx), parent.Get(), false);
  // The pending load keeps the behaviour, so that an instance arriving after the graph is gone is still
  // released.
  auto self = std::static_pointer_cast<SpwanVFXBehaviour>(shared_from_this());
  op->OnCompleted([self](const catalog::Handle& done) { self->Arrived(done); });
}

void SpwanVFXBehaviour::Arrived(const catalog::Handle& op) {
  // Cleared first, because StopVFX returns early while this is set and the call at the end would
  // then release nothing.
  m_preparing = false;
  auto* go = dynamic_cast<engine::GameObject*>(op->Result());
  if (op->Status() != catalog::OperationStatus::Succeeded || !go) {
    engine::Log::Error("SpwanVFX: cannot instantiate the effect \"" + vfx + "\": " + op->OperationException());
    if (op->IsValid()) catalog::Catalog::Release(op);
    failed_ = !m_destroy;
    return;
  }
  handle_ = op;
  m_vfx = engine::Ref<engine::GameObject>(go);
  m_parSys.clear();
  for (engine::ParticleSystem* p : go->GetComponentsInChildren<engine::ParticleSystem>(true)) m_parSys.emplace_back(p);
  // An instance that arrives in the middle of its clip is shown by the next PrepareFrame, as
  // m_active is already true.
  go->SetActive(false);
  if (m_destroy) StopVFX();
}

void SpwanVFXBehaviour::PlayVFX() {
  m_active = true;
  if (engine::GameObject* go = m_vfx.Get()) go->SetActive(true);
}

void SpwanVFXBehaviour::StopVFX() {
  m_active = false;
  failed_ = false;
  // A pending load is not cancelled. If it arrives outside the window, the mixer's next StopVFX
  // releases it.
  if (m_preparing) return;
  if (handle_ && handle_->IsValid()) catalog::Catalog::Release(handle_);
  handle_.reset();
  m_vfx = nullptr;
  m_parSys.clear();
}

void SpwanVFXBehaviour::SyncVFXPlayable() {
  if (engine::GameObject* go = m_vfx.Get()) go->SetActive(m_active);
}

void SpwanVFXBehaviour::OnBehaviourPlay(timeline::Playable, const timeline::FrameData&) {
  PlayVFX();
  SyncVFXPlayable();
}

void SpwanVFXBehaviour::PrepareFrame(timeline::Playable, const timeline::FrameData&) { SyncVFXPlayable(); }

void SpwanVFXBehaviour::OnPlayableDestroy(timeline::Playable) {
  m_destroy = true;
  StopVFX();
}

void SpwanVFXMixerBehaviour::ProcessFrame(timeline::Playable playable, const timeline::FrameData&, engine::Object*) {
  timeline::PlayableDirector* director = m_Director.Get();
  if (!director) return;
  const double t = director->time();
  // Input i is paired with clip i, so both must be in track order; the smaller count bounds the
  // loop.
  const int n = std::min(playable.GetInputCount(), static_cast<int>(m_Clips.size()));
  for (int i = 0; i < n; ++i) {
    auto* b = playable.GetInput(i).GetBehaviour<SpwanVFXBehaviour>();
    if (!b) continue;
    const double p = std::max(0.0, b->preloadTime);
    const double s = m_Clips[i]->start();
    const double e = s + m_Clips[i]->duration();
    // Both ends are exclusive: a clip starting at 2 and lasting 1.5 with a preload of 0.5 holds
    // its effect for 1.5 < t < 3.5.
    if (t >= e || t <= s - p)
      b->StopVFX();
    else
      b->PrepareVFX();
  }
}

}  // namespace skill
