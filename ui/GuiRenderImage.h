// 3D models inside a UI screen: an off-screen camera draws the models under `_root` into a render texture
// that an image display object, placed in a UI graph, shows; an optional background quad, cut from one or
// two UI images so that it matches what lies behind the graph, is drawn behind the models. Set up in the
// game's data (a scene or an object template) with its camera, models' root and background object, and
// driven by scripts. Main thread only.
//
// The render set (the whole `_root` hierarchy, inactive objects included) is on HIDDEN_LAYER except while
// the camera draws it on RENDER_LAYER, the one layer the camera sees; the other cameras must leave layer
// 10 out. The render texture serves again once made, whatever size later calls ask for.
#pragma once

#include <optional>
#include <vector>

#include "platform/catalog/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Display.h"

class GuiRenderImage : public engine::ScriptComponent {
 public:
  static constexpr int RENDER_LAYER = 0;
  static constexpr int HIDDEN_LAYER = 10;

  ~GuiRenderImage() override;

  engine::Ref<engine::Shader> _backgroupShader;  // of the background quad's material
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::Transform> _root;        // every model to be drawn lies under it
  engine::Ref<engine::Transform> _background;  // receives the background quad
  engine::Ref<engine::Transform> _model1, _model2, _model3, _model4, _model5;  // for scripts
  bool _cacheTexture = true;  // keep the render texture while disabled
  float rtScale = 1;          // from the graph's size to the render texture's, in pixels
  engine::Ref<ui::ImageDisplay> _image;
  engine::Ref<engine::RenderTexture> _renderTexture;
  int _width = 0, _height = 0;

  // Binds the component to the graph (showing a new image in it) and draws at once. Throws when the
  // graph is none, or when rtScale gives a texture size below 1 pixel (nothing changes then).
  void RenderImage(ui::Graph* holder, ui::ImageDisplay* bg1, ui::ImageDisplay* bg2);
  // Builds the background quad from the image(s) behind the graph. Throws std::logic_error before
  // RenderImage made the image. An image that does not overlap the graph, has no texture, or whose
  // nine-slice grid is not stretched past its borders gives no background and a warning.
  void SetBackground(ui::ImageDisplay* image1, ui::ImageDisplay* image2);
  void SetBackground(ui::ImageDisplay* image) { SetBackground(image, nullptr); }
  // The per-frame step now: a picture when there is a render texture.
  void ForceRender();
  ui::ImageDisplay* Image() const { return _image.Get(); }
  // Disposes of the image; the render texture stays.
  void DestroyImage();
  // Has no effect.
  void SetMainTarget(engine::GameObject* sceneObject);

  // The background quad's mesh and material this component made last (destroyed when replaced and with
  // the component).
  engine::Mesh* backgroundMesh() const { return bg_mesh_.Get(); }
  engine::Material* backgroundMaterial() const { return bg_material_.Get(); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CreateTexture();
  void DestroyTexture();
  void Step();
  void Render(void* param);
  static void SetLayer(engine::GameObject* sceneObject, int layer);
  // Fills the four corners `uv` (of the unturned region) and returns their rectangle; none (with `why`
  // set) where a divisor is 0.
  static std::optional<engine::Rect> GetImageUVRect(ui::ImageDisplay& image, const engine::Rect& localRect,
                                                    std::vector<engine::Vector2>& uv, std::string& why);
  void DestroyBackground();

  engine::Ref<engine::Mesh> bg_mesh_;
  engine::Ref<engine::Material> bg_material_;
};

// An authoring aid: puts a fresh copy of `previewObj` into the 3D loader whose display object this
// component's scene object carries. No script sees it.
class Loader3DPreview : public engine::ScriptComponent {
 public:
  ~Loader3DPreview() override;

  engine::Ref<catalog::Prefab> previewObj;  // the object template to preview
  engine::Ref<engine::GameObject> oldPreview;

  void Preview();
};
