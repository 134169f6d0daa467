/*
 * Draws scene models with a camera of its own into a render texture and shows that texture inside
 * a UI graph. RenderImage is the entry: it makes the image, places it in the graph, builds a
 * background quad when given one or two UI images, then creates the texture and draws once; Update
 * repeats the drawing. Texture, image and background are held in Refs and destroyed here.
 * CreateTexture does nothing without the image, and Step nothing without the texture.
 * Loader3DPreview is separate and puts a prefab instance into a 3D loader.
 */
#include "ui/GuiRenderImage.h"

#include <stdexcept>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "ui/GuiExtend.h"

namespace {

using engine::Fields;
using engine::Rect;
using engine::Vector2;

const engine::DeclareKind<GuiRenderImage> kGuiRenderImageKind("GuiRenderImage",
                                                              Fields<GuiRenderImage>()
                                                                  .Add<&GuiRenderImage::_backgroupShader>("_backgroupShader")
                                                                  .Add<&GuiRenderImage::_camera>("_camera")
                                                                  .Add<&GuiRenderImage::_root>("_root")
                                                                  .Add<&GuiRenderImage::_background>("_background")
                                                                  .Add<&GuiRenderImage::_model1>("_model1")
                                                                  .Add<&GuiRenderImage::_model2>("_model2")
                                                                  .Add<&GuiRenderImage::_model3>("_model3")
                                                                  .Add<&GuiRenderImage::_model4>("_model4")
                                                                  .Add<&GuiRenderImage::_model5>("_model5")
                                                                  .Add<&GuiRenderImage::_cacheTexture>("_cacheTexture")
                                                                  .Add<&GuiRenderImage::rtScale>("rtScale")
                                                                  .table);
const engine::DeclareKind<Loader3DPreview> kLoader3DPreviewKind("Loader3DPreview",
                                                                Fields<Loader3DPreview>()
                                                                    .Add<&Loader3DPreview::previewObj>("previewObj")
                                                                    .table);

// Clears the Ref also when its object is already gone, so a second call does nothing.
template <class T>
void DestroyHeld(engine::Ref<T>& ref) {
  if (T* p = ref.Get()) engine::Object::DestroyImmediate(p);
  ref = nullptr;
}

float Lerp(float a, float b, float t) { return engine::Mathf::Lerp(a, b, t); }

}  // namespace

GuiRenderImage::~GuiRenderImage() = default;

// ---- lifecycle

void GuiRenderImage::Awake() {
  if (engine::Camera* cam = _camera.Get()) {
    // One bit set: the camera draws RENDER_LAYER and no other, which is what lets Render show and
    // hide the models by switching their layer.
    cam->SetCullingMask(1 << RENDER_LAYER);
    // Disabled, so that the camera draws only when Render asks for it.
    cam->SetEnabled(false);
  }
  engine::Object::DontDestroyOnLoad(this);
  if (_root) SetLayer(_root->gameObject(), HIDDEN_LAYER);
}

void GuiRenderImage::OnEnable() {
  CreateTexture();
  Step();
}

void GuiRenderImage::Update() { Step(); }

void GuiRenderImage::OnDisable() {
  if (!_cacheTexture) DestroyTexture();
}

void GuiRenderImage::OnDestroy() {
  // The texture goes first, while the image is still there to be detached from it.
  DestroyTexture();
  DestroyImage();
  DestroyBackground();
}

// ---- texture and image

void GuiRenderImage::CreateTexture() {
  if (!_image) return;
  if (!_renderTexture) {
    auto* rt = engine::Resources::Create<engine::RenderTexture>(_width, _height, 24, engine::RenderTextureFormat::ARGB32);
    rt->SetAntiAliasing(1);
    rt->SetFilterMode(engine::FilterMode::Bilinear);
    rt->SetAnisoLevel(0);
    rt->SetUseMipMap(false);
    rt->SetName(gameObject()->GetName());
    _renderTexture = engine::Ref<engine::RenderTexture>(rt);
  }
  // An existing texture is kept, but the image may be new since then, so the region is set every
  // time.
  _image->SetTexture(std::make_shared<ui::TextureRegion>(_renderTexture.Get()));
}

void GuiRenderImage::DestroyTexture() {
  if (!_renderTexture) return;
  DestroyHeld(_renderTexture);
  // The image would otherwise keep a region over a destroyed texture.
  if (_image) _image->SetTexture(nullptr);
}

void GuiRenderImage::DestroyImage() {
  if (!_image) return;
  _image->Dispose();
  _image = nullptr;
}

void GuiRenderImage::SetMainTarget(engine::GameObject*) {}

// ---- drawing

void GuiRenderImage::SetLayer(engine::GameObject* sceneObject, int layer) {
  if (!sceneObject) return;
  sceneObject->Walk(true, [layer](engine::GameObject& go) {
    go.SetLayer(layer);
    return true;
  });
}

void GuiRenderImage::Render(void*) {
  engine::Camera* cam = _camera.Get();
  if (!cam) return;
  engine::GameObject* set = _root ? _root->gameObject() : nullptr;
  // The models are on RENDER_LAYER only for the length of this call. On HIDDEN_LAYER in between,
  // they stay out of the pictures of other instances, whose cameras draw the same layer.
  SetLayer(set, RENDER_LAYER);
  cam->SetTargetTexture(_renderTexture.Get());
  engine::RenderTexture* previous = engine::RenderTexture::active();
  engine::RenderTexture::SetActive(_renderTexture.Get());
  engine::Graphics::ClearRenderTarget(true, true, engine::Color{0, 0, 0, 0});
  cam->Render();
  engine::RenderTexture::SetActive(previous);
  SetLayer(set, HIDDEN_LAYER);
}

void GuiRenderImage::Step() {
  if (_renderTexture) Render(nullptr);
}

void GuiRenderImage::ForceRender() { Step(); }

void GuiRenderImage::RenderImage(ui::Graph* holder, ui::ImageDisplay* bg1, ui::ImageDisplay* bg2) {
  if (!holder) throw std::invalid_argument("GuiRenderImage.RenderImage: the graph is none");
  const float w = holder->width(), h = holder->height();
  // Checked before the graph is touched: 200 x 100 at rtScale 2 gives 400 x 200, while 0.004 gives
  // 0 x 0 and throws.
  const int width = static_cast<int>(w * rtScale), height = static_cast<int>(h * rtScale);
  if (width < 1 || height < 1)
    throw std::invalid_argument("GuiRenderImage.RenderImage: rtScale " + std::to_string(rtScale) + " gives a " +
                                std::to_string(width) + " x " + std::to_string(height) + " texture");
  holder->SetSize(w * rtScale, h * rtScale);
  // The graph gets its own size back whatever fails below.
  struct Restore {
    ui::Graph* g;
    float w, h;
    // Runs only as the function is left, so the image is attached and SetBackground measures while
    // the graph still has its scaled size.
    ~Restore() { g->SetSize(w, h); }
  } restore{holder, w, h};
  _width = static_cast<int>(holder->width());
  _height = static_cast<int>(holder->height());
  DestroyImage();
  _image = engine::Ref<ui::ImageDisplay>(engine::Resources::Create<ui::ImageDisplay>());
  holder->SetNativeObject(_image.Get());
  if (bg1)
    SetBackground(bg1, bg2);
  else
    _image->SetBlendMode(ui::BlendMode::Normal);
  CreateTexture();
  Step();
}

// ---- the background quad

std::optional<Rect> GuiRenderImage::GetImageUVRect(ui::ImageDisplay& image, const Rect& localRect,
                                                   std::vector<Vector2>& uv, std::string& why) {
  // Gives the part of the image's texture region under localRect, with its corners in `uv` and no
  // rotation applied. On failure `uv` is untouched and `why` holds the reason that SetBackground
  // logs.
  const ui::TextureRegion* tex = image.texture().get();
  if (!tex) {
    why = "it has no texture";
    return std::nullopt;
  }
  const Rect imageRect{0, 0, image.width(), image.height()};
  const Rect bound = Rect::Intersection(imageRect, localRect);
  Rect r = tex->uvRect();
  // Both lambdas see r by reference: after r is narrowed to the grid they interpolate within the
  // grid. The arguments of each assignment are still evaluated with the old r.
  auto lx = [&r](float t) { return Lerp(r.xMin(), r.xMax(), t); };
  auto ly = [&r](float t) { return Lerp(r.yMin(), r.yMax(), t); };
  if (const auto& grid = image.scale9Grid()) {
    const Rect g = *grid;
    const float sw = tex->width(), sh = tex->height();
    if (sw == 0 || sh == 0) {
      why = "its texture has no size";
      return std::nullopt;
    }
    // The grid's y runs downward and v upward, so top and bottom trade places. In a 100 x 100
    // texture a grid from y 10 to 80 covers v from (100 - 80) / 100 = 0.2 to (100 - 10) / 100 =
    // 0.9 of the region.
    r = Rect::MinMaxRect(lx(g.xMin() / sw), ly((sh - g.yMax()) / sh), lx(g.xMax() / sw), ly((sh - g.yMin()) / sh));
    // The borders keep their texture size, so the middle takes what is left: an image 200 wide,
    // with texture 100 and grid 60, leaves 200 - 40 = 160.
    const float vw = imageRect.width - (sw - g.width), vh = imageRect.height - (sh - g.height);
    if (!(vw > 0) || !(vh > 0)) {
      why = "it is not stretched past its nine-slice borders";
      return std::nullopt;
    }
    r = Rect::MinMaxRect(lx((bound.x - g.x) / vw), ly((imageRect.height - bound.yMax() - (sh - g.yMax())) / vh),
                         lx((bound.xMax() - g.x) / vw), ly((imageRect.height - bound.yMin() - g.y) / vh));
  } else {
    const float iw = imageRect.width, ih = imageRect.height;
    if (iw == 0 || ih == 0) {
      why = "it has no size";
      return std::nullopt;
    }
    // The same flip without a grid: on an image of 100 x 50, x 25 to 75 and y 0 to 25 become u
    // 0.25 to 0.75 and v 0.5 to 1 of the region.
    r = Rect::MinMaxRect(lx(bound.xMin() / iw), ly((ih - bound.yMax()) / ih), lx(bound.xMax() / iw),
                         ly((ih - bound.yMin()) / ih));
  }
  // The order goes bottom left, top left, top right, bottom right; the triangles and both uv sets
  // in SetBackground count on it.
  uv = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  return r;
}

void GuiRenderImage::SetBackground(ui::ImageDisplay* image1, ui::ImageDisplay* image2) {
  if (!_image) throw std::logic_error("GuiRenderImage.SetBackground: there is no image before RenderImage");
  if (!image1) throw std::invalid_argument("GuiRenderImage.SetBackground: the image is none");
  if (!_background || !_camera)
    throw std::logic_error("GuiRenderImage.SetBackground: " + gameObject()->GetName() +
                           " has no _background or no _camera");
  const Rect graph{0, 0, static_cast<float>(_width), static_cast<float>(_height)};
  std::vector<Vector2> uv, uv2;
  std::string why;
  std::optional<Rect> uvRect = GetImageUVRect(*image1, _image->TransformRect(graph, image1), uv, why);
  if (uvRect && image2 && !GetImageUVRect(*image2, _image->TransformRect(graph, image2), uv2, why)) uvRect.reset();
  if (uvRect && (uvRect->width == 0 || uvRect->height == 0)) {
    why = "the graph does not overlap it";
    uvRect.reset();
  }
  if (!uvRect) {
    engine::Log::Warning("GuiRenderImage: no background for " + gameObject()->GetName() + ": " + why);
    // Leaves an earlier background as it is, for nothing has been changed yet.
    return;
  }

  engine::Vector3 pos = _background->position();
  pos.z = _camera->farClipPlane();
  _background->SetPosition(pos);

  // Whatever part of the atlas is used, the corners come out at -1 and 1: (xMin, yMin) becomes
  // (-1, -1) and (xMax, yMax) becomes (1, 1).
  auto* mesh = engine::Resources::Create<engine::Mesh>();
  // The corners span the quad from the unturned points; a region stored turned in its atlas turns only
  // where the texture is sampled.
  for (const Vector2& p : uv)
    mesh->vertices.push_back({(p.x - uvRect->x) / uvRect->width * 2 - 1, (p.y - uvRect->y) / uvRect->height * 2 - 1, 0});
  auto turned = [](const ui::ImageDisplay& image, std::vector<Vector2> points) {
    const ui::TextureRegion& tex = *image.texture();
    if (tex.rotated()) ui::TextureRegion::RotateUV(points, tex.uvRect());
    return points;
  };
  mesh->uv = turned(*image1, uv);
  if (image2) mesh->uv2 = turned(*image2, uv2);
  mesh->colors32.assign(4, engine::Color32{255, 255, 255, 255});
  mesh->SetTriangles({0, 1, 2, 2, 3, 0});

  engine::GameObject* go = _background->gameObject();
  auto* filter = go->GetComponent<engine::MeshFilter>();
  if (!filter) filter = go->AddComponent<engine::MeshFilter>();
  filter->SetMesh(mesh);
  auto* renderer = go->GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->SetShadowCastingMode(engine::ShadowCastingMode::Off);
  renderer->SetReceiveShadows(false);

  auto* material = engine::Resources::Create<engine::Material>(_backgroupShader.Get());
  material->SetMainTexture(image1->texture()->nativeTexture());
  if (image2) material->SetTexture("_Tex2", image2->texture()->nativeTexture());
  renderer->SetSharedMaterial(material);

  // The old mesh and material go only now that the filter and renderer point at the new ones; the
  // Refs then take those over for the next round.
  DestroyBackground();
  bg_mesh_ = engine::Ref<engine::Mesh>(mesh);
  bg_material_ = engine::Ref<engine::Material>(material);
}

void GuiRenderImage::DestroyBackground() {
  DestroyHeld(bg_mesh_);
  DestroyHeld(bg_material_);
}

// ---- preview

Loader3DPreview::~Loader3DPreview() = default;

// Finds the loader by way of the display object linked to this scene object: link, display object,
// owner. Any gap in that chain ends in the first error.
void Loader3DPreview::Preview() {
  auto* link = GetComponent<ui::DisplayLink>();
  ui::DisplayObject* display = link ? link->displayObject() : nullptr;
  auto* loader = dynamic_cast<ui::Loader3D*>(display ? display->owner() : nullptr);
  if (!loader) {
    engine::Log::Error("it is not loader 3d node!");
    return;
  }
  const catalog::Prefab* source = previewObj.Get();
  if (!source) {
    engine::Log::Error("Loader3DPreview: " + gameObject()->GetName() + " has no previewObj");
    return;
  }
  // Reached only after both checks, so a failed preview leaves the earlier instance on show.
  if (engine::GameObject* old = oldPreview.Get()) engine::Object::DestroyImmediate(old);
  engine::GameObject* clone = source->Instantiate(nullptr, false);
  engine::Transform* t = clone->transform();
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalEulerAngles({0, 0, 0});
  t->SetLocalScale({1, 1, 1});
  GuiExtend::SetWrapTarget(loader, clone, false);
  oldPreview = engine::Ref<engine::GameObject>(clone);
}
