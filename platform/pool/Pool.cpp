/*
 * Lends out copies of template objects and takes them back for reuse. Awake enters a pool by name
 * in a registry that Pools reads; Spawn reuses or adds an item, and Despawn marks it free without
 * destroying the copy. Engine calls and receivers run in the middle of both and may destroy the
 * instance or call back into the pool, so state is set before such calls and handles are tested
 * after them. Items whose instance is gone are dropped only in Spawn, so the counts skip them.
 */
#include "platform/pool/Pool.h"

#include <map>
#include <stdexcept>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Message.h"

namespace pool {

namespace {

const engine::DeclareKind<SpawnPool> kSpawnPoolKind("SpawnPool", engine::Fields<SpawnPool>()
                                                                     .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                                     .Add<&SpawnPool::poolName>("poolName")
                                                                     .table);

std::map<std::string, engine::Ref<SpawnPool>, std::less<>>& Registry() {
  static std::map<std::string, engine::Ref<SpawnPool>, std::less<>> pools;
  return pools;
}

void Tell(engine::Transform* instance, SpawnPool& pool, const char* what, void (PoolReceiver::*handler)(SpawnPool&)) {
  engine::SendToReceivers<PoolReceiver>(
      instance->gameObject(), what, [](PoolReceiver&) { return true; }, [&](PoolReceiver& r) { (r.*handler)(pool); });
}

}  // namespace

SpawnPool::~SpawnPool() = default;

void SpawnPool::Awake() {
  if (poolName.empty()) poolName = GetName();
  auto& reg = Registry();
  auto it = reg.find(poolName);
  // An entry whose pool is gone does not block the name; it is overwritten below.
  if (it != reg.end() && it->second) {
    engine::Log::Error("a pool named " + poolName + " exists already; \"" + GetName() + "\" is not registered");
    return;
  }
  reg[poolName] = engine::Ref<SpawnPool>(this);
}

void SpawnPool::OnDestroy() {
  auto& reg = Registry();
  auto it = reg.find(poolName);
  // A pool refused in Awake can carry the same poolName as the registered one, so it must not
  // erase that entry when it goes.
  if (it != reg.end() && (!it->second || it->second.Get() == this)) reg.erase(it);
}

SpawnPool::Item* SpawnPool::Find(const engine::Transform* instance) {
  // Without the null test, a null argument would match an item whose instance is gone, as Get()
  // gives null there.
  for (Item& i : items_)
    if (instance && i.instance.Get() == instance) return &i;
  return nullptr;
}

const SpawnPool::Item* SpawnPool::Find(const engine::Transform* instance) const {
  return const_cast<SpawnPool*>(this)->Find(instance);
}

engine::Transform* SpawnPool::Spawn(engine::Transform* prefab) {
  if (!prefab) throw std::invalid_argument("pool " + poolName + ": Spawn needs a template");
  // Must come before the search, which dereferences the instance of free items.
  std::erase_if(items_, [](const Item& i) { return !i.instance; });
  Item* item = nullptr;
  // One still shown is being despawned right now (a spawn from its OnDespawned): not free yet.
  for (Item& i : items_)
    if (!i.spawned && i.prefab.Get() == prefab && !i.instance->gameObject()->activeSelf()) {
      item = &i;
      break;
    }
  if (!item) {
    engine::GameObject* copy = engine::GameObject::Instantiate(*prefab->gameObject(), transform());
    items_.push_back({engine::Ref<engine::Transform>(prefab), engine::Ref<engine::Transform>(copy->transform())});
    item = &items_.back();
  }
  // Copied because the calls below can destroy the instance, or spawn again and grow items_, which
  // would leave item dangling.
  engine::Ref<engine::Transform> instance = item->instance;
  // Marked before SetActive and OnSpawned, so a nested Spawn cannot hand out the same instance.
  item->spawned = true;
  ++item->spawn;
  if (!instance) return nullptr;  // its creation calls destroyed it
  instance->SetPosition(prefab->position());
  instance->SetRotation(prefab->rotation());
  instance->gameObject()->SetActive(true);
  if (instance) Tell(instance.Get(), *this, "OnSpawned", &PoolReceiver::OnSpawned);
  return instance.Get();
}

bool SpawnPool::Despawn(engine::Transform* instance) {
  Item* item = Find(instance);
  if (!item || !item->spawned) {
    engine::Log::Error("pool " + poolName + ": " + (instance ? "\"" + instance->GetName() + "\"" : std::string("none")) +
                       " is not spawned from it");
    return false;
  }
  // Cleared first, so a second Despawn from OnDespawned is refused instead of recursing.
  item->spawned = false;
  engine::Ref<engine::Transform> ref(instance);
  Tell(instance, *this, "OnDespawned", &PoolReceiver::OnDespawned);
  if (!ref) return true;
  instance->gameObject()->SetActive(false);
  if (instance->parent() != transform()) instance->SetParent(transform(), false);
  return true;
}

void SpawnPool::Despawn(engine::Transform* instance, double seconds) {
  const Item* item = Find(instance);
  // Written as a negation so that NaN also despawns at once. Unknown or already free instances go
  // the same way, to have the error logged.
  if (!(seconds > 0) || !item || !item->spawned) {
    Despawn(instance);
    return;
  }
  StartRoutine(DespawnLater(engine::Ref<engine::Transform>(instance), item->spawn, seconds));
}

engine::Routine SpawnPool::DespawnLater(engine::Ref<engine::Transform> instance, uint64_t spawn, double seconds) {
  co_await engine::WaitForSeconds{seconds};
  // Looked up anew, since items_ may have changed during the wait. A timer set in spawn 1 finds
  // spawn 2 after a despawn and a respawn, and leaves the instance alone.
  const Item* item = Find(instance.Get());
  if (item && item->spawned && item->spawn == spawn) Despawn(instance.Get());
}

bool SpawnPool::IsSpawned(const engine::Transform* instance) const {
  const Item* item = Find(instance);
  return item && item->spawned;
}

size_t SpawnPool::spawnedCount() const {
  size_t n = 0;
  for (const Item& i : items_) n += i.instance && i.spawned;
  return n;
}

size_t SpawnPool::despawnedCount() const {
  size_t n = 0;
  for (const Item& i : items_) n += i.instance && !i.spawned;
  return n;
}

SpawnPool* Pools::Create(std::string_view name) {
  if (SpawnPool* p = Find(name)) return p;
  engine::GameObject* go = engine::GameObject::Create(std::string(name));
  return go->AddComponent<SpawnPool>([name](SpawnPool& p) { p.poolName = std::string(name); });
}

// The entry of a dead pool gives null as well, so Create makes a new pool, whose Awake replaces
// the entry.
SpawnPool* Pools::Find(std::string_view name) {
  auto& reg = Registry();
  auto it = reg.find(name);
  return it == reg.end() ? nullptr : it->second.Get();
}

}  // namespace pool
