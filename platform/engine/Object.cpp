/*
 * Gives each object its id and shared life token, and routes destruction: a running engine queues
 * the request, otherwise it happens directly. The delayed form is a routine that ends in the plain
 * Destroy.
 */
#include "platform/engine/Object.h"

#include <atomic>

#include "platform/engine/Engine.h"
#include "platform/engine/Lifecycle.h"

namespace engine {

namespace {
// Atomic, so objects constructed on different threads still get distinct ids.
std::atomic<int64_t> g_nextId{1};
}

Object::Object() : life_(std::make_shared<Life>()), id_(g_nextId++) {}

Object::~Object() { life_->alive = false; }

void Object::Destroy(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  if (Engine* e = Engine::Current(); e && e->isRunning())
    e->QueueDestroy(obj);
  else
    obj->DestroyNow();
}

namespace {
// Holds a Ref, not a pointer: if the object dies during the wait, Get() gives null and Destroy
// ignores it.
Routine DestroyLater(Ref<Object> obj, double seconds) {
  co_await WaitForSeconds{seconds};
  Object::Destroy(obj.Get());
}
}  // namespace

void Object::Destroy(Object* obj, double seconds) {
  if (!obj || !obj->IsAlive()) return;
  Engine* e = Engine::Current();
  // Written as a negation so that NaN also counts as no delay.
  if (!(seconds > 0) || !e || !e->isRunning()) {
    Destroy(obj);
    return;
  }
  e->StartRoutine(DestroyLater(Ref<Object>(obj), seconds).SetName("Destroy " + obj->GetName()));
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  obj->DestroyNow();
}

void Object::DontDestroyOnLoad(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  if (go) Lifecycle::SetPersistent(go->transform()->root()->gameObject());
}

}  // namespace engine
