// Copies of scene objects, and destruction after a delay of game time.
#include <string>
#include <vector>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Particles.h"
#include "tests/support/EngineFixture.h"

namespace engine_test {

using namespace engine;
using namespace testing_support;

namespace {

// Copied with its values; notes what it held at its creation call.
struct Tinted : ScriptComponent {
  ~Tinted() override;
  Color tint;
  Ref<Transform> anchor;
  Color tintAtAwake;
  void Awake() override { tintAtAwake = tint; }
  void CopyFrom(const Tinted& o) {
    tint = o.tint;
    anchor = o.anchor;
  }
};
Tinted::~Tinted() = default;
const DeclareKind<Tinted> kTintedKind("TestTinted");

// Declared, but not copyable: the copy gets a new one.
struct Counter : ScriptComponent {
  ~Counter() override;
  int count = 0;
};
Counter::~Counter() = default;
const DeclareKind<Counter> kCounterKind("TestCounter");

// No kind at all.
struct Stranger : ScriptComponent {};

using InstantiateTest = EngineFixture;

TEST_F(InstantiateTest, ACopyOfATree) {
  GameObject* original = GameObject::Create("torch");
  original->SetLayer(8);
  original->SetTag("Light");
  original->transform()->SetLocalPosition({1, 2, 3});
  original->transform()->SetLocalScale({2, 2, 2});
  GameObject* flame = GameObject::Create("flame", original->transform());
  flame->transform()->SetLocalPosition({0, 1, 0});
  GameObject* smoke = GameObject::Create("smoke", original->transform());
  smoke->SetActive(false);
  auto* tinted = original->AddComponent<Tinted>([&](Tinted& t) {
    t.tint = {1, 0.5f, 0, 1};
    t.anchor = flame->transform();
  });
  tinted->SetEnabled(false);
  original->AddComponent<Counter>()->count = 5;
  flame->AddComponent<ParticleSystem>()->startSize = 3;
  original->AddComponent<Stranger>();

  LogCapture log;
  GameObject* holder = GameObject::Create("holder");
  holder->transform()->SetPosition({10, 0, 0});
  GameObject* copy = GameObject::Instantiate(*original, holder->transform());
  EXPECT_EQ(copy->GetName(), "torch(Clone)");
  EXPECT_EQ(copy->transform()->parent(), holder->transform());
  EXPECT_EQ(copy->transform()->position(), (Vector3{11, 2, 3}));  // local values under the new parent
  EXPECT_EQ(copy->layer(), 8);
  EXPECT_EQ(copy->tag(), "Light");
  ASSERT_EQ(copy->transform()->childCount(), 2);
  Transform* copyFlame = copy->transform()->Find("flame");
  ASSERT_NE(copyFlame, nullptr);
  EXPECT_EQ(copyFlame->localPosition(), (Vector3{0, 1, 0}));
  EXPECT_FALSE(copy->transform()->Find("smoke")->gameObject()->activeSelf());
  EXPECT_TRUE(copy->activeSelf());

  auto* t = copy->GetComponent<Tinted>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->tint, (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(t->tintAtAwake, (Color{1, 0.5f, 0, 1}));  // the creation call saw the copied values
  EXPECT_FALSE(t->enabled());
  EXPECT_EQ(t->anchor, flame->transform());  // references stay as they are
  EXPECT_EQ(copy->GetComponent<Counter>()->count, 0);  // no CopyFrom: a new one
  EXPECT_EQ(copyFlame->gameObject()->GetComponent<ParticleSystem>()->startSize, 1);
  EXPECT_EQ(copy->GetComponent<Stranger>(), nullptr);
  EXPECT_TRUE(log.Contains("has no kind to copy it by"));

  // An inactive original gives an inactive copy, whose components wait for its activation.
  original->SetActive(false);
  GameObject* second = GameObject::Instantiate(*original);
  EXPECT_EQ(second->transform()->parent(), nullptr);
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(second->GetComponent<Tinted>()->tintAtAwake, Color{});
  second->SetActive(true);
  EXPECT_EQ(second->GetComponent<Tinted>()->tintAtAwake, (Color{1, 0.5f, 0, 1}));
}

TEST_F(InstantiateTest, DestroyAfterADelayOfGameTime) {
  GameObject* go = GameObject::Create("spark");
  Ref<GameObject> ref(go);
  Time::SetTimeScale(0.5);
  Object::Destroy(go, 1.0);
  Frames(3, 0.5);  // 0.75 s of game time
  EXPECT_TRUE(ref);
  Frame(0.5);
  EXPECT_FALSE(ref);
  Time::SetTimeScale(1);

  // Destroyed in between: left alone; no delay: at the frame's end.
  GameObject* early = GameObject::Create("early");
  Object::Destroy(early, 0.5);
  Object::DestroyImmediate(early);
  Frames(30);
  GameObject* now = GameObject::Create("now");
  Ref<GameObject> nowRef(now);
  Object::Destroy(now, 0);
  EXPECT_TRUE(nowRef);
  Frame();
  EXPECT_FALSE(nowRef);
}

}  // namespace

}  // namespace engine_test
