// Small scene behaviours and the grid layout: switching by platform and by timer, turning, pinning and
// following, link lines, looping videos, the pointer tint, undoing a parent's transform and the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Random.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/engine/Video.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "scene/CellPos.h"
#include "scene/SceneBehaviours.h"
#include "scene/SmoothFollow.h"
#include "tests/support/ComponentFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using testing_support::Near;

// Builds small scenes in code, steps them with Frame or Frames and reads back transforms, active
// flags, video times or tints. Components get their fields in the AddComponent callback, and the
// expected values follow from the step lengths. TearDown resets the global platform setting and
// time scale before the base class cleans up. PointerTintTest extends the fixture with a tinted
// model and also resets the global pointer.
class BehavioursTest : public testing_support::ComponentTest {
 protected:
  void TearDown() override {
    engine::Settings::Remove("engine.platform");
    engine::Time::SetTimeScale(1);
    ComponentTest::TearDown();
  }
};

TEST_F(BehavioursTest, PlatformSwitch) {
  // The object stays active when the platform is of the chosen kind: iOS passes as MOBILE, while
  // Windows does not, and Android fails as WINDOWS.
  const struct {
    const char* platform;
    PlamformActive::PLAMTYPE type;
    bool active;
  } cases[] = {
      {"Android", PlamformActive::PLAMTYPE::WINDOWS, false}, {"iOS", PlamformActive::PLAMTYPE::MOBILE, true},
      {"Windows", PlamformActive::PLAMTYPE::MOBILE, false},  {"Windows", PlamformActive::PLAMTYPE::WINDOWS, true},
      {"Android", static_cast<PlamformActive::PLAMTYPE>(7), true},  // another value changes nothing
  };
  for (auto& c : cases) {
    // Set before the object exists, so the component finds this case's platform whenever it first
    // looks.
    engine::Settings::Set("engine.platform", c.platform);
    GameObject* go = GameObject::Create("switch");
    go->AddComponent<PlamformActive>([&](PlamformActive& p) { p.type = c.type; });
    Frame();
    EXPECT_EQ(go->activeSelf(), c.active) << c.platform << " " << static_cast<int>(c.type);
    engine::Object::DestroyImmediate(go);
  }
}

TEST_F(BehavioursTest, DelayOnItsOwnObjectComesBackAfterItsDelay) {
  GameObject* go = GameObject::Create("delayed");
  GameObject* child = GameObject::Create("child", go->transform());
  GameObject* hiddenChild = GameObject::Create("hidden", go->transform());
  hiddenChild->SetActive(false);
  go->AddComponent<Delay>([](Delay& d) { d.delayTime = 0.5f; });
  Frame(0.1);  // its start
  EXPECT_FALSE(go->activeSelf());
  // The child's own flag is cleared; it is not merely hidden through its parent.
  EXPECT_FALSE(child->activeSelf());
  // The delay counts from the start frame: four steps make 0.4 s, and the fifth reaches 0.5 s. It
  // has to run on although the component's own object is inactive.
  Frames(4, 0.1);  // 0.4 s
  EXPECT_FALSE(go->activeSelf());
  Frame(0.1);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_TRUE(hiddenChild->activeSelf());  // every descendant comes back, the ones hidden before too
  // Another second, twice the delay, shows that coming back does not start the delay again.
  Frames(10, 0.1);
  EXPECT_TRUE(go->activeSelf());  // once, at start
}

TEST_F(BehavioursTest, DelayDeactiveStartsAfreshAtEachEnabling) {
  GameObject* go = GameObject::Create("timed");
  go->AddComponent<DelayDeactive>([](DelayDeactive& d) { d.time = 0.5f; });
  Frames(3, 0.1);
  go->SetActive(false);  // ends the timer
  go->SetActive(true);   // a new one
  // The first timer had run 0.3 s. Had it gone on, it would have ended 0.2 s into these frames and
  // hidden the object.
  Frames(4, 0.1);
  EXPECT_TRUE(go->activeSelf());  // 0.4 s into the new timer
  Frame(0.1);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(BehavioursTest, DelayRefreshTogglesAndRerunsTheEnablingCalls) {
  std::vector<std::string> journal;
  // The journal is a static pointer to a local vector, so it is cleared before the vector goes out
  // of scope.
  testing_support::Recorder::journal = &journal;
  GameObject* go = GameObject::Create("refreshed");
  go->AddComponent<DelayRefresh>();
  testing_support::AddRecorder(go, "r");
  Frames(12, 0.1);  // 1.2 s: refreshed at 0.5 and 1.0
  testing_support::Recorder::journal = nullptr;
  int enables = 0, disables = 0;
  for (auto& j : journal) {
    enables += j == "r.OnEnable";
    disables += j == "r.OnDisable";
  }
  // One enabling when the recorder is added and one for each of the two refreshes; each refresh
  // also disables once.
  EXPECT_EQ(enables, 3);
  EXPECT_EQ(disables, 2);
  EXPECT_TRUE(go->activeSelf());
}

TEST_F(BehavioursTest, AutoRotateTurnsBySpeedTimesItsFactor) {
  GameObject* go = GameObject::Create("fan");
  go->AddComponent<AutoRotate>([](AutoRotate& a) { a.Speed = {0, 90, 0}; });
  Frames(5, 0.1);
  // 90 degrees a second over 0.5 s makes 45.
  EXPECT_NEAR(go->transform()->eulerAngles().y, 45, 1e-3);

  // Draws the factor in advance, then seeds again so that the component draws the same number.
  // Nothing else may draw from the generator in between.
  engine::Random::InitState(7);
  const float expected = engine::Random::Range(-1, 1);
  engine::Random::InitState(7);
  GameObject* random = GameObject::Create("random fan");
  auto* r = random->AddComponent<AutoRotate>([](AutoRotate& a) {
    a.Speed = {0, 0, 10};
    a.useRandom = true;
  });
  Frames(10, 0.1);
  EXPECT_EQ(r->randomValue, expected);
  EXPECT_GE(r->randomValue, -1);
  EXPECT_LE(r->randomValue, 1);
  // One second at 10 degrees a second, times the factor. Comparing rotations avoids trouble with
  // how a negative angle is expressed in Euler form.
  const Quaternion want = Quaternion::Euler(0, 0, 10 * expected);
  EXPECT_NEAR(Quaternion::Angle(random->transform()->rotation(), want), 0, 1e-2);
}

TEST_F(BehavioursTest, LookAtTrPinsTheObjectToTr) {
  GameObject* anchor = GameObject::Create("anchor");
  anchor->transform()->SetPosition({1, 2, 3});
  anchor->transform()->SetEulerAngles({0, 90, 0});  // forward +x
  GameObject* go = GameObject::Create("pinned");
  go->AddComponent<LookAtTr>([&](LookAtTr& l) {
    l.tr = anchor->transform();
    l.len = 2;
  });
  Frame();
  // The anchor at x = 1 faces +x, so a `len` of 2 puts the object at x = 3.
  EXPECT_TRUE(Near(go->transform()->position(), {3, 2, 3}));
  EXPECT_TRUE(Near(go->transform()->forward(), {0, -1, 0}));  // the last axis set wins

  // Without a `tr` the component logs a message that names its object.
  GameObject::Create("loose")->AddComponent<LookAtTr>();
  Frame();
  EXPECT_TRUE(log.Contains("LookAtTr on \"loose\" has no tr"));
}

TEST_F(BehavioursTest, SmoothFollowNeverOvershoots) {
  GameObject* target = GameObject::Create("target");
  target->transform()->SetPosition({10, 0, 0});
  GameObject* go = GameObject::Create("follower");
  go->AddComponent<SmoothFollow>([&](SmoothFollow& f) { f.follow = target->transform(); });
  float last = 0;
  // For 9.9 s each frame must bring the follower nearer without reaching the target.
  for (int i = 0; i < 99; ++i) {
    Frame(0.1);
    const float x = go->transform()->position().x;
    EXPECT_GT(x, last);
    EXPECT_LT(x, 10);
    last = x;
  }
  Frame(0.1);  // 10 s in all
  // An exact comparison: by the hundredth frame the follower sits on the target itself, and it
  // stays there afterwards.
  EXPECT_EQ(go->transform()->position(), (Vector3{10, 0, 0}));
  Frames(5, 0.1);
  EXPECT_EQ(go->transform()->position(), (Vector3{10, 0, 0}));

  // As scripts see it; without follow the object stays.
  SetGlobalObject("follower", go->GetComponent<SmoothFollow>());
  ASSERT_EQ(Run("follower.speed = 4; follower.follow = nil"), "");
  // Moves the target 10 units away, so a follower that still held it would visibly leave its
  // place.
  target->transform()->SetPosition({0, 0, 0});
  Frames(5, 0.1);
  EXPECT_EQ(go->transform()->position(), (Vector3{10, 0, 0}));
  EXPECT_EQ(Eval("follower.speed"), "4");
  EXPECT_EQ(Eval("follower.follow"), "nil");
}

TEST_F(BehavioursTest, StateRevertAtEachEnabling) {
  GameObject* go = GameObject::Create("reverting");
  go->AddComponent<StateRevert>([](StateRevert& s) {
    s.pos = true;
    s.scale = true;
    s.position = {1, 2, 3};
    // Given although `rot` stays off: if the flag were ignored, the angle would end at 90 and not
    // at 45.
    s.euler = {0, 90, 0};
    s.scaler = {2, 2, 2};
  });
  // Moves the transform away from the stored values, so that only the enabling below can bring
  // them back.
  go->transform()->SetLocalPosition({9, 9, 9});
  go->transform()->SetLocalEulerAngles({0, 45, 0});
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(go->transform()->localPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(go->transform()->localScale(), (Vector3{2, 2, 2}));
  EXPECT_NEAR(go->transform()->localEulerAngles().y, 45, 1e-3);  // rot not set
}

TEST_F(BehavioursTest, LinkLinesStopOutsideTheRadii) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  b->transform()->SetPosition({10, 0, 0});
  GameObject* d1 = GameObject::Create("dot1");
  GameObject* line = GameObject::Create("line");
  // The line needs its two points before the linker can write the ends at 0 and 1.
  auto* lr = line->AddComponent<engine::LineRenderer>([](engine::LineRenderer& l) { l.SetPositionCount(2); });
  auto* link = line->AddComponent<LineRendLinker>([&](LineRendLinker& l) {
    l.from = a->transform();
    l.to = b->transform();
    l.toRadius = 2;
    l.dot1 = d1->transform();
  });
  Frame();
  EXPECT_EQ(link->lr, lr);
  // The near end keeps a radius of 1, which the test leaves at its default; the far end stops at
  // 10 - 2 = 8. The dot sits on the near end.
  EXPECT_TRUE(Near(lr->GetPosition(0), {1, 0, 0}));
  EXPECT_TRUE(Near(lr->GetPosition(1), {8, 0, 0}));
  EXPECT_TRUE(Near(d1->transform()->position(), {1, 0, 0}));

  // Two objects at one place have no direction between them: the ends sit on them.
  b->transform()->SetPosition({0, 0, 0.000001f});
  // SetLinkTo places the ends at once, with no frame in between. Over a distance of 0.000001 the
  // radii are not applied.
  link->SetLinkTo(a->transform(), b->transform());
  EXPECT_TRUE(Near(lr->GetPosition(0), {0, 0, 0}));
  EXPECT_TRUE(Near(lr->GetPosition(1), {0, 0, 0}));
}

TEST_F(BehavioursTest, LoopingVideoWithDefaults) {
  GameObject* go = GameObject::Create("screen");
  auto* video = go->AddComponent<engine::VideoPlayer>();
  go->AddComponent<LoopVideoClip>();
  video->Play();
  video->SetTime(10.05);
  // A tiny step, so the video's time hardly moves and the result comes from the check, not from
  // playing.
  Frame(0.001);
  EXPECT_GT(video->time(), 10.05);  // within the slack: it plays on
  video->SetTime(10.2);
  Frame(0.001);
  EXPECT_LT(video->time(), 0.01);  // back to loopFrom
  video->SetTime(12);
  Frame(0.5);
  EXPECT_GT(video->time(), 12);  // the next check comes a second later
  // 0.5 + 0.6 = 1.1 s since the last check, so the next one falls due in this frame.
  Frame(0.6);
  // The rewind happened within a 0.6 s frame, so the video cannot have played much longer than
  // that since.
  EXPECT_LT(video->time(), 0.7);
}

TEST_F(BehavioursTest, ALoopingVideoKeepsLoopingAfterItsObjectWasHidden) {
  GameObject* go = GameObject::Create("screen");
  auto* video = go->AddComponent<engine::VideoPlayer>();
  auto* loop = go->AddComponent<LoopVideoClip>([](LoopVideoClip& l) { l.loopEnd = 2; });
  video->Play();
  Frame();
  go->SetActive(false);
  // Hiding the object ends the routine behind `m_co`, so enabling has to start a new one or the
  // video would run past its end.
  EXPECT_TRUE(loop->m_co.IsDone());
  go->SetActive(true);
  // Well past the `loopEnd` of 2, so the next frame must rewind.
  video->SetTime(5);
  Frame();
  EXPECT_LT(video->time(), 0.1);

  // Disabling the component alone stops the check too; destruction ends it.
  loop->SetEnabled(false);
  EXPECT_TRUE(loop->m_co.IsDone());
  loop->SetEnabled(true);
  // A copy of the handle, because the component's own field is gone once it is destroyed.
  engine::Routine running = loop->m_co;
  EXPECT_FALSE(running.IsDone());
  engine::Object::DestroyImmediate(loop);
  EXPECT_TRUE(running.IsDone());
}

// Adds a model with a collider for the pointer to hit, and a renderer and a text that
// ModelClickColor tints together.
class PointerTintTest : public BehavioursTest {
 protected:
  void SetUp() override {
    BehavioursTest::SetUp();
    model = GameObject::Create("model");
    collider = model->AddComponent<engine::Collider>();
    shared = engine::Resources::Create<engine::Material>(engine::Shader::Find("Standard"));
    // A grey unlike any of the tints, so a write to the shared material would show.
    shared->SetColor("_Color", {0.2f, 0.2f, 0.2f, 1});
    renderer = model->AddComponent<engine::MeshRenderer>([&](engine::MeshRenderer& r) { r.SetSharedMaterial(shared); });
    text = model->AddComponent<engine::TextMesh>();
    model->AddComponent<ModelClickColor>([&](ModelClickColor& m) {
      m.render = renderer;
      m.textMesh = text;
    });
  }
  void TearDown() override {
    // The pointer is global: it lets go of the collider before the base class takes the scene
    // down.
    engine::Pointer::Release();
    engine::Pointer::MoveOver(nullptr);
    BehavioursTest::TearDown();
  }
  // Reads the renderer's property block, which overrides the colour for this renderer alone and
  // leaves the material as it is.
  Color Tint() const {
    engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    return block.GetColor("_Color");
  }
  GameObject* model = nullptr;
  engine::Collider* collider = nullptr;
  engine::Material* shared = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  engine::TextMesh* text = nullptr;
};

TEST_F(PointerTintTest, TheTintFollowsThePointer) {
  using engine::Pointer;
  // The colours the component has by default, as SetUp sets none.
  const Color plain{1, 1, 1, 1}, hover{1, 0, 0, 1}, press{0, 1, 0, 1};
  const struct {
    const char* name;
    void (*events)(engine::Collider*);
    Color tint;
  } cases[] = {
      {"enabled", [](engine::Collider*) {}, plain},
      {"over", [](engine::Collider* c) { Pointer::MoveOver(c); }, hover},
      {"over and off", [](engine::Collider* c) { Pointer::MoveOver(c); Pointer::MoveOver(nullptr); }, plain},
      {"pressed", [](engine::Collider* c) { Pointer::MoveOver(c); Pointer::Press(); }, press},
      {"released while over",
       [](engine::Collider* c) {
         // Releasing while still over the model falls back to the hover colour, not to the plain
         // one.
         Pointer::MoveOver(c);
         Pointer::Press();
         Pointer::Release();
       },
       hover},
      {"released after leaving",
       [](engine::Collider* c) {
         Pointer::MoveOver(c);
         Pointer::Press();
         // Leaving while the button is down means that the release no longer counts as over the
         // model, so the tint ends plain.
         Pointer::MoveOver(nullptr);
         Pointer::Release();
       },
       plain},
  };
  for (auto& c : cases) {
    model->SetActive(false);
    model->SetActive(true);  // each enabling starts from the plain colour
    c.events(collider);
    EXPECT_EQ(Tint(), c.tint) << c.name;
    EXPECT_EQ(text->color, c.tint) << c.name;
    EXPECT_EQ(shared->GetColor("_Color"), (Color{0.2f, 0.2f, 0.2f, 1})) << c.name << ": the shared material stays";
    // Leaves the pointer up and over nothing, so the next case does not start half way through a
    // press.
    Pointer::Release();
    Pointer::MoveOver(nullptr);
  }
}

TEST_F(BehavioursTest, ResetAxisUndoesTheParent) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalScale({2, 2, 4});
  parent->transform()->SetEulerAngles({0, 30, 0});
  parent->transform()->SetPosition({5, 0, 0});
  GameObject* child = GameObject::Create("child", parent->transform());
  child->transform()->SetLocalPosition({1, 1, 1});
  child->AddComponent<ResetAxis>();
  GameObject* root = GameObject::Create("root");
  root->transform()->SetLocalScale({3, 3, 3});
  root->AddComponent<ResetAxis>();
  Frame();
  // Only the offset from the parent is cleared: the child now sits on the parent at (5, 0, 0), not
  // at the world's origin.
  EXPECT_EQ(child->transform()->localPosition(), (Vector3{0, 0, 0}));
  // The inverse of the parent's scale, 1/2, 1/2 and 1/4, which brings the child back to a size of
  // 1 in the world.
  EXPECT_TRUE(Near(child->transform()->localScale(), {0.5f, 0.5f, 0.25f}));
  EXPECT_NEAR(Quaternion::Angle(child->transform()->rotation(), Quaternion::identity()), 0, 1e-2);
  // With no parent to undo, the object's own scale of 3 is simply set to 1.
  EXPECT_EQ(root->transform()->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(BehavioursTest, TheGridLayout) {
  GameObject* grid = GameObject::Create("grid");
  for (int i = 0; i < 12; ++i) GameObject::Create("cell", grid->transform());
  auto* cells = grid->AddComponent<Mirvak::Game::CellPos>();
  auto at = [&](int i) { return grid->transform()->GetChild(i)->localPosition(); };
  // Children fill rows along x, and rows advance along z. With 5 columns and a spacing of 2, child
  // 7 is in column 7 % 5 = 2 and row 7 / 5 = 1, so it lies at (4, 0, 2).
  const struct {
    int colum;
    float posDelta;
    int child;
    Vector3 position;
  } cases[] = {
      {5, 2, 0, {0, 0, 0}}, {5, 2, 4, {8, 0, 0}}, {5, 2, 7, {4, 0, 2}}, {5, 2, 11, {2, 0, 4}},
      {1, 2, 3, {0, 0, 6}}, {3, 1.5f, 10, {1.5f, 0, 4.5f}}, {12, 1, 11, {11, 0, 0}},
  };
  for (auto& c : cases) {
    cells->colum = c.colum;
    cells->posDelta = c.posDelta;
    // Called after both fields are set, since the expected places depend on the two together.
    cells->Resize();
    EXPECT_EQ(at(c.child), c.position) << "colum " << c.colum << ", child " << c.child;
  }
  // Zero columns would mean dividing by zero, so values below 1 are refused with a log message.
  for (int bad : {0, -3}) {
    cells->colum = bad;
    cells->Resize();
    EXPECT_TRUE(log.Contains("colum must be at least 1, not " + std::to_string(bad)));
    // This place is left over from the table's last case, 12 columns with a spacing of 1, so that
    // case has to stay last.
    EXPECT_EQ(at(11), (Vector3{11, 0, 0})) << "nothing moves";
  }
}

}  // namespace
