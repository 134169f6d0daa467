// The radial blur pass through the blit recorder: eighth-size temporaries, pass 0 then pass 1 with the
// blurred copy, a plain copy when a strength is 0, nothing left outstanding; its material's life; and
// the support check, where a shader that is not there counts as unsupported.
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/SettingsKeys.h"
#include "scene/ImageEffect_RadialBlur.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Graphics;
using engine::RenderTexture;

// Support flags, shader states and the image callback setting are shared by the program. TearDown
// restores each one that a test here may change, so no test depends on which ran before it.
class RadialBlurTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The blit records are shared as well; clearing them here lets each test count from zero.
    Graphics::ClearRecords();
  }
  void TearDown() override {
    engine::Settings::Remove(engine::keys::kImageCallbacks.name);
    Graphics::SetSupport(true, true);
    engine::Shader::SetMissing(ImageEffect_RadialBlur::kShaderName, false);
    engine::Shader::SetSupported(ImageEffect_RadialBlur::kShaderName, true);
    EngineFixture::TearDown();
  }
  // A camera with the pass, started.
  ImageEffect_RadialBlur* MakeBlur() {
    engine::GameObject* go = engine::GameObject::Create("cam");
    camera = go->AddComponent<engine::Camera>();
    auto* blur = go->AddComponent<ImageEffect_RadialBlur>();
    // The pass checks support and makes its material when it starts, so a frame has to run before
    // a test may look at either.
    Frame();
    return blur;
  }

  // The screen has the size of the textures used below. An eighth is taken with whole-number
  // division: 1366 / 8 = 170 and 768 / 8 = 96.
  testing_support::ScreenSize screen{1366, 768};
  engine::Camera* camera = nullptr;
};

TEST_F(RadialBlurTest, BlursThroughTwoPassesOnEighthSizeTemporaries) {
  ImageEffect_RadialBlur* blur = MakeBlur();
  engine::Material* m = blur->RadialBlurMaterial.Get();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shader()->GetName(), ImageEffect_RadialBlur::kShaderName);
  EXPECT_EQ(m->hideFlags(), engine::HideFlags::HideAndDontSave);

  auto* source = engine::Resources::Create<RenderTexture>(1366, 768, 24);
  auto* dest = engine::Resources::Create<RenderTexture>(1366, 768, 24);
  // The callback is called directly, so this test does not depend on whether the camera makes
  // image callbacks.
  blur->OnRenderImage(source, dest);
  const auto& blits = Graphics::blits();
  ASSERT_EQ(blits.size(), 3u);
  struct Want {
    const char* name;
    bool fromSource;
    bool material;
    int pass;
    int width, height;
  };
  const Want want[] = {
      {"the source copied into A", true, false, -1, 170, 96},
      {"A blurred into B", false, true, 0, 170, 96},
      {"the source combined with B", true, true, 1, 1366, 768},
  };
  // The recorded width and height are those of the target: two blits at eighth size, then one at
  // full size. Pass -1 goes with a plain copy without a material.
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(blits[i].source == source, want[i].fromSource);
    EXPECT_EQ(blits[i].material == m, want[i].material);
    EXPECT_EQ(blits[i].pass, want[i].pass);
    EXPECT_EQ(blits[i].width, want[i].width);
    EXPECT_EQ(blits[i].height, want[i].height);
  }
  EXPECT_EQ(blits[2].dest, dest);
  EXPECT_FLOAT_EQ(m->GetFloat("_SampleDist"), 0.17f);
  EXPECT_FLOAT_EQ(m->GetFloat("_SampleStrength"), 2.09f);
  EXPECT_NE(m->properties().textures.count(engine::Shader::PropertyToID("_BlurTex")), 0u);
  // Both temporaries must be given back by the end of the call; otherwise two more would pile up
  // with every image.
  EXPECT_EQ(RenderTexture::temporaryCount(), 0);
}

TEST_F(RadialBlurTest, RunsOnlyWhereTheCameraMakesImageCallbacks) {
  MakeBlur();
  camera->Render();
  EXPECT_TRUE(Graphics::blits().empty()) << "the game's render pipeline makes no image callbacks";

  engine::Settings::Set(engine::keys::kImageCallbacks.name, int64_t{1});
  camera->Render();
  ASSERT_EQ(Graphics::blits().size(), 3u);
  EXPECT_EQ(Graphics::blits()[0].width, 170);
  EXPECT_EQ(Graphics::blits()[2].pass, 1);
  EXPECT_EQ(Graphics::blits()[2].dest, nullptr) << "onto the screen";
  EXPECT_EQ(RenderTexture::temporaryCount(), 0);
}

TEST_F(RadialBlurTest, AnImageUnderEightPixelsStillBlurs) {
  ImageEffect_RadialBlur* blur = MakeBlur();
  // Whole-number division gives 12 / 8 = 1 but 5 / 8 = 0. The height has to be raised to 1, since
  // a texture cannot have zero rows.
  auto* source = engine::Resources::Create<RenderTexture>(12, 5, 24);
  auto* dest = engine::Resources::Create<RenderTexture>(12, 5, 24);
  blur->OnRenderImage(source, dest);
  const auto& blits = Graphics::blits();
  ASSERT_EQ(blits.size(), 3u);
  EXPECT_EQ(blits[0].width, 1);
  EXPECT_EQ(blits[0].height, 1);
  EXPECT_EQ(blits[2].dest, dest);
  EXPECT_EQ(RenderTexture::temporaryCount(), 0);
}

TEST_F(RadialBlurTest, AZeroStrengthCopiesTheImage) {
  ImageEffect_RadialBlur* blur = MakeBlur();
  auto* source = engine::Resources::Create<RenderTexture>(1366, 768, 24);
  auto* dest = engine::Resources::Create<RenderTexture>(1366, 768, 24);
  // Each round sets one strength to 0 and gives the other its usual value, so either one alone
  // must be enough to skip the blur.
  for (int zeroed = 0; zeroed < 2; ++zeroed) {
    blur->SampleDist = zeroed == 0 ? 0 : 0.17f;
    blur->SampleStrength = zeroed == 1 ? 0 : 2.09f;
    Graphics::ClearRecords();
    blur->OnRenderImage(source, dest);
    ASSERT_EQ(Graphics::blits().size(), 1u) << zeroed;
    EXPECT_EQ(Graphics::blits()[0].source, source);
    EXPECT_EQ(Graphics::blits()[0].dest, dest);
    EXPECT_EQ(Graphics::blits()[0].material, nullptr);
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);
  }
}

TEST_F(RadialBlurTest, TheMaterialLivesUntilDestroy) {
  ImageEffect_RadialBlur* blur = MakeBlur();
  // The reference does not keep the material alive; it turns false once the material is destroyed,
  // which is how the test sees the moment.
  engine::Ref<engine::Material> m = blur->RadialBlurMaterial;
  blur->SetEnabled(false);
  EXPECT_TRUE(m) << "disabling keeps it";
  blur->OnDestroy();
  EXPECT_FALSE(m) << "destroyed at once";

  ImageEffect_RadialBlur* other = MakeBlur();
  m = other->RadialBlurMaterial;
  // Destroy takes effect later than the direct OnDestroy call above: the material is still there
  // right after it and gone once the frame has run.
  engine::Object::Destroy(other);
  EXPECT_TRUE(m);
  Frame();
  EXPECT_FALSE(m);
}

TEST_F(RadialBlurTest, UnsupportedDisablesAndAMissingShaderMakesNoMaterial) {
  struct Case {
    const char* name;
    void (*setup)();
    bool material;
  };
  const Case cases[] = {
      {"no image effects", [] { Graphics::SetSupport(false, true); }, true},
      {"no render textures", [] { Graphics::SetSupport(true, false); }, true},
      {"an unsupported shader", [] { engine::Shader::SetSupported(ImageEffect_RadialBlur::kShaderName, false); }, true},
      {"no shader", [] { engine::Shader::SetMissing(ImageEffect_RadialBlur::kShaderName, true); }, false},
  };
  // Every case ends with the pass disabled and nothing logged. In the first three the shader
  // exists, so a material is made all the same; only the missing shader leaves none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setup();
    engine::LogCapture log;
    ImageEffect_RadialBlur* blur = MakeBlur();
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(static_cast<bool>(blur->RadialBlurMaterial), c.material);
    EXPECT_TRUE(log.Entries().empty());
    // Ending and restarting the fixture by hand gives each case a fresh engine and normal support
    // flags. The SetUp at the end also pairs with the TearDown that the test framework runs
    // afterwards.
    TearDown();
    SetUp();
  }

  // A shader set by scene data is used as it is.
  engine::GameObject* go = engine::GameObject::Create("cam");
  go->AddComponent<engine::Camera>();
  engine::Shader* own = engine::Shader::Find("Custom/Blur");
  auto* blur = go->AddComponent<ImageEffect_RadialBlur>(
      [&](ImageEffect_RadialBlur& b) { b.RadialBlurShader = engine::Ref<engine::Shader>(own); });
  Frame();
  EXPECT_TRUE(blur->enabled());
  EXPECT_EQ(blur->RadialBlurMaterial->shader(), own);
}

}  // namespace
