// Particle and effect helpers: buff counts, effect speed, following, the tilt to the ground, particles on
// real time, start values that follow the scale, and the particle count overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Gui.h"
#include "platform/engine/Log.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Time.h"
#include "scene/BuffCtrl.h"
#include "scene/FightEffectCtrl.h"
#include "scene/ParticleFollow.h"
#include "scene/ParticleHelpers.h"
#include "tests/support/ComponentFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;
using testing_support::Near;

constexpr int kGround = 8;  // the layer "Ground" of the default layer names

using EffectsTest = testing_support::ComponentTest;

// Additive lights the first num effects and clamps the count, so 5 lights all three and -1 none.
// Single lights just the effect at position num, counted from one: 2 gives "-+-", while 4 and -2
// match no position and light nothing.
TEST_F(EffectsTest, BuffCountsInBothModes) {
  const struct {
    BuffCtrl::BuffMode mode;
    int num;
    const char* shown;  // one letter per effect: + active, - inactive
  } cases[] = {
      {BuffCtrl::BuffMode::Additive, 0, "---"},  {BuffCtrl::BuffMode::Additive, 2, "++-"},
      {BuffCtrl::BuffMode::Additive, 5, "+++"},  {BuffCtrl::BuffMode::Additive, -1, "---"},
      {BuffCtrl::BuffMode::Single, 0, "---"},    {BuffCtrl::BuffMode::Single, 1, "+--"},
      {BuffCtrl::BuffMode::Single, 2, "-+-"},    {BuffCtrl::BuffMode::Single, 3, "--+"},
      {BuffCtrl::BuffMode::Single, 4, "---"},    {BuffCtrl::BuffMode::Single, -2, "---"},
  };
  GameObject* host = GameObject::Create("buff");
  std::vector<GameObject*> effects;
  for (const char* n : {"e1", "e2", "e3"}) effects.push_back(GameObject::Create(n, host->transform()));
  auto* buff = host->AddComponent<BuffCtrl>([&](BuffCtrl& b) { b.effects.assign(effects.begin(), effects.end()); });
  for (auto& c : cases) {
    // All effects are switched on before each row, so a '-' shows that this SetBuffCount call
    // turned the effect off and not that an earlier row left it so.
    for (GameObject* e : effects) e->SetActive(true);
    buff->buffmode = c.mode;
    buff->SetBuffCount(c.num);
    std::string shown;
    for (GameObject* e : effects) shown += e->activeSelf() ? '+' : '-';
    EXPECT_EQ(shown, c.shown) << static_cast<int>(c.mode) << " " << c.num;
  }
}

TEST_F(EffectsTest, BuffCtrlAsScriptsSeeItAndADestroyedEffectRaises) {
  ASSERT_EQ(Run(R"(
    host = GameObject.New('buff')
    buff = host:AddComponent('BuffCtrl')
    a, b, c = GameObject.New('a'), GameObject.New('b'), GameObject.New('c')
    buff.effects = { a, b, c }
    mode = buff.buffmode
    buff:SetBuffCount(2)
  )"), "");
  EXPECT_EQ(Eval("tostring(mode)"), "Additive");
  EXPECT_EQ(Eval("BuffCtrl.BuffMode"), "nil");  // hidden: no table
  EXPECT_EQ(Eval("tostring(a.activeSelf) .. tostring(b.activeSelf) .. tostring(c.activeSelf)"), "truetruefalse");
  EXPECT_EQ(Eval("#buff.effects"), "3");
  // b is destroyed while the control still refers to it. The error counts from zero, so the entry
  // scripts reach as buff.effects[2] is reported as effects[1].
  EXPECT_EQ(Run("Object.DestroyImmediate(b)"), "");
  // The call works through the list in order and stops at the destroyed entry: a has been switched
  // off by then. c was already off after SetBuffCount(2), since only the first two were lit.
  EXPECT_EQ(RunError("buff:SetBuffCount(0)"), "effects[1] of BuffCtrl \"buff\" is none");
  EXPECT_EQ(Eval("a.activeSelf"), "false");  // set before the destroyed entry
  EXPECT_EQ(Eval("c.activeSelf"), "false");  // not reached
}

TEST_F(EffectsTest, EffectSpeedOverTheSystemsFoundAtCreation) {
  GameObject* fx = GameObject::Create("fx");
  auto* own = fx->AddComponent<ParticleSystem>();
  auto* child = GameObject::Create("spark", fx->transform())->AddComponent<ParticleSystem>();
  GameObject* off = GameObject::Create("off", fx->transform());
  auto* hidden = off->AddComponent<ParticleSystem>();
  // The child has to be inactive before FightEffectCtrl is added, because the search at creation
  // passes over inactive objects. Switched off later, it would already be in the list.
  off->SetActive(false);
  auto* ctrl = fx->AddComponent<FightEffectCtrl>();
  ASSERT_EQ(ctrl->_Particles.size(), 2u);  // not the one on the inactive child
  EXPECT_EQ(ctrl->_Particles[0], own);
  EXPECT_EQ(ctrl->_Particles[1], child);

  // The destroyed child keeps its place in _Particles, so SetEffectSpeed has to step over it. The
  // speed of hidden stays at 1 because it was never collected.
  engine::Object::DestroyImmediate(child->gameObject());
  ctrl->SetEffectSpeed(0.25f);
  EXPECT_EQ(own->simulationSpeed, 0.25f);
  EXPECT_EQ(hidden->simulationSpeed, 1);

  // A list set by scene data is kept.
  GameObject* other = GameObject::Create("other");
  other->AddComponent<ParticleSystem>();
  // The preset list names a system on another object. Init fills only an empty list, so it neither
  // replaces this entry nor adds the system that sits on "other" itself.
  auto* kept = other->AddComponent<FightEffectCtrl>([&](FightEffectCtrl& c) { c._Particles = {hidden}; });
  kept->Init();
  ASSERT_EQ(kept->_Particles.size(), 1u);
  EXPECT_EQ(kept->_Particles[0], hidden);

  SetGlobalObject("ctrl", kept);
  // The speed change goes through the list, so it reaches hidden although that system is on an
  // inactive object elsewhere. Emptying the list first is what lets Init search again.
  ASSERT_EQ(Run("ctrl:SetEffectSpeed(3); n = #ctrl._Particles; ctrl._Particles = {}; ctrl:Init()"), "");
  EXPECT_EQ(hidden->simulationSpeed, 3);
  EXPECT_EQ(Eval("n"), "1");
  EXPECT_EQ(Eval("#ctrl._Particles"), "1");  // refilled from its own object
}

TEST_F(EffectsTest, ParticleFollowKeepsTheOffset) {
  GameObject* target = GameObject::Create("hero");
  target->transform()->SetPosition({1, 0, 1});
  SetGlobalObject("hero", target->transform());
  ASSERT_EQ(Run(R"(
    fx = GameObject.New('fx')
    follow = fx:AddComponent('ParticleFollow')
    follow.target = hero
    follow.offset = { x = 0, y = 2, z = -1 }
  )"), "");
  // The position is target plus offset: (1, 0, 1) + (0, 2, -1) = (1, 2, 0), so y and z read "2,0".
  // After the move below it is (5, 1, 5) + (0, 2, -1) = (5, 3, 4).
  Frame();
  EXPECT_EQ(Eval("fx.transform.position.y .. ',' .. fx.transform.position.z"), "2,0");
  target->transform()->SetPosition({5, 1, 5});
  Frame();
  EXPECT_EQ(Eval("fx.transform.position.x .. ',' .. fx.transform.position.y .. ',' .. fx.transform.position.z"),
            "5,3,4");
  // The effect is moved by hand once the target is gone, so a follow step that still used the old
  // target would pull it away from 9.
  EXPECT_EQ(Run("follow.target = nil; fx.transform.position = { x = 9, y = 9, z = 9 }"), "");
  Frame();
  EXPECT_EQ(Eval("fx.transform.position.x"), "9");  // no target: it stays
  EXPECT_EQ(Eval("follow.offset.z"), "-1");
}

class AutoUpTest : public EffectsTest {
 protected:
  // Tilts a large plane by the given angles. The layer is a parameter so that a test can also lay
  // down a surface the probes must ignore.
  GameObject* Ground(const Vector3& euler, int layer = kGround) {
    GameObject* g = GameObject::Create("ground");
    g->SetLayer(layer);
    g->transform()->SetEulerAngles(euler);
    g->AddComponent<engine::PlaneCollider>([](engine::PlaneCollider& p) { p.size = {100, 100}; });
    return g;
  }
  // The position is set before the component is added, so any alignment done at creation already
  // starts from the right place.
  ParticleAutoUp* Effect(ParticleAutoUp::UpdateType type, const Vector3& at = {}) {
    GameObject* fx = GameObject::Create("fx");
    fx->transform()->SetPosition(at);
    return fx->AddComponent<ParticleAutoUp>([type](ParticleAutoUp& a) { a.updateType = type; });
  }
};

TEST_F(AutoUpTest, CreationSetsTheProbes) {
  GameObject* fx = GameObject::Create("fx");
  auto* up = fx->AddComponent<ParticleAutoUp>([](ParticleAutoUp& a) { a.rayOff = 2; });
  // The field holds a mask and not a layer index: layer 8 becomes 1 << 8 = 256.
  EXPECT_EQ(up->layer, 1 << kGround);
  EXPECT_EQ(up->offset, (Vector3{0, 2, 0}));
  EXPECT_EQ(up->maxDis, 3);
}

TEST_F(AutoUpTest, ASlopeOf45DegreesGivesOnePinnedAngleAndAMissResetsIt) {
  Ground({-45, 0, 0});  // rising along +z: y = z
  auto* up = Effect(ParticleAutoUp::UpdateType::OnUpdate, {0, 0.5f, 0});
  // Several frames must give the same angle. A tilt added on top of the previous rotation would
  // pass the first frame and drift from the second on.
  for (int i = 0; i < 5; ++i) {
    Frame();
    // Looking up the slope: 45 degrees nose up, which the engine's angles read as 315.
    EXPECT_NEAR(up->transform()->localEulerAngles().x, 315, 1e-2) << "frame " << i;
    EXPECT_NEAR(up->transform()->localEulerAngles().y, 0, 1e-3);
  }
  // Off the ground: both probes miss.
  up->transform()->SetPosition({0, 60, 200});
  Frame();
  EXPECT_TRUE(Near(up->transform()->localEulerAngles(), {0, 0, 0}, 1e-3f));
}

TEST_F(AutoUpTest, FlatGroundOtherLayersAndTheDefaultMode) {
  Ground({0, 0, 0});
  auto* flat = Effect(ParticleAutoUp::UpdateType::OnUpdate, {0, 0.5f, 0});
  // The effect starts tilted by 30 degrees, so the zero angles after the frame can only come from
  // aligning it to the flat ground.
  flat->transform()->SetLocalEulerAngles({30, 0, 0});
  Frame();
  EXPECT_TRUE(Near(flat->transform()->localEulerAngles(), {0, 0, 0}, 1e-3f));

  // A slope on another layer is not ground.
  Ground({-45, 0, 0}, 0);
  auto* up = Effect(ParticleAutoUp::UpdateType::OnUpdate, {50, 0.5f, 0});
  Frame();
  EXPECT_TRUE(Near(up->transform()->localEulerAngles(), {0, 0, 0}, 1e-3f));

  // OnEnable without needupdate: nothing after creation.
  auto* idle = Effect(ParticleAutoUp::UpdateType::OnEnable, {0, 0.5f, 0});
  idle->transform()->SetLocalEulerAngles({30, 0, 0});
  Frame();
  EXPECT_NEAR(idle->transform()->localEulerAngles().x, 30, 1e-3);
  // The flag asks for an alignment in OnEnable mode, and the next frame takes the 30 degrees away.
  // Without it, the frame above left them alone.
  idle->needupdate = true;
  Frame();
  EXPECT_TRUE(Near(idle->transform()->localEulerAngles(), {0, 0, 0}, 1e-3f));
}

TEST_F(EffectsTest, RealtimeParticlesIgnoreTheTimeScale) {
  GameObject* fx = GameObject::Create("fx");
  auto* ps = fx->AddComponent<ParticleSystem>();
  auto* child = GameObject::Create("child", fx->transform())->AddComponent<ParticleSystem>();
  fx->AddComponent<ParticleRealtimePlay>();
  // With the time scale at 0, normal simulation would add nothing. The component feeds real time
  // to its own system and to the child's, 0.5 + 0.5 = 1 second each.
  engine::Time::SetTimeScale(0);
  Frame(0.5);
  Frame(0.5);
  engine::Time::SetTimeScale(1);
  EXPECT_NEAR(ps->time(), 1.0, 1e-4);  // both frames, although the game stood still
  EXPECT_NEAR(child->time(), 1.0, 1e-4);

  // An object without a particle system is reported in the log by name, and the component carries
  // on without raising an exception.
  GameObject::Create("bare")->AddComponent<ParticleRealtimePlay>();
  Frame();
  EXPECT_TRUE(log.Contains("can not find particle in bare"));
  EXPECT_TRUE(log.Texts(engine::LogLevel::Exception).empty());
}

TEST_F(EffectsTest, StartValuesFollowTheScaleAndComeBackWithIt) {
  GameObject* fx = GameObject::Create("fx");
  // The x scale of 2 is the reference for every later factor. The steps below set y and z to 1 and
  // the results still follow x alone.
  fx->transform()->SetLocalScale({2, 2, 2});
  auto* ps = fx->AddComponent<ParticleSystem>([](ParticleSystem& p) {
    p.startSize = 1;
    p.startSpeed = 5;
    p.startRotation = 30;
    p.gravityModifier = 0.5f;
  });
  GameObject* off = GameObject::Create("off", fx->transform());
  auto* hidden = off->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.startSize = 3; });
  off->SetActive(false);
  auto* size = fx->AddComponent<ParticlesSize>();
  Frame();
  // The inactive child is counted here, unlike in FightEffectCtrl, and its start size is rescaled
  // with the others.
  EXPECT_EQ(size->particlesLength, 2);

  const struct {
    float scale;
    float size, speed, rotation, gravity, hiddenSize;
  } steps[] = {
      {4, 2, 10, 60, 1, 6},      // doubled
      {2, 1, 5, 30, 0.5f, 3},    // back at the initial scale: the start values as they were
      {1, 0.5f, 2.5f, 15, 0.25f, 1.5f},
      {2, 1, 5, 30, 0.5f, 3},
  };
  // Each factor is the current scale over the initial one, not over the previous step. Scale 4
  // gives 4 / 2 = 2, so speed 5 becomes 10; scale 1 gives 0.5 and speed 2.5. Coming back to 2
  // restores the values without any accumulated error.
  for (auto& s : steps) {
    fx->transform()->SetLocalScale({s.scale, 1, 1});
    Frame();
    EXPECT_FLOAT_EQ(ps->startSize, s.size) << s.scale;
    EXPECT_FLOAT_EQ(ps->startSpeed, s.speed) << s.scale;
    EXPECT_FLOAT_EQ(ps->startRotation, s.rotation) << s.scale;
    EXPECT_FLOAT_EQ(ps->gravityModifier, s.gravity) << s.scale;
    EXPECT_FLOAT_EQ(hidden->startSize, s.hiddenSize) << s.scale;
    EXPECT_EQ(size->curScale, s.scale);
  }
}

TEST_F(EffectsTest, AnInitialScaleOfZeroRescalesNothing) {
  GameObject* fx = GameObject::Create("fx");
  fx->transform()->SetLocalScale({0, 1, 1});
  auto* ps = fx->AddComponent<ParticleSystem>();
  fx->AddComponent<ParticlesSize>();
  Frame();
  // The factor would be 3 / 0 here. The component must leave the values alone, or the infinity
  // would end up in the start size and speed.
  fx->transform()->SetLocalScale({3, 1, 1});
  Frame();
  EXPECT_EQ(ps->startSize, 1);
  EXPECT_TRUE(std::isfinite(ps->startSpeed));
  EXPECT_EQ(ps->startSpeed, 5);
}

TEST_F(EffectsTest, TheParticleCountOverlay) {
  GameObject* a = GameObject::Create("a");
  auto* pa = a->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.particleCount = 12; });
  GameObject::Create("b", a->transform())->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.particleCount = 30; });
  // The overlay sits on an object of its own, so the total comes from systems elsewhere in the
  // scene: 12 + 30 = 42.
  GameObject::Create("overlay")->AddComponent<ShowParticleCount>();
  Frame();
  auto labels = engine::Gui::labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "count: 42");
  EXPECT_EQ(labels[0].rect, (engine::Rect{150, 30, 500, 400}));
  EXPECT_EQ(labels[0].fontSize, 40);
  EXPECT_EQ(labels[0].color, (engine::Color{0, 0, 0, 1}));
  // One count changes and the other system is destroyed. The next frame must add up afresh, giving
  // 2 and not a remembered total.
  pa->particleCount = 2;
  engine::Object::DestroyImmediate(a->transform()->GetChild(0)->gameObject());
  Frame();
  EXPECT_EQ(engine::Gui::labels()[0].text, "count: 2");
}

}  // namespace
