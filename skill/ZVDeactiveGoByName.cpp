/*
 * Looks its object up once per graph start, then switches it off on play and on at pause.
 */
#include "skill/ZVDeactiveGoByName.h"

namespace skill {

ZVDeactiveGoByName::~ZVDeactiveGoByName() = default;

// When nothing is found, `go` stays empty and both callbacks do nothing.
void ZVDeactiveGoByName::OnGraphStart(timeline::Playable) { go = engine::Ref<engine::GameObject>(engine::GameObject::Find(name)); }

void ZVDeactiveGoByName::OnBehaviourPlay(timeline::Playable, const timeline::FrameData&) {
  if (engine::GameObject* g = go.Get()) g->SetActive(false);
}

void ZVDeactiveGoByName::OnBehaviourPause(timeline::Playable, const timeline::FrameData&) {
  if (engine::GameObject* g = go.Get()) g->SetActive(true);
}

}  // namespace skill
