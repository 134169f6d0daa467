// Named pools: create-or-get, spawning that reuses despawned instances, timed despawns, the pool
// messages, and pools that go with their scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/pool/Pool.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using pool::Pools;
using pool::SpawnPool;

// Notes its creation call and the pool messages.
struct Pooled : engine::ScriptComponent, pool::PoolReceiver {
  ~Pooled() override;
  static inline std::vector<std::string>* notes = nullptr;
  void Awake() override { notes->push_back("awake"); }
  void OnSpawned(SpawnPool& p) override { notes->push_back("spawned from " + p.poolName); }
  void OnDespawned(SpawnPool& p) override {
    notes->push_back(std::string("despawned while ") + (gameObject()->activeSelf() ? "shown" : "hidden"));
    if (spawnOnDespawn) spawnedThen = p.Spawn(spawnOnDespawn);
  }
  static inline Transform* spawnOnDespawn = nullptr;
  static inline Transform* spawnedThen = nullptr;
};
Pooled::~Pooled() = default;
const engine::DeclareKind<Pooled> kPooledKind("TestPooled");

class PoolTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Pooled::notes = &notes;
    GameObject* t = GameObject::Create("spark");
    t->transform()->SetPosition({1, 2, 3});
    t->AddComponent<Pooled>();
    t->SetActive(false);  // a hidden template in the scene
    prefab = t->transform();
    notes.clear();  // the template's own creation call
  }
  void TearDown() override {
    engine.reset();
    Pooled::notes = nullptr;
  }
  std::vector<std::string> notes;
  Transform* prefab = nullptr;
};

TEST_F(PoolTest, CreateOrGetByName) {
  EXPECT_EQ(Pools::Find("Fx"), nullptr);
  SpawnPool* fx = Pools::Create("Fx");
  EXPECT_EQ(fx->poolName, "Fx");
  EXPECT_EQ(fx->GetName(), "Fx");
  EXPECT_EQ(Pools::Create("Fx"), fx);
  EXPECT_EQ(Pools::Find("Fx"), fx);
  EXPECT_NE(Pools::Create("Other"), fx);

  // A second pool of the name made by scene data is refused.
  engine::LogCapture log;
  GameObject::Create("Fx")->AddComponent<SpawnPool>();
  EXPECT_TRUE(log.Contains("a pool named Fx exists already"));
  EXPECT_EQ(Pools::Find("Fx"), fx);
}

TEST_F(PoolTest, SpawnReusesADespawnedInstance) {
  SpawnPool* p = Pools::Create("Fx");
  Transform* a = p->Spawn(prefab);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, prefab);
  EXPECT_EQ(a->parent(), p->transform());
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->position(), (engine::Vector3{1, 2, 3}));
  EXPECT_TRUE(p->IsSpawned(a));
  EXPECT_EQ(notes, (std::vector<std::string>{"awake", "spawned from Fx"}));

  a->SetPosition({9, 9, 9});
  EXPECT_TRUE(p->Despawn(a));
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_FALSE(p->IsSpawned(a));
  EXPECT_EQ(p->despawnedCount(), 1u);

  Transform* b = p->Spawn(prefab);
  EXPECT_EQ(b, a);  // the same instance again, at the template's place
  EXPECT_EQ(b->position(), (engine::Vector3{1, 2, 3}));
  Transform* c = p->Spawn(prefab);  // none free: a new one
  EXPECT_NE(c, a);
  EXPECT_EQ(p->spawnedCount(), 2u);
  EXPECT_EQ(notes, (std::vector<std::string>{"awake", "spawned from Fx", "despawned while shown", "spawned from Fx",
                                             "awake", "spawned from Fx"}));

  engine::LogCapture log;
  EXPECT_FALSE(p->Despawn(prefab));
  EXPECT_TRUE(log.Contains("pool Fx: \"spark\" is not spawned from it"));
  EXPECT_TRUE(p->Despawn(c));
  EXPECT_FALSE(p->Despawn(c));
  EXPECT_THROW(p->Spawn(nullptr), std::invalid_argument);

  // A spawn from a despawn message does not get the instance that is leaving.
  Pooled::spawnOnDespawn = prefab;
  EXPECT_TRUE(p->Despawn(a));
  Pooled::spawnOnDespawn = nullptr;
  EXPECT_NE(Pooled::spawnedThen, a);
  EXPECT_TRUE(p->IsSpawned(Pooled::spawnedThen));
  EXPECT_FALSE(p->IsSpawned(a));
  EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(PoolTest, TimedDespawnsOnScaledTimeBelongToOneSpawn) {
  SpawnPool* p = Pools::Create("Fx");
  Transform* a = p->Spawn(prefab);
  engine::Time::SetTimeScale(0.5);
  p->Despawn(a, 1.0);
  Frames(3, 0.5);  // 0.75 s of game time
  EXPECT_TRUE(p->IsSpawned(a));
  Frame(0.5);
  EXPECT_FALSE(p->IsSpawned(a));
  engine::Time::SetTimeScale(1);

  // Despawned and spawned again before its timer: the old timer leaves the new spawn alone.
  Transform* b = p->Spawn(prefab);
  ASSERT_EQ(b, a);
  p->Despawn(b, 0.5);
  p->Despawn(b);
  Transform* again = p->Spawn(prefab);
  ASSERT_EQ(again, a);
  Frames(30, 0.1);
  EXPECT_TRUE(p->IsSpawned(again));

  p->Despawn(again, 0);  // no delay: now
  EXPECT_FALSE(p->IsSpawned(again));
}

TEST_F(PoolTest, APoolGoesWithItsScene) {
  SpawnPool* p = Pools::Create("Fx");
  engine::Ref<Transform> a(p->Spawn(prefab));
  engine->LoadScene("next");
  EXPECT_EQ(Pools::Find("Fx"), nullptr);
  EXPECT_FALSE(a);
  SpawnPool* fresh = Pools::Create("Fx");
  EXPECT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->spawnedCount(), 0u);
}

}  // namespace
