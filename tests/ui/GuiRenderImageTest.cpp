// GuiRenderImage through the camera's records: the render set on layer 0 only while the camera draws,
// the cleared target and the restored active target, the texture sized by rtScale and kept or remade as
// _cacheTexture says, background quads cut from the images behind the graph, and nothing piling up over
// many calls. Loader3DPreview putting a template's copy into a 3D loader.
#include "ui/GuiRenderImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/catalog/Assets.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "tests/platform/ui/UiObjects.h"
#include "tests/support/ComponentFixture.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Resources;
using engine::Vector2;
using testing::HasSubstr;
using ui_test::Make;

// The scene is a holder with three children: the camera, the render set (models, ship, spare) and
// the background object. Tests call the component from C++ and from script, then read what the
// camera and Graphics recorded.
class GuiRenderImageTest : public testing_support::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    // The records are static; a clear left by an earlier test would upset the count of exactly one
    // clear expected after the first picture.
    engine::Graphics::ClearRecords();
    holder = GameObject::Create("ModelView");
    cameraObject = GameObject::Create("cam", holder->transform());
    camera = cameraObject->AddComponent<engine::Camera>();
    // The background quad is placed at this distance, so BackgroundQuads expects z to be 500.
    camera->SetFarClipPlane(500);
    root = GameObject::Create("models", holder->transform());
    model = GameObject::Create("ship", root->transform());
    model->AddComponent<engine::MeshRenderer>();
    // An inactive child with a renderer tells two things apart: layer changes must reach it, yet
    // the camera must not draw it.
    hidden = GameObject::Create("spare", model->transform());
    hidden->AddComponent<engine::MeshRenderer>();
    hidden->SetActive(false);
    background = GameObject::Create("bg", holder->transform());
    // Added last, because its references need the objects above. By the end of SetUp it has
    // already disabled the camera and moved the render set to the hidden layer, as the first test
    // checks before any other call.
    gri = holder->AddComponent<GuiRenderImage>([this](GuiRenderImage& g) {
      g._camera = engine::Ref<engine::Camera>(camera);
      g._root = engine::Ref<engine::Transform>(root->transform());
      g._background = engine::Ref<engine::Transform>(background->transform());
      g._backgroupShader = engine::Ref<engine::Shader>(engine::Shader::Find("UI/Background"));
    });
    // Covers x 100 to 300 and y 100 to 200, with y running downwards. The expected background
    // coordinates are worked out from this rectangle.
    graph = Make<ui::Graph>("graph", ui::Root::inst(), 100, 100, 200, 100);
    SetGlobalObject("gri", gri);
    SetGlobalObject("graph", graph);
  }

  // A loose image display object at (x, y) on the screen, w x h, showing a w x h texture (or `region`).
  static ui::ImageDisplay* Picture(float x, float y, float w, float h, Rect uv = {0, 0, 1, 1}, bool rotated = false) {
    // It gets no parent, so its position serves directly as a screen position.
    auto* image = Resources::Create<ui::ImageDisplay>();
    image->SetPosition({x, y});
    image->SetSize(w, h);
    auto* tex = Resources::Create<engine::Texture2D>(static_cast<int>(w), static_cast<int>(h));
    image->SetTexture(std::make_shared<ui::TextureRegion>(tex, uv, w, h, rotated));
    return image;
  }

  // Raw pointers do not notice destruction. Tests that expect an object to die hold an
  // engine::Ref, which then turns false.
  GameObject *holder, *cameraObject, *root, *model, *hidden, *background;
  engine::Camera* camera;
  GuiRenderImage* gri;
  ui::Graph* graph;
};

TEST_F(GuiRenderImageTest, DrawsTheRenderSetOnLayer0AndHidesItOn10) {
  // Mask 1 is the bit of layer 0 alone. The camera stays disabled because the component triggers
  // the drawing itself.
  EXPECT_EQ(camera->cullingMask(), 1);
  EXPECT_FALSE(camera->enabled());
  for (GameObject* go : {root, model, hidden}) EXPECT_EQ(go->layer(), GuiRenderImage::HIDDEN_LAYER) << go->GetName();

  // A layer of its own shows that drawing leaves the set on the hidden layer and does not put back
  // whatever layer an object had before.
  hidden->SetLayer(5);
  // Stands in for a target someone else is using; RenderImage has to switch to its own texture and
  // then back to this one.
  auto* previous = Resources::Create<engine::RenderTexture>(8, 8, 0);
  engine::RenderTexture::SetActive(previous);
  // The scale applies to the texture only: 300 x 200 becomes 600 x 400 pixels, while the graph
  // keeps its size. _width holds the scaled value.
  gri->rtScale = 2;
  graph->SetSize(300, 200);
  ASSERT_EQ(Run("gri:RenderImage(graph, nil, nil)"), "");

  engine::RenderTexture* rt = gri->_renderTexture.Get();
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->width(), 600);
  EXPECT_EQ(rt->height(), 400);
  EXPECT_EQ(rt->depth(), 24);
  EXPECT_EQ(rt->format(), engine::RenderTextureFormat::ARGB32);
  EXPECT_EQ(rt->anisoLevel(), 0);
  EXPECT_FALSE(rt->useMipMap());
  EXPECT_EQ(rt->GetName(), "ModelView");
  EXPECT_EQ(graph->width(), 300);
  EXPECT_EQ(graph->height(), 200);
  EXPECT_EQ(gri->_width, 600);

  // No frame has run yet, so this one render comes from the RenderImage call itself.
  ASSERT_EQ(camera->renders().size(), 1u) << "a first picture at once";
  const engine::CameraRender& r = camera->renders().back();
  EXPECT_EQ(r.target.Get(), rt);
  EXPECT_EQ(r.activeTarget.Get(), rt);
  ASSERT_EQ(r.drawn.size(), 1u) << "only the active model has a renderer drawn";
  EXPECT_EQ(r.drawn[0].object.Get(), model);
  // The layer is recorded at the moment of drawing. It differs from the hidden layer checked after
  // the call, which shows that the switch lasts only for the render.
  EXPECT_EQ(r.drawn[0].layer, GuiRenderImage::RENDER_LAYER);
  ASSERT_EQ(engine::Graphics::clears().size(), 1u);
  const auto& clear = engine::Graphics::clears().back();
  EXPECT_EQ(clear.target.Get(), rt);
  EXPECT_TRUE(clear.depth && clear.color);
  // Alpha 0 leaves the parts without a model transparent, so the graph's surroundings show
  // through.
  EXPECT_EQ(clear.background, (engine::Color{0, 0, 0, 0}));
  EXPECT_EQ(engine::RenderTexture::active(), previous) << "the previous target is active again";
  for (GameObject* go : {root, model, hidden}) EXPECT_EQ(go->layer(), GuiRenderImage::HIDDEN_LAYER) << go->GetName();

  ui::ImageDisplay* image = gri->Image();
  ASSERT_NE(image, nullptr);
  // The image is hung into the graph as its native object; that is how the rendered texture
  // reaches the UI.
  EXPECT_EQ(graph->nativeObject(), image);
  EXPECT_EQ(image->texture()->nativeTexture(), rt);
  EXPECT_EQ(image->blendMode(), ui::BlendMode::Normal);
  EXPECT_EQ(Eval("gri:Image() == graph.nativeObject"), "true");

  Frame();
  EXPECT_EQ(camera->renders().size(), 2u) << "redrawn every frame";
}

// Follows one texture through disabling and enabling, first with caching on, then with it switched
// off.
TEST_F(GuiRenderImageTest, TextureKeptOrRemadeWhenDisabled) {
  // Before the first RenderImage there is nothing to draw into.
  gri->SetEnabled(false);
  // Enabling draws at once only if a texture exists; without one it must neither create one nor
  // render.
  gri->SetEnabled(true);
  EXPECT_EQ(gri->_renderTexture.Get(), nullptr);
  EXPECT_TRUE(camera->renders().empty());

  gri->RenderImage(graph, nullptr, nullptr);
  engine::RenderTexture* first = gri->_renderTexture.Get();
  gri->SetEnabled(false);
  EXPECT_EQ(gri->_renderTexture.Get(), first) << "cached";
  const size_t renders = camera->renders().size();
  gri->SetEnabled(true);
  EXPECT_EQ(camera->renders().size(), renders + 1) << "enabling draws at once";

  ASSERT_EQ(Run("gri._cacheTexture = false"), "");
  // Taken before the disable, since the bare pointer could not tell that the texture has been
  // destroyed.
  engine::Ref<engine::RenderTexture> held(first);
  gri->SetEnabled(false);
  EXPECT_EQ(gri->_renderTexture.Get(), nullptr);
  EXPECT_FALSE(held) << "destroyed";
  // The image object outlives the texture and must let go of it, or it would go on showing a
  // destroyed one.
  EXPECT_EQ(gri->Image()->texture(), nullptr);
  gri->SetEnabled(true);
  // Enabling remakes the texture without another RenderImage call and attaches it to the image
  // that is still in place.
  ASSERT_NE(gri->_renderTexture.Get(), nullptr) << "made anew";
  EXPECT_EQ(gri->Image()->texture()->nativeTexture(), gri->_renderTexture.Get());
}

// A repeated call replaces the image but reuses the texture. Only _width and _height follow the
// graph's new 50 x 40 size, so they can differ from the texture's real 200 x 100.
TEST_F(GuiRenderImageTest, ASecondRenderImageKeepsTheTexture) {
  gri->RenderImage(graph, nullptr, nullptr);
  engine::RenderTexture* rt = gri->_renderTexture.Get();
  engine::Ref<ui::ImageDisplay> first(gri->Image());
  graph->SetSize(50, 40);
  gri->RenderImage(graph, nullptr, nullptr);
  EXPECT_FALSE(first) << "the old image is disposed of";
  EXPECT_EQ(gri->_renderTexture.Get(), rt);
  EXPECT_EQ(rt->width(), 200) << "the texture serves again at its old size";
  EXPECT_EQ(gri->_width, 50);
  EXPECT_EQ(gri->_height, 40);
}

// Each rejected call must leave the component usable, as the successful RenderImage near the end
// shows.
TEST_F(GuiRenderImageTest, ScriptErrorsAndWhatChangesNothing) {
  SetGlobalObject("bg", Picture(0, 0, 400, 400));
  // The argument is valid here, so the call gets as far as the component's own check for an image.
  EXPECT_THAT(Run("gri:SetBackground(bg)"), HasSubstr("there is no image before RenderImage"));
  // A graph's display object has the wrong type, so it is turned away while the arguments are
  // matched, before the missing image is noticed.
  EXPECT_THAT(Run("gri:SetBackground(graph.displayObject)"),
              HasSubstr("invalid arguments to method: GuiRenderImage.SetBackground")) << "no image display object";
  EXPECT_THAT(Run("gri:SetBackground()"), HasSubstr("invalid arguments to method: GuiRenderImage.SetBackground"));
  EXPECT_THAT(Run("gri:SetBackground(nil, nil, nil)"),
              HasSubstr("invalid arguments to method: GuiRenderImage.SetBackground"));
  // Both backgrounds must be passed, even as nil; leaving out the last one is an error.
  EXPECT_THAT(Run("gri:RenderImage(graph, nil)"), HasSubstr("wrong number of arguments"));
  // 200 x 0.001 is 0.2 and 100 x 0.001 is 0.1, and both become 0 as whole pixels. The call must
  // fail before it changes the graph or makes an image.
  ASSERT_EQ(Run("gri.rtScale = 0.001"), "");
  EXPECT_THAT(Run("gri:RenderImage(graph, nil, nil)"), HasSubstr("gives a 0 x 0 texture"));
  EXPECT_EQ(graph->width(), 200);
  EXPECT_EQ(gri->Image(), nullptr);
  ASSERT_EQ(Run("gri:SetMainTarget(nil)"), "");
  // Restores a usable scale for the RenderImage call below. A transform read from one field can be
  // assigned to another and keeps its identity.
  ASSERT_EQ(Run("gri.rtScale = 1; gri._model1 = gri._root"), "");
  EXPECT_EQ(gri->_model1.Get(), root->transform());
  EXPECT_EQ(Eval("gri._model1.gameObject.name"), "models");
  // ForceRender after DestroyImage must not raise an error even though there is no image to show
  // the result.
  ASSERT_EQ(Run("gri:RenderImage(graph, nil, nil); gri:DestroyImage(); gri:ForceRender()"), "");
  EXPECT_EQ(gri->Image(), nullptr);
  EXPECT_NE(gri->_renderTexture.Get(), nullptr) << "the render texture stays";
}

struct Quad {
  std::vector<engine::Vector3> vertices;
  std::vector<Vector2> uv, uv2;
};

// The size check returns from this helper alone, which keeps the loop from indexing past the
// shorter list; the calling test goes on. The tolerance allows for expected values rounded to six
// decimals.
void ExpectPoints(const std::vector<Vector2>& got, const std::vector<Vector2>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5) << i;
  }
}

TEST_F(GuiRenderImageTest, BackgroundQuads) {
  // The graph lies at (100, 100), 200 x 100, over images at the screen's origin (400 x 400) unless said.
  const std::vector<engine::Vector3> full = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  // Points run bottom left, top left, top right, bottom right, with v counted upwards. Plain case:
  // u is 100/400 = 0.25 to 300/400 = 0.75, and v is 1 - 200/400 = 0.5 to 1 - 100/400 = 0.75. For
  // the rotated region each plain (u, v) turns into (v, 1 - u), so (0.25, 0.5) gives (0.5, 0.75).
  const struct {
    const char* name;
    std::function<ui::ImageDisplay*()> image1, image2;
    std::vector<Vector2> uv, uv2;
  } cases[] = {
      {"plain", [] { return Picture(0, 0, 400, 400); }, nullptr,
       {{0.25f, 0.5f}, {0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.5f}}, {}},
      {"nine-slice",
       [] {
         ui::ImageDisplay* i = Picture(0, 0, 400, 400);
         // The source counts as 100 x 100 with 10-pixel borders, so its 80 middle pixels stretch
         // over 400 - 20 = 380. The graph's left edge at 100 maps to 10 + 90 x 80/380 = 28.947
         // source pixels, hence u = 0.289474; the right edge at 300 gives 0.710526.
         i->SetTexture(std::make_shared<ui::TextureRegion>(i->texture()->nativeTexture(), Rect{0, 0, 1, 1}, 100, 100, false));
         i->SetScale9Grid(Rect{10, 10, 80, 80});
         return i;
       },
       nullptr,
       {{0.289474f, 0.5f}, {0.289474f, 0.710526f}, {0.710526f, 0.710526f}, {0.710526f, 0.5f}}, {}},
      {"rotated in its atlas", [] { return Picture(0, 0, 400, 400, {0, 0, 1, 1}, true); }, nullptr,
       {{0.5f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.25f}, {0.5f, 0.25f}}, {}},
      {"two images", [] { return Picture(0, 0, 400, 400); }, [] { return Picture(50, 50, 400, 400); },
       {{0.25f, 0.5f}, {0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.5f}},
       {{0.125f, 0.625f}, {0.125f, 0.875f}, {0.625f, 0.875f}, {0.625f, 0.625f}}},
  };
  // SetBackground raises an error without an image, so this has to come first. One component then
  // serves all the cases, which also tests replacing an earlier background.
  gri->RenderImage(graph, nullptr, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::ImageDisplay* image1 = c.image1();
    ui::ImageDisplay* image2 = c.image2 ? c.image2() : nullptr;
    gri->SetBackground(image1, image2);
    engine::Mesh* mesh = background->GetComponent<engine::MeshFilter>()->mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh, gri->backgroundMesh());
    EXPECT_EQ(mesh->vertices, full) << "the quad spans -1 to 1";
    ExpectPoints(mesh->uv, c.uv);
    // The second image has its own offset. Lying at 50, it gives u from (100 - 50)/400 = 0.125 to
    // (300 - 50)/400 = 0.625. With a single image the list must be empty.
    ExpectPoints(mesh->uv2, c.uv2);
    EXPECT_EQ(mesh->colors32, std::vector<engine::Color32>(4, engine::Color32{255, 255, 255, 255}));
    // Two triangles share the diagonal from point 0 to point 2, both wound the same way.
    EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    auto* renderer = background->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->shadowCastingMode(), engine::ShadowCastingMode::Off);
    EXPECT_FALSE(renderer->receiveShadows());
    engine::Material* m = renderer->sharedMaterial();
    EXPECT_EQ(m->shader(), engine::Shader::Find("UI/Background"));
    EXPECT_EQ(m->mainTexture(), image1->texture()->nativeTexture());
    // With a single image the second texture slot must stay null.
    EXPECT_EQ(m->GetTexture("_Tex2"), image2 ? image2->texture()->nativeTexture() : nullptr);
    EXPECT_EQ(background->transform()->position().z, 500) << "at the camera's far clip distance";
  }
  EXPECT_EQ(background->GetComponents<engine::MeshFilter>().size(), 1u) << "one filter, reused";

  // A zero divisor: no background, a warning, the last quad left as it was.
  engine::Mesh* last = gri->backgroundMesh();
  // In each case a size the mapping divides by is zero, or there is no texture to map at all. The
  // first picture starts at 1000, far beyond the graph's edge at 300.
  const struct {
    const char* name;
    std::function<ui::ImageDisplay*()> image;
    const char* why;
  } zero[] = {
      {"no overlap", [] { return Picture(1000, 1000, 400, 400); }, "the graph does not overlap it"},
      {"nine-slice not stretched past its borders",
       [] {
         ui::ImageDisplay* i = Picture(0, 0, 400, 400);
         // A width of 20 equals the two 10-pixel borders, so the stretched middle is 20 - 20 = 0
         // wide.
         i->SetSize(20, 400);
         i->SetTexture(std::make_shared<ui::TextureRegion>(i->texture()->nativeTexture(), Rect{0, 0, 1, 1}, 100, 100, false));
         i->SetScale9Grid(Rect{10, 10, 80, 80});
         return i;
       },
       "it is not stretched past its nine-slice borders"},
      {"no texture",
       [] {
         ui::ImageDisplay* i = Picture(0, 0, 400, 400);
         i->SetTexture(nullptr);
         return i;
       },
       "it has no texture"},
  };
  for (const auto& z : zero) {
    SCOPED_TRACE(z.name);
    // Cleared for each case, so a warning from the one before cannot satisfy the check.
    log.Clear();
    gri->SetBackground(z.image());
    EXPECT_TRUE(log.Contains(std::string("GuiRenderImage: no background for ModelView: ") + z.why));
    EXPECT_EQ(gri->backgroundMesh(), last);
  }
}

TEST_F(GuiRenderImageTest, NothingPilesUpOverManyCalls) {
  ui::ImageDisplay* bg = Picture(0, 0, 400, 400);
  // The first call creates the objects that stay, such as the texture and the material. The
  // baseline is counted after it, so any growth comes from the repeated calls.
  gri->RenderImage(graph, bg, nullptr);
  const size_t live = Resources::LiveCount();
  const size_t meshes = Resources::LiveCount<engine::Mesh>();
  for (int i = 0; i < 100; ++i) gri->RenderImage(graph, bg, nullptr);
  EXPECT_EQ(Resources::LiveCount(), live);
  EXPECT_EQ(Resources::LiveCount<engine::Mesh>(), meshes);
  // One mesh after 101 calls: whatever a call builds must replace what the call before left
  // behind.
  EXPECT_EQ(meshes, 1u);

  // References are taken while the component still lives, as it cannot be asked for its mesh or
  // material after the destruction below.
  engine::Ref<engine::Mesh> mesh(gri->backgroundMesh());
  engine::Ref<engine::Material> material(gri->backgroundMaterial());
  engine::Object::DestroyImmediate(holder);
  EXPECT_FALSE(mesh) << "destroyed with the component";
  EXPECT_FALSE(material);
  // Caching keeps the texture while the component is disabled, but not once it is destroyed.
  EXPECT_EQ(Resources::LiveCount<engine::RenderTexture>(), 0u);
}

// References are given by name in the template: "cam" must resolve to the Camera on that child,
// "models" and "bg" to transforms, and the shader to the one Shader::Find returns.
TEST_F(GuiRenderImageTest, SetUpFromAnObjectTemplate) {
  catalog::Prefab view("modelview", {{"root",
                                      {{"name", "View"},
                                       {"components",
                                        {{{"type", "GuiRenderImage"},
                                          {"fields",
                                           {{"_camera", "cam"}, {"_root", "models"}, {"_background", "bg"},
                                            {"_backgroupShader", "UI/Background"}, {"rtScale", 2},
                                            {"_cacheTexture", false}}}}}},
                                       {"children",
                                        {{{"name", "cam"}, {"components", {{{"type", "Camera"}}}}},
                                         {{"name", "models"}, {"children", {{{"name", "ship"}}}}},
                                         {{"name", "bg"}}}}}}});
  GameObject* go = view.Instantiate(nullptr, false);
  auto* g = go->GetComponent<GuiRenderImage>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->rtScale, 2);
  EXPECT_FALSE(g->_cacheTexture);
  EXPECT_EQ(g->_backgroupShader.Get(), engine::Shader::Find("UI/Background"));
  ASSERT_NE(g->_camera.Get(), nullptr);
  EXPECT_EQ(g->_camera->cullingMask(), 1);
  EXPECT_FALSE(g->_camera->enabled());
  // The ship can be on the hidden layer only if _root was resolved before the component set up its
  // layers.
  EXPECT_EQ(g->_root->Find("ship")->gameObject()->layer(), GuiRenderImage::HIDDEN_LAYER);
  EXPECT_EQ(g->_background->gameObject()->GetName(), "bg");
  // A reference the template does not mention stays null.
  EXPECT_EQ(g->_model1.Get(), nullptr);
}

TEST_F(GuiRenderImageTest, PreviewPutsACopyIntoThe3DLoader) {
  // The non-zero position makes the reset visible: the copy must end up at the loader's origin,
  // not at 4, 5, 6.
  catalog::Prefab prefab("ship", {{"root", {{"name", "Ship"}, {"position", {4, 5, 6}}}}});
  // The fractional width checks the conversion to whole pixels: 64.9 is cut to 64, not rounded to
  // 65.
  auto* loader = Make<ui::Loader3D>("loader", nullptr, 0, 0, 64.9f, 32);
  // The preview has to sit on the scene object of the loader's display object, since it finds the
  // loader through the object it is attached to.
  GameObject* host = loader->displayObject()->gameObject();
  auto* preview = host->AddComponent<Loader3DPreview>();
  preview->previewObj = engine::Ref<catalog::Prefab>(&prefab);
  preview->Preview();
  // Held as a reference so that the second Preview can be seen to destroy this copy.
  engine::Ref<GameObject> first = preview->oldPreview;
  ASSERT_TRUE(first);
  EXPECT_EQ(loader->wrapTarget(), first.Get());
  EXPECT_EQ(loader->wrapWidth(), 64);
  EXPECT_EQ(first->transform()->localPosition(), (engine::Vector3{0, 0, 0}));
  preview->Preview();
  EXPECT_FALSE(first) << "the previous copy is destroyed at once";
  EXPECT_EQ(loader->wrapTarget(), preview->oldPreview.Get());

  // On a scene object whose UI object is no 3D loader.
  GameObject* other = Make<ui::Graph>("other", nullptr, 0, 0, 1, 1)->displayObject()->gameObject();
  // On the wrong kind of object the preview logs the problem and keeps no copy.
  auto* wrong = other->AddComponent<Loader3DPreview>();
  wrong->previewObj = engine::Ref<catalog::Prefab>(&prefab);
  wrong->Preview();
  EXPECT_TRUE(log.Contains("it is not loader 3d node!"));
  EXPECT_FALSE(wrong->oldPreview);
}

}  // namespace
