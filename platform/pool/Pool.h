// The object pool: named pools that hand out copies of template objects and take them back for reuse,
// so that short-lived objects (one-shot sounds, effects) are not made and destroyed again and again.
//
// A pool is a component on a scene object of its name; its instances live under that object, inactive
// while despawned. A pool made through Pools::Create sits in the running scene and goes with it (loading
// another scene destroys it and its instances; Create then makes a new one). Spawning and despawning
// tell the instance's components that take pool messages (OnSpawned right after it is shown, OnDespawned
// right before it is hidden), through the engine's message delivery. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace pool {

class SpawnPool;

class PoolReceiver {
 public:
  virtual ~PoolReceiver() = default;
  virtual void OnSpawned(SpawnPool& /*pool*/) {}
  virtual void OnDespawned(SpawnPool& /*pool*/) {}
};

class SpawnPool final : public engine::ScriptComponent {
 public:
  ~SpawnPool() override;

  // Set before creation; empty: the object's name. A second live pool of a name is an error logged at its
  // creation, and it is not registered.
  std::string poolName;

  // A despawned instance of `prefab` when the pool holds one, else a new copy (GameObject::Instantiate)
  // under the pool's object; placed at the template's world position and rotation, shown, then told
  // OnSpawned. Throws std::invalid_argument for no template.
  engine::Transform* Spawn(engine::Transform* prefab);
  // OnDespawned, then hidden (and put back under the pool's object) for reuse. An instance this pool did
  // not spawn, or that is despawned already, is an error logged; false.
  bool Despawn(engine::Transform* instance);
  // The same after `seconds` of scaled time (0 or less: now), unless it was despawned in between (also
  // when it was spawned again since: a timer belongs to one spawn).
  void Despawn(engine::Transform* instance, double seconds);
  bool IsSpawned(const engine::Transform* instance) const;
  size_t spawnedCount() const;
  size_t despawnedCount() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Item {
    engine::Ref<engine::Transform> prefab;
    engine::Ref<engine::Transform> instance;
    bool spawned = false;
    uint64_t spawn = 0;  // which spawn of the instance this is
  };
  Item* Find(const engine::Transform* instance);
  const Item* Find(const engine::Transform* instance) const;
  engine::Routine DespawnLater(engine::Ref<engine::Transform> instance, uint64_t spawn, double seconds);

  std::vector<Item> items_;
};

class Pools {
 public:
  // The live pool of that name, or a new one on a new scene object of that name at the scene's roots.
  // Throws std::logic_error without a running engine.
  static SpawnPool* Create(std::string_view name);
  // The live pool of that name; none when there is none.
  static SpawnPool* Find(std::string_view name);
};

}  // namespace pool
