// Render textures, shaders, materials, property blocks and renderers, with the store's live count
// showing what is left behind.
#include <stdexcept>

#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "tests/support/EngineFixture.h"

namespace engine_test {

using namespace engine;
using namespace testing_support;

namespace {

using ResourcesTest = EngineFixture;

// Creates render resources through Resources and compares live counts with a baseline taken
// earlier, so that a leaked or wrongly destroyed object shows up as a number. The tests also pin
// down who owns what: temporaries are handed back, a renderer's material copies go with the
// renderer, and shared materials outlive it. Reads through a destroyed texture or target are
// expected to give null. Refused arguments must throw and leave the earlier state as it was.
TEST_F(ResourcesTest, RenderTextures) {
  // A baseline rather than 0, so the checks do not depend on what the engine already holds.
  const size_t before = Resources::LiveCount();
  struct Bad {
    int w, h;
  };
  for (Bad b : {Bad{0, 10}, Bad{10, 0}, Bad{-5, 5}}) {
    EXPECT_THROW(Resources::Create<RenderTexture>(b.w, b.h, 24), std::invalid_argument) << b.w << "x" << b.h;
  }
  EXPECT_EQ(Resources::LiveCount(), before);  // nothing half made is kept

  auto* rt = Resources::Create<RenderTexture>(600, 400, 24, RenderTextureFormat::ARGB32);
  rt->SetFilterMode(FilterMode::Bilinear);
  rt->SetAnisoLevel(0);
  rt->SetName("GuiRoot");
  EXPECT_EQ(rt->width(), 600);
  EXPECT_EQ(rt->depth(), 24);
  EXPECT_EQ(rt->antiAliasing(), 1);
  EXPECT_FALSE(rt->useMipMap());
  // Only the refusal is checked; a count of 3 is not a power of two, as multisampling counts are.
  EXPECT_THROW(rt->SetAntiAliasing(3), std::invalid_argument);
  EXPECT_EQ(Resources::LiveCount<RenderTexture>(), 1u);

  // One active target; a destroyed one reads as none.
  EXPECT_EQ(RenderTexture::active(), nullptr);
  RenderTexture::SetActive(rt);
  EXPECT_EQ(RenderTexture::active(), rt);
  // Clears are recorded in a shared list, so it is emptied first and index 0 below is the clear
  // made here.
  Graphics::ClearRecords();
  Graphics::ClearRenderTarget(true, true, Color::clear());
  ASSERT_EQ(Graphics::clears().size(), 1u);
  EXPECT_EQ(Graphics::clears()[0].target, rt);
  EXPECT_EQ(Graphics::clears()[0].background, Color::clear());
  // Destroyed while it is the active target, so active() must notice that the object is gone
  // instead of returning the old pointer.
  Object::DestroyImmediate(rt);
  EXPECT_EQ(RenderTexture::active(), nullptr);
  EXPECT_EQ(Resources::LiveCount<RenderTexture>(), 0u);

  // Integer division: 1366 / 8 is 170 and 768 / 8 is 96. No depth is passed, and 0 is expected.
  RenderTexture* tmp = RenderTexture::GetTemporary(1366 / 8, 768 / 8);
  EXPECT_EQ(tmp->height(), 96);
  EXPECT_EQ(tmp->depth(), 0);
  RenderTexture* other = RenderTexture::GetTemporary(4, 4);
  EXPECT_EQ(RenderTexture::temporaryCount(), 2);
  RenderTexture::ReleaseTemporary(tmp);
  EXPECT_EQ(RenderTexture::temporaryCount(), 1);
  Object::DestroyImmediate(other);  // gone another way: no longer outstanding either
  EXPECT_EQ(RenderTexture::temporaryCount(), 0);
  // tmp was only released, never destroyed by the test, so a released temporary must not stay in
  // the live count.
  EXPECT_EQ(Resources::LiveCount(), before);

  // What is left at quit goes with the engine.
  Resources::Create<RenderTexture>(4, 4, 0);
  // Ends the engine before the fixture would, so nothing that needs it may follow except the
  // count, now 0 and not the baseline.
  engine.reset();
  EXPECT_EQ(Resources::LiveCount(), 0u);
}

TEST_F(ResourcesTest, ShadersAndMaterials) {
  Shader* s = Shader::Find("Custom/Rim");
  EXPECT_EQ(Shader::Find("Custom/Rim"), s);
  EXPECT_EQ(Shader::Find(""), nullptr);
  EXPECT_TRUE(s->isSupported());
  // Set before the shader is first looked up, so the flag has to be kept by name and applied to a
  // shader found later.
  Shader::SetSupported("Custom/Blur", false);
  EXPECT_FALSE(Shader::Find("Custom/Blur")->isSupported());
  // A shader the build lacks is not found; one handed out before stays usable.
  Shader::SetMissing("Custom/Rim", true);
  EXPECT_EQ(Shader::Find("Custom/Rim"), nullptr);
  EXPECT_TRUE(s->IsAlive());
  Shader::SetMissing("Custom/Rim", false);
  EXPECT_EQ(Shader::Find("Custom/Rim"), s);
  // Names map to stable integers: the same name gives the same id, another name another one, and
  // an unknown id such as -7 gives an empty name.
  int id = Shader::PropertyToID("_RimColor");
  EXPECT_EQ(Shader::PropertyToID("_RimColor"), id);
  EXPECT_NE(Shader::PropertyToID("_RimBias"), id);
  EXPECT_EQ(Shader::PropertyName(id), "_RimColor");
  EXPECT_EQ(Shader::PropertyName(-7), "");

  auto* tex = Resources::Create<Texture2D>(2, 2);
  auto* m = Resources::Create<Material>(s);
  m->SetName("skin");
  // Written by name and read by id below, and the other way round for the colour, so both forms
  // must reach the same value.
  m->SetFloat("_RimBias", 3);
  m->SetColor(id, {1, 0, 0, 1});
  m->SetMainTexture(tex);
  m->EnableKeyword("_CLIPENABLE_ON");
  EXPECT_EQ(m->GetFloat(Shader::PropertyToID("_RimBias")), 3);
  EXPECT_EQ(m->GetColor("_RimColor"), (Color{1, 0, 0, 1}));
  // The main texture is an ordinary property under "_MainTex", so the setter above and this lookup
  // by name meet.
  EXPECT_EQ(m->GetTexture("_MainTex"), tex);
  // Reading a property that was never set gives zero or clear instead of an error; HasProperty is
  // what tells unset from a real 0.
  EXPECT_EQ(m->GetFloat("_Unset"), 0);
  EXPECT_EQ(m->GetColor("_Unset"), Color::clear());
  EXPECT_TRUE(m->HasProperty("_RimBias"));
  EXPECT_FALSE(m->HasProperty("_Unset"));

  // Copies name, shader, values and keywords. The changes to the copy that follow must not reach
  // m.
  auto* copy = Resources::Create<Material>(*m);
  copy->DisableKeyword("_CLIPENABLE_ON");
  copy->SetFloat("_RimBias", 1);
  EXPECT_EQ(copy->GetName(), "skin");
  EXPECT_EQ(copy->shader(), s);
  EXPECT_TRUE(m->IsKeywordEnabled("_CLIPENABLE_ON"));
  EXPECT_EQ(m->GetFloat("_RimBias"), 3);  // the copy is its own
  // m still refers to the texture, and must report null once it is destroyed.
  Object::DestroyImmediate(tex);
  EXPECT_EQ(m->mainTexture(), nullptr);

  Object::DestroyImmediate(s);  // even a destroyed shader is found again by its name
  EXPECT_NE(Shader::Find("Custom/Rim"), nullptr);
  EXPECT_TRUE(Shader::Find("Custom/Rim")->IsAlive());
}

TEST_F(ResourcesTest, RendererMaterialsAndPropertyBlocks) {
  auto* shared = Resources::Create<Material>(Shader::Find("Unlit"));
  shared->SetName("body");
  // Taken after the shared material is made, so it already counts that one and not the copies to
  // come.
  const size_t materials = Resources::LiveCount<Material>();
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  auto* ra = a->AddComponent<MeshRenderer>();
  auto* rb = b->AddComponent<MeshRenderer>();
  EXPECT_EQ(ra->material(), nullptr);  // nothing to copy yet
  ra->SetSharedMaterial(shared);
  rb->SetSharedMaterial(shared);

  // The first call clones the shared material, adds " (Instance)" to its name and puts the clone
  // in the renderer's slot, so sharedMaterial() returns the clone too. rb keeps the original.
  Material* own = ra->material();
  ASSERT_NE(own, shared);
  EXPECT_EQ(own->GetName(), "body (Instance)");
  EXPECT_EQ(ra->material(), own);  // made once
  EXPECT_EQ(ra->sharedMaterial(), own);
  EXPECT_EQ(rb->sharedMaterial(), shared);
  own->SetFloat("_HitRange", 1);
  EXPECT_EQ(shared->GetFloat("_HitRange"), 0);
  EXPECT_EQ(Resources::LiveCount<Material>(), materials + 1);

  // Property blocks are copied in and out.
  MaterialPropertyBlock block;
  EXPECT_FALSE(ra->HasPropertyBlock());
  block.SetColor("_Color", {0, 1, 0, 1});
  ra->SetPropertyBlock(block);
  // Changed after it was handed over: the renderer must still hold green, not this blue.
  block.SetColor("_Color", {0, 0, 1, 1});
  MaterialPropertyBlock read;
  // A leftover value that must be gone after the read, which shows that GetPropertyBlock replaces
  // the whole block and does not merge into it.
  read.SetFloat("_Stale", 5);
  ra->GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_Color"), (Color{0, 1, 0, 1}));
  EXPECT_EQ(read.GetFloat("_Stale"), 0);
  EXPECT_TRUE(ra->HasPropertyBlock());
  EXPECT_FALSE(rb->HasPropertyBlock());

  // The defaults a freshly added renderer has.
  EXPECT_EQ(rb->lightmapIndex(), -1);
  EXPECT_EQ(rb->lightmapScaleOffset(), (Vector4{1, 1, 0, 0}));
  EXPECT_EQ(rb->shadowCastingMode(), ShadowCastingMode::On);
  EXPECT_TRUE(rb->receiveShadows());

  // Replacing the shared material makes the next copy anew; the renderer's copies go with it.
  auto* other = Resources::Create<Material>(Shader::Find("Unlit"));
  ra->SetSharedMaterial(other);
  Material* second = ra->material();
  EXPECT_NE(second, own);
  // Three more than the baseline: own, other and second. The first copy is still alive although
  // the renderer no longer uses it.
  EXPECT_EQ(Resources::LiveCount<Material>(), materials + 3);
  // Takes both copies, own and second, with the renderer, so the count falls from +3 to +1.
  Object::DestroyImmediate(a);
  EXPECT_EQ(Resources::LiveCount<Material>(), materials + 1);  // shared and other stay
  EXPECT_EQ(rb->sharedMaterial(), shared);
}

TEST_F(ResourcesTest, MeshesAndLines) {
  auto* mesh = Resources::Create<Mesh>();
  // Four corners shared by two triangles, which takes six indices. The vertices have to be there
  // first, because the indices are checked against their number.
  mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  mesh->SetTriangles({0, 1, 2, 2, 3, 0});
  // With four vertices the highest index is 3. The next call is refused because two indices make
  // no whole triangle, and neither refusal may touch the six already set.
  EXPECT_THROW(mesh->SetTriangles({0, 1, 4}), std::out_of_range);
  EXPECT_THROW(mesh->SetTriangles({0, 1}), std::out_of_range);
  EXPECT_EQ(mesh->triangles.size(), 6u);
  auto* filter = GameObject::Create("bg")->AddComponent<MeshFilter>();
  filter->SetMesh(mesh);
  EXPECT_EQ(filter->mesh(), mesh);

  auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
  // Two positions make 0 and 1 the valid indices, so reading 2 or writing -1 has to throw.
  line->SetPositionCount(2);
  line->SetPosition(1, {3, 0, 0});
  EXPECT_EQ(line->GetPosition(1), (Vector3{3, 0, 0}));
  EXPECT_THROW(line->GetPosition(2), std::out_of_range);
  EXPECT_THROW(line->SetPosition(-1, {}), std::out_of_range);
}

}  // namespace
}  // namespace engine_test
