/*
 * Ties one catalog instantiation to each stay in the clip: play requests it, the completion stores
 * and hides the instance, ProcessFrame shows it and pause releases it. `_handle` marks the current
 * request.
 */
#include "skill/ZVPlayParticle.h"

#include "platform/catalog/Catalog.h"
#include "platform/engine/Log.h"

namespace skill {

ZVPlayParticle::~ZVPlayParticle() = default;

void ZVPlayParticle::OnPlayableCreate(timeline::Playable playable) {
  root = engine::Ref<engine::Transform>(parent.Resolve(playable.GetGraph()->GetResolver()));
}

void ZVPlayParticle::OnBehaviourPlay(timeline::Playable, const timeline::FrameData&) {
  catalog::Handle op = catalog::Catalog::InstantiateAsync(catalog::Key::Text(effectTemplate), root.Get(), false);
  // Stored before the callback is registered, because the callback compares its operation with
  // this one.
  _handle = op;
  // Held weakly: the handle is the behaviour's, and one released on leaving the clip makes no instance.
  std::weak_ptr<ZVPlayParticle> self = std::static_pointer_cast<ZVPlayParticle>(shared_from_this());
  op->OnCompleted([self](const catalog::Handle& done) {
    auto me = self.lock();
    // Ignores a completion whose behaviour is gone, whose clip was left, or which belongs to an
    // earlier entry.
    if (!me || me->_handle != done || !done->IsValid()) return;
    auto* go = dynamic_cast<engine::GameObject*>(done->Result());
    if (done->Status() != catalog::OperationStatus::Succeeded || !go) {
      engine::Log::Error("ZVPlayParticle: cannot instantiate the effect \"" + me->effectTemplate +
                         "\": " + done->OperationException());
      // The failed operation stays in `_handle` until pause releases it.
      return;
    }
    me->inst = engine::Ref<engine::GameObject>(go);
    go->SetActive(false);
  });
}

void ZVPlayParticle::ProcessFrame(timeline::Playable, const timeline::FrameData&, engine::Object*) {
  if (engine::GameObject* go = inst.Get()) go->SetActive(true);
}

void ZVPlayParticle::OnBehaviourPause(timeline::Playable, const timeline::FrameData&) {
  if (_handle && _handle->IsValid()) catalog::Catalog::Release(_handle);
  _handle.reset();
  inst = nullptr;
}

}  // namespace skill
