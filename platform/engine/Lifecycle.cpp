#include "platform/engine/Lifecycle.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/Log.h"

namespace engine {

namespace {

// The object and its descendants, parents first.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i)->gameObject(), out);
}

std::vector<Ref<Component>> ComponentsOf(const std::vector<GameObject*>& objects) {
  std::vector<Ref<Component>> out;
  for (GameObject* go : objects)
    for (Component* c : go->GetComponents<Component>()) out.emplace_back(c);
  return out;
}

void StopRoutinesOf(Component* c) {
  if (auto* s = dynamic_cast<ScriptComponent*>(c)) s->StopAllRoutines();
}

}  // namespace

// Once per component, and only for one whose Awake ran; a component destroyed on its own whose OnDestroy
// destroys its object is not called twice.
void Lifecycle::CallOnDestroy(Component* c) {
  if (!c->awoken_ || c->destroy_called_) return;
  c->destroy_called_ = true;
  if (auto* s = dynamic_cast<ScriptComponent*>(c)) Call(c, "OnDestroy", [s] { s->OnDestroy(); });
}

void Lifecycle::Report(const Ref<Component>& c, const char* what, std::string_view message) {
  std::string where = c ? "\"" + c->GetName() + "\"" : std::string("a destroyed object");
  Log::Exception(std::string(message) + "\n  in " + what + " of " + where);
}

bool Lifecycle::ActiveAndEnabled(const Behaviour* b) {
  const GameObject* go = b->game_object_;
  return b->enabled_ && !b->destroying_ && go && !go->destroying_ && go->activeInHierarchy();
}

void Lifecycle::Refresh(Component* c) {
  GameObject* go = c->game_object_;
  if (!c->awoken_) {
    if (c->destroying_ || !go->activeInHierarchy()) return;
    c->awoken_ = true;
    if (auto* s = dynamic_cast<ScriptComponent*>(c)) {
      Ref<Component> ref(c);
      Call(c, "Awake", [s] { s->Awake(); });
      if (!ref) return;
    }
  }
  auto* b = dynamic_cast<Behaviour*>(c);
  if (!b) return;
  bool want = ActiveAndEnabled(b);
  if (want == c->enable_called_) return;
  c->enable_called_ = want;
  // Routines end with the object's activation, not with the component's own flag.
  if (!want && !go->activeInHierarchy()) StopRoutinesOf(c);
  if (auto* s = dynamic_cast<ScriptComponent*>(c)) {
    if (want)
      Call(c, "OnEnable", [s] { s->OnEnable(); });
    else
      Call(c, "OnDisable", [s] { s->OnDisable(); });
  }
}

void Lifecycle::RefreshTree(GameObject* go) {
  std::vector<GameObject*> objects;
  Collect(go, objects);
  for (auto& ref : ComponentsOf(objects))
    if (Component* c = ref.Get()) Refresh(c);
}

void Lifecycle::DestroyComponent(Component* c) {
  if (c->destroying_) return;
  GameObject* go = c->game_object_;
  c->destroying_ = true;
  Ref<Component> ref(c);
  Refresh(c);  // OnDisable when it was enabled
  if (!ref) return;
  StopRoutinesOf(c);
  CallOnDestroy(c);
  if (!ref) return;
  c->MarkDestroyed();
  auto& list = go->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it == list.end()) return;
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
  owned.reset();  // after the list no longer holds it, so that its destructor sees a consistent object
}

void Lifecycle::DestroyObject(GameObject* go) {
  if (go->destroying_) return;
  std::vector<GameObject*> objects;
  Collect(go, objects);
  std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
  for (GameObject* o : objects) o->destroying_ = true;

  auto components = ComponentsOf(objects);
  for (auto& ref : components) {
    Component* c = ref.Get();
    if (!c) continue;
    c->destroying_ = true;
    Refresh(c);
  }
  for (auto& ref : components)
    if (Component* c = ref.Get()) StopRoutinesOf(c);
  for (auto& ref : components)
    if (Component* c = ref.Get()) CallOnDestroy(c);

  // Free the set. It cannot have changed during the calls: objects being destroyed take no new children
  // and cannot be moved.
  if (!refs.front()) return;  // a callback destroyed it already
  Scene* scene = go->scene_;
  Transform* t = go->transform();
  if (Transform* p = t->parent_) {
    std::erase(p->children_, t);
  } else {
    std::erase(scene->roots_, go);
  }
  for (auto& ref : components)
    if (Component* c = ref.Get()) c->MarkDestroyed();
  for (auto& ref : refs)
    if (GameObject* o = ref.Get()) o->MarkDestroyed();
  // Out of the scene's list first, so that their destructors see a consistent scene.
  auto& all = scene->objects_;
  auto dead = std::stable_partition(all.begin(), all.end(), [](auto& o) { return o->IsAlive(); });
  std::vector<std::unique_ptr<GameObject>> doomed(std::make_move_iterator(dead), std::make_move_iterator(all.end()));
  all.erase(dead, all.end());
}

}  // namespace engine
