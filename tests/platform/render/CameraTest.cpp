// Cameras: the world-to-screen table, the main-camera rule, the overlay stack, what Render records and the
// image callbacks it runs.
#include <stdexcept>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/render/SettingsKeys.h"
#include "tests/support/EngineFixture.h"

namespace engine_test {

using namespace engine;
using namespace testing_support;

namespace {

// Places cameras and renderers at known poses and compares the projections, the choice of main
// camera and the render records with values worked out by hand. Each Render appends a CameraRender
// to its camera, while blits go to a list shared through Graphics, which the tests clear before
// counting. Image callbacks report through the static Pass::passes, which has to point at a live
// vector before a render reaches a Pass. Settings changed by a test are removed again at its end.
constexpr float kEps = 1e-3f;

class CameraTest : public EngineFixture {
 protected:
  // The expected pixels, the 800/600 aspect and the "800x600" source sizes below all rest on this
  // screen size.
  ScreenSize screen{800, 600};

  // The camera gets no tag, so Camera::main() does not return it until a test tags its object.
  Camera* MakeCamera(const char* name, const Vector3& at, const Vector3& euler = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, WorldToScreenAndViewport) {
  Camera* cam = MakeCamera("cam", {1, 2, 3}, {0, 90, 0});  // looking along +x
  cam->SetFieldOfView(90);
  EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);
  struct Case {
    const char* name;
    Vector3 world;
    Vector3 screen;    // pixels and depth
    Vector3 viewport;  // 0..1 and depth
  };
  const float d = 7;
  // With a 90 degree field of view the half angle is 45 degrees and its tangent 1, so at depth 7
  // the half height is 7 and the half width 7 * 800 / 600, about 9.33.
  const float edge = d * std::tan(45 * Mathf::Deg2Rad);  // half the image height at depth d
  const Case cases[] = {
      {"straight ahead at d", {1 + d, 2, 3}, {400, 300, d}, {0.5f, 0.5f, d}},
      {"straight ahead, far", {501, 2, 3}, {400, 300, 500}, {0.5f, 0.5f, 500}},
      {"top edge", {1 + d, 2 + edge, 3}, {400, 600, d}, {0.5f, 1, d}},
      // The camera's right is -z once it looks along +x.
      {"right edge", {1 + d, 2, 3 - edge * 800 / 600}, {800, 300, d}, {1, 0.5f, d}},
      {"half way up", {1 + d, 2 + edge / 2, 3}, {400, 450, d}, {0.5f, 0.75f, d}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vector3 s = cam->WorldToScreenPoint(c.world);
    Vector3 v = cam->WorldToViewportPoint(c.world);
    // Pixels get a wider tolerance than viewport values because rounding errors are scaled up by
    // the 800 or 600 pixels of the image.
    EXPECT_NEAR(s.x, c.screen.x, 0.05f);
    EXPECT_NEAR(s.y, c.screen.y, 0.05f);
    EXPECT_NEAR(s.z, c.screen.z, kEps);
    EXPECT_NEAR(v.x, c.viewport.x, kEps);
    EXPECT_NEAR(v.y, c.viewport.y, kEps);
    EXPECT_NEAR(v.z, c.viewport.z, kEps);
  }
  // The eye is at x = 1, so x = -3 lies 4 units behind a camera looking along +x.
  EXPECT_NEAR(cam->WorldToScreenPoint({1 - 4, 2, 3}).z, -4, kEps);  // behind: negative depth
  EXPECT_LT(cam->WorldToViewportPoint({1 - 4, 2.5f, 3}).z, 0);
  // Depth is 0 here, which a perspective divide cannot handle; the expected answer is the middle
  // of the view, with finite numbers.
  EXPECT_EQ(cam->WorldToViewportPoint({1, 2, 3}), (Vector3{0.5f, 0.5f, 0}));  // at the eye

  // A target texture gives the image its size.
  auto* rt = Resources::Create<RenderTexture>(100, 50, 24);
  // The target replaces the screen in all size questions: 100x50 gives an aspect of 2 and puts the
  // centre at pixel (50, 25).
  cam->SetTargetTexture(rt);
  EXPECT_EQ(cam->pixelWidth(), 100);
  EXPECT_FLOAT_EQ(cam->aspect(), 2);
  Vector3 s = cam->WorldToScreenPoint({1 + d, 2, 3});
  EXPECT_NEAR(s.x, 50, 0.05f);
  EXPECT_NEAR(s.y, 25, 0.05f);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMain) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = MakeCamera("plain", {});
  Camera* a = MakeCamera("a", {});
  Camera* b = MakeCamera("b", {});
  EXPECT_EQ(Camera::main(), nullptr);  // none tagged
  // b is tagged before a, so a winning in the first step shows that creation order decides, not
  // the order of tagging.
  b->gameObject()->SetTag("MainCamera");
  a->gameObject()->SetTag("MainCamera");
  struct Step {
    const char* name;
    std::function<void()> change;
    Camera* main;
  };
  // The steps build on each other: each starts from the state the one before left, so they cannot
  // be reordered or run alone. Enabling a again gives it back its place ahead of b.
  const Step steps[] = {
      {"first created wins", [] {}, a},
      {"a disabled", [&] { a->SetEnabled(false); }, b},
      {"a back, b first no more", [&] { a->SetEnabled(true); }, a},
      {"a's object inactive", [&] { a->gameObject()->SetActive(false); }, b},
      {"b untagged", [&] { b->gameObject()->SetTag("Untagged"); }, nullptr},
      {"the plain one tagged", [&] { untagged->gameObject()->SetTag("MainCamera"); }, untagged},
      {"it is destroyed", [&] { Object::DestroyImmediate(untagged->gameObject()); }, nullptr},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(Camera::main(), s.main) << s.name;
  }
  // Three cameras were made and one destroyed. The two left include a, whose object is still
  // inactive, so this list is not limited to active cameras.
  EXPECT_EQ(Camera::allCameras().size(), 2u);
}

TEST_F(CameraTest, OverlayStack) {
  Camera* main = MakeCamera("main", {});
  Camera* ui = MakeCamera("ui", {});
  Camera* fx = MakeCamera("fx", {});
  main->AddToStack(ui);
  main->AddToStack(fx);
  main->AddToStack(ui);  // no duplicate check
  EXPECT_EQ(main->cameraStack(), (std::vector<Camera*>{ui, fx, ui}));
  // Nothing takes fx off the stack by hand; a destroyed camera has to drop out of the list by
  // itself, leaving both entries of ui.
  Object::DestroyImmediate(fx->gameObject());
  EXPECT_EQ(main->cameraStack(), (std::vector<Camera*>{ui, ui}));
  main->ClearStack();
  EXPECT_TRUE(main->cameraStack().empty());
  EXPECT_TRUE(ui->cameraStack().empty());
}

TEST_F(CameraTest, RenderRecordsWhatItWouldDraw) {
  Camera* cam = MakeCamera("cam", {});
  cam->SetEnabled(false);  // a disabled camera still renders when asked
  // Makes an object with one renderer on the given layer; depth is the z of `at`, since the camera
  // sits at the origin looking along +z.
  auto place = [](const char* name, int layer, const Vector3& at) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(at);
    return go->AddComponent<MeshRenderer>();
  };
  MeshRenderer* near0 = place("near0", 0, {0, 0, 5});
  MeshRenderer* far0 = place("far0", 0, {0, 0, 50});
  place("hidden10", 10, {0, 0, 5});
  MeshRenderer* off = place("off", 0, {0, 0, 5});
  off->SetEnabled(false);
  MeshRenderer* inactive = place("inactive", 0, {0, 0, 5});
  inactive->gameObject()->SetActive(false);
  GameObject* parent = GameObject::Create("parent");
  // The child stays at the origin, where the camera is, and is still expected in the record. Its
  // SpriteRenderer shows that mesh renderers are not the only kind collected.
  GameObject* child = GameObject::Create("child", parent->transform());
  child->SetLayer(3);
  child->AddComponent<SpriteRenderer>();

  // The mask is 1 + 8 = 9, so layers 0 and 3 are seen and hidden10 on layer 10 is not.
  cam->SetCullingMask(1 | (1 << 3));
  std::array<float, LayerMask::kLayerCount> cull{};
  // Layer 0 is cut off at 20 units: near0 at 5 stays, far0 at 50 is dropped although its layer is
  // in the mask.
  cull[0] = 20;
  cam->SetLayerCullDistances(cull);
  auto* rt = Resources::Create<RenderTexture>(64, 64, 24);
  auto* other = Resources::Create<RenderTexture>(8, 8, 0);
  cam->SetTargetTexture(rt);
  // The active target is deliberately another texture than the camera's own, so the record has to
  // keep the two apart.
  RenderTexture::SetActive(other);
  cam->Render();
  // Moved after the first render and before the checks: the first record must still say layer 0,
  // so it has to hold the layer as it was when drawn.
  near0->gameObject()->SetLayer(10);
  RenderTexture::SetActive(nullptr);
  cam->Render();

  ASSERT_EQ(cam->renders().size(), 2u);
  const CameraRender& first = cam->renders()[0];
  EXPECT_EQ(first.target, rt);
  EXPECT_EQ(first.activeTarget, other);
  ASSERT_EQ(first.drawn.size(), 2u);
  EXPECT_EQ(first.drawn[0].object, near0->gameObject());
  EXPECT_EQ(first.drawn[0].layer, 0);
  EXPECT_EQ(first.drawn[1].object, child);
  EXPECT_EQ(first.drawn[1].layer, 3);
  EXPECT_FALSE(far0->gameObject() == first.drawn[0].object.Get());
  const CameraRender& second = cam->renders()[1];
  EXPECT_EQ(second.activeTarget, nullptr);
  ASSERT_EQ(second.drawn.size(), 1u);  // near0 moved to a layer the camera does not see
  EXPECT_EQ(second.drawn[0].object, child);

  // Two renders are recorded already and five more follow; of those seven only 3 may remain.
  Settings::Set("render.records_kept", int64_t{3});
  for (int i = 0; i < 5; ++i) cam->Render();
  EXPECT_EQ(cam->renders().size(), 3u);
  Settings::Remove("render.records_kept");
}

// Writes "<name>:<source size>><destination>" to `passes` and copies source to destination.
struct Pass : ScriptComponent, ImageCallback {
  // Static because the passes of all objects report into one list, which shows their order. The
  // vector belongs to the test, which clears the pointer before the vector goes.
  static inline std::vector<std::string>* passes = nullptr;
  std::string id;
  bool fail = false;
  void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
    passes->push_back(id + ":" + std::to_string(source->width()) + "x" + std::to_string(source->height()) + ">" +
                      (destination ? "temporary" : "screen"));
    // Throws after noting the pass and before the copy, so the list shows that the pass ran while
    // its destination got nothing from it.
    if (fail) throw std::runtime_error("pass failed");
    Graphics::Blit(source, destination);
  }
};

TEST_F(CameraTest, ImageCallbacksRunOnlyWhenTheSettingIsOn) {
  std::vector<std::string> passes;
  Pass::passes = &passes;
  Camera* cam = MakeCamera("cam", {});
  // All passes go on the camera's own object, and they are expected to run in the order they are
  // added here.
  auto add = [&](const char* id) { return cam->gameObject()->AddComponent<Pass>([&](Pass& p) { p.id = id; }); };
  Pass* a = add("a");
  Pass* off = add("off");
  // The disabled pass sits between a and b, so the chain has to link a's output straight to b.
  off->SetEnabled(false);
  Pass* b = add("b");
  LogCapture log;

  cam->Render();
  EXPECT_TRUE(passes.empty()) << "off by default, as the game's render pipeline";

  Settings::Set(keys::kImageCallbacks.name, int64_t{1});
  Graphics::ClearRecords();
  cam->Render();
  // a is not the last pass, so it writes to a temporary; b is last and gets a null destination,
  // which stands for the screen.
  EXPECT_EQ(passes, (std::vector<std::string>{"a:800x600>temporary", "b:800x600>screen"}));
  EXPECT_EQ(RenderTexture::temporaryCount(), 0);
  // Both blits come from the passes themselves, so Render adds no copy of its own when the last
  // pass writes to the screen.
  ASSERT_EQ(Graphics::blits().size(), 2u);
  EXPECT_EQ(Graphics::blits()[1].dest, nullptr);

  // A failing pass is logged; the next one still gets an image, and nothing is left outstanding.
  passes.clear();
  a->fail = true;
  cam->Render();
  EXPECT_EQ(passes.size(), 2u);
  EXPECT_TRUE(log.Contains("pass failed\n  in OnRenderImage of \"cam\""));
  EXPECT_EQ(RenderTexture::temporaryCount(), 0);

  // With a target texture the last pass writes into it.
  auto* rt = Resources::Create<RenderTexture>(64, 32, 24);
  cam->SetTargetTexture(rt);
  a->fail = false;
  passes.clear();
  Graphics::ClearRecords();
  cam->Render();
  // Pass writes "temporary" for any destination that is not null. For b it is rt itself, as the
  // last blit shows.
  EXPECT_EQ(passes, (std::vector<std::string>{"a:64x32>temporary", "b:64x32>temporary"}));
  EXPECT_EQ(Graphics::blits().back().dest, rt);
  Object::DestroyImmediate(b);
  Settings::Remove(keys::kImageCallbacks.name);
  Pass::passes = nullptr;
}

}  // namespace
}  // namespace engine_test
