// Layers, turning by axes, the shared random generator, legacy animation, particle records and the
// component kinds scripts and templates find components by.
#include <stdexcept>

#include "platform/engine/Animation.h"
#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Random.h"
#include "tests/support/EngineFixture.h"

namespace engine_test {

using namespace engine;
using namespace testing_support;

namespace {

using SceneExtrasTest = EngineFixture;

TEST_F(SceneExtrasTest, LayersAndTheirNames) {
  GameObject* go = GameObject::Create("a");
  EXPECT_EQ(go->layer(), 0);
  go->SetLayer(31);
  EXPECT_EQ(go->layer(), 31);
  // Layers run from 0 to 31, one bit each in a 32-bit mask; a refused value leaves the old layer
  // in place.
  for (int bad : {-1, 32, 1000}) {
    EXPECT_THROW(go->SetLayer(bad), std::out_of_range) << bad;
    EXPECT_EQ(go->layer(), 31);
  }

  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
  EXPECT_EQ(LayerMask::LayerToName(8), "Ground");
  EXPECT_EQ(LayerMask::NameToLayer("Water"), -1);
  // A name without a layer adds no bit: the mask is 256 for Ground plus 1 for Default.
  EXPECT_EQ(LayerMask::GetMask({"Ground", "Default", "Water"}), (1 << 8) | 1);

  LogCapture log;
  // The setting replaces the default names instead of adding to them, so Ground becomes unknown. A
  // bad entry is skipped and logged without spoiling the good ones, and logged once in spite of
  // the repeated lookups.
  Settings::Set("engine.layer_names", std::string("0=Default,4=Water,x=Bad,40=Far,=None,9="));
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_EQ(log.Count("engine.layer_names: entry"), 4u);  // x=Bad, 40=Far, =None, 9=
  // Settings are shared by the process; left in place, this value would rename layers for later
  // tests.
  Settings::Remove("engine.layer_names");
}

TEST_F(SceneExtrasTest, UpRightAndRotate) {
  Transform* t = GameObject::Create("a")->transform();
  struct Case {
    const char* name;
    bool up;  // else right
    Vector3 dir;
  };
  const Case cases[] = {
      {"up sideways", true, {1, 0, 0}},  {"up down", true, {0, -3, 0}}, {"up tilted", true, {0, 1, 1}},
      {"right back", false, {0, 0, -1}}, {"right left", false, {-2, 0, 0}},
  };
  for (const Case& c : cases) {
    // Each row turns from no rotation. Up to straight down is the hard one: opposite directions
    // have no single axis of turning between them.
    t->SetRotation({});
    if (c.up) {
      t->SetUp(c.dir);
      EXPECT_TRUE(Near(t->up(), c.dir.Normalized())) << c.name;
    } else {
      t->SetRight(c.dir);
      EXPECT_TRUE(Near(t->right(), c.dir.Normalized())) << c.name;
    }
  }
  t->SetRotation(Quaternion::Euler(0, 30, 0));
  Quaternion before = t->rotation();
  // A zero or nearly zero direction says nothing about where to turn, so the 30 degree yaw must
  // stay exactly as it was.
  t->SetUp({});
  t->SetRight({0, 0.000001f, 0});
  EXPECT_EQ(t->rotation(), before);

  // A child turned about its own axes or the world's.
  GameObject* parent = GameObject::Create("p");
  // The yaw of 90 degrees turns the child's forward to world x and its right to world -z, which
  // makes the two kinds of Rotate differ below: its forward ends up pointing down in its own
  // space, but stays along x in world space.
  parent->transform()->SetLocalEulerAngles({0, 90, 0});
  Transform* c = GameObject::Create("c", parent->transform())->transform();
  c->Rotate({90, 0, 0});  // pitch about its own right axis, which the parent turned to -z
  EXPECT_TRUE(Near(c->forward(), {0, -1, 0}));
  c->SetLocalRotation({});
  c->Rotate({90, 0, 0}, Transform::Space::World);  // about the world's x axis, along which it looks
  EXPECT_TRUE(Near(c->forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(c->up(), {0, 0, 1}));
}

TEST_F(SceneExtrasTest, SharedRandomGenerator) {
  Random::InitState(42);
  float a[5], b[5];
  for (float& v : a) v = Random::Range(-32, 32);
  Random::InitState(42);
  // The same seed must repeat the same values exactly; the generator is shared, so a draw by other
  // code after InitState would shift them.
  for (float& v : b) v = Random::Range(-32, 32);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i], b[i]);
  for (int i = 0; i < 20000; ++i) {
    float v = Random::Range(-32, 32);
    ASSERT_GE(v, -32);
    ASSERT_LE(v, 32);
    float w = Random::Range(5, 1);  // either order
    ASSERT_GE(w, 1);
    ASSERT_LE(w, 5);
    float u = Random::value();
    ASSERT_GE(u, 0);
    ASSERT_LE(u, 1);
  }
  EXPECT_EQ(Random::Range(3, 3), 3);
}

TEST_F(SceneExtrasTest, LegacyAnimationStates) {
  auto* walk = Resources::Create<AnimationClip>("walk", 1.5f);
  auto* jump = Resources::Create<AnimationClip>("jump", 0.5f);
  Animation* anim = GameObject::Create("a")->AddComponent<Animation>();
  EXPECT_FALSE(anim->Play());  // no default clip yet
  anim->SetClip(walk);
  anim->AddClip(jump, "hop");
  EXPECT_EQ(anim->GetClipCount(), 2);
  AnimationState* s = anim->GetState("walk");
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->length(), 1.5f);
  EXPECT_EQ(anim->GetState("jump"), nullptr);  // states go by the name they were given
  ASSERT_NE(anim->GetState("hop"), nullptr);

  // Starts at the end with speed -1, for playing backwards. Play must keep this time rather than
  // rewind to 0.
  s->SetTime(s->length());
  s->SetSpeed(-1);
  EXPECT_TRUE(anim->Play());
  EXPECT_TRUE(anim->IsPlaying("walk"));
  EXPECT_TRUE(s->enabled());
  EXPECT_FLOAT_EQ(s->time(), 1.5f);
  EXPECT_TRUE(anim->Play("hop"));
  EXPECT_FALSE(s->enabled());
  // An unknown name fails without stopping what already plays.
  EXPECT_FALSE(anim->Play("nothing"));
  EXPECT_TRUE(anim->IsPlaying("hop"));
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());

  // The states go with their component, and the Ref turns empty instead of dangling.
  Ref<AnimationState> kept(s);
  Object::DestroyImmediate(anim->gameObject());
  EXPECT_FALSE(kept);
  // Clips are resources of their own: jump outlives the Animation that used it, so one clip
  // remains once walk is destroyed.
  Object::DestroyImmediate(walk);
  EXPECT_EQ(Resources::LiveCount<AnimationClip>(), 1u);
}

TEST_F(SceneExtrasTest, ParticleSimulationRecord) {
  GameObject* root = GameObject::Create("fx");
  GameObject* child = GameObject::Create("spark", root->transform());
  child->SetActive(false);
  auto* a = root->AddComponent<ParticleSystem>();
  auto* b = child->AddComponent<ParticleSystem>();
  a->Simulate(0.5f);
  EXPECT_FLOAT_EQ(a->time(), 0.5f);
  EXPECT_FLOAT_EQ(b->time(), 0.5f);  // children, inactive ones too
  // The second argument includes children and the third restarts. Without a restart 0.5 + 0.25
  // gives 0.75 on both; the last call restarts a at 1 and leaves b at 0.75.
  a->Simulate(0.25f, true, false);
  EXPECT_FLOAT_EQ(a->time(), 0.75f);
  a->Simulate(1, false, true);
  EXPECT_FLOAT_EQ(a->time(), 1);
  EXPECT_FLOAT_EQ(b->time(), 0.75f);
}

TEST_F(SceneExtrasTest, FindByNameOrPathOverActiveObjects) {
  GameObject* stage = GameObject::Create("stage");
  GameObject* hidden = GameObject::Create("hero", stage->transform());
  hidden->SetActive(false);
  GameObject* other = GameObject::Create("other");
  GameObject* hero = GameObject::Create("hero", other->transform());
  GameObject* hand = GameObject::Create("hand", hero->transform());
  GameObject* lone = GameObject::Create("hand");
  GameObject* off = GameObject::Create("off");
  GameObject::Create("inside", off->transform());
  off->SetActive(false);
  struct Case {
    const char* name;
    const char* query;
    GameObject* found;
  };
  // The search goes through a root's whole subtree before the next root, so the hand under other
  // comes before lone. The hero under stage is skipped as inactive. A path may begin below a root,
  // but a leading slash ties it to one. inside is missed because its parent is inactive.
  const Case cases[] = {
      {"first active of the name", "hero", hero},
      {"depth first before later roots", "hand", hand},
      {"a path", "hero/hand", hand},
      {"a path from a root", "/other/hero/hand", hand},
      {"a rooted path needs a root", "/hero/hand", nullptr},
      {"a root by itself", "/hand", lone},
      {"under an inactive object", "off/inside", nullptr},
      {"inactive", "off", nullptr},
      {"no such name", "villain", nullptr},
      {"empty", "", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(GameObject::Find(c.query), c.found) << c.name;
}

struct Abstract : ScriptComponent {
  virtual void Hook() = 0;
};
struct Concrete : Abstract {
  void Hook() override {}
};

TEST_F(SceneExtrasTest, ComponentKindsByName) {
  const ComponentKind* collider = ComponentKinds::Find("Collider");
  ASSERT_NE(collider, nullptr);
  ASSERT_NE(collider->fields.Find("isTrigger"), nullptr);
  ComponentKinds::Join<Concrete>("Collider");  // a declared kind keeps its fields
  EXPECT_NE(ComponentKinds::Find("Collider")->fields.Find("isTrigger"), nullptr);

  ComponentKinds::Join<Abstract>("TestAbstract");
  ComponentKinds::Join<Concrete>("TestConcrete");
  ComponentKinds::Join<Transform>("TestTransform");
  // Abstract cannot be constructed and a Transform comes with its object, so neither kind can be
  // added; add is null and must be tested before a call.
  EXPECT_EQ(ComponentKinds::Find("TestAbstract")->add, nullptr);
  EXPECT_EQ(ComponentKinds::Find("TestTransform")->add, nullptr);
  EXPECT_EQ(ComponentKinds::Find("Nothing"), nullptr);

  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->transform());
  child->SetActive(false);
  Component* made = ComponentKinds::Find("TestConcrete")->add(*child);
  ASSERT_NE(dynamic_cast<Concrete*>(made), nullptr);
  const ComponentKind& base = *ComponentKinds::Find("TestAbstract");
  EXPECT_EQ(ComponentKinds::Get(*child, base), made);  // a derived kind is found by its base
  // The child is inactive, so it is searched when the last argument is true and skipped otherwise.
  EXPECT_EQ(ComponentKinds::GetInChildren(*root, base, false), nullptr);
  EXPECT_EQ(ComponentKinds::GetInChildren(*root, base, true), made);
  EXPECT_EQ(ComponentKinds::Get(*root, *ComponentKinds::Find("TestTransform")), root->transform());
}

}  // namespace
}  // namespace engine_test
