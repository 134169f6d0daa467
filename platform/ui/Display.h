// What the UI toolkit draws with: display objects (the drawn side of UI objects, Object.h, or standing
// alone), image display objects with their texture region, nine-slice grid and graphics, and the link
// from a display object's scene object back to it.
//
// Geometry. A display object has a position in its parent's space and a size, in UI pixels, x to the
// right and y down. The display object of a UI object sits where its owner sits: its space is the owner's
// space. A display object's parent is the display object it was put into (a graph's native object is put
// into the graph's display object); without one its space is the screen's. There is no scale or rotation:
// moving between spaces adds and subtracts positions. Display objects are engine resources
// (platform/engine/Resource.h). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resource.h"
#include "platform/render/Texture.h"

namespace ui {

class Object;

// A part of an engine texture that UI images show: its UV rectangle (0..1, y up, the whole texture at
// first), its size in pixels (the texture's size at first) and whether it is stored turned in its atlas.
// A rotated region is stored a quarter turn clockwise: the image point at fractions (s, t) of the region
// (s to the right, t up) lies at fractions (t, 1 - s) of the UV rectangle (RotateUV).
class TextureRegion {
 public:
  // A null texture gives a region of size 0 over no texture.
  explicit TextureRegion(engine::Texture* texture);
  TextureRegion(engine::Texture* texture, engine::Rect uvRect, float width, float height, bool rotated);

  engine::Texture* nativeTexture() const { return texture_.Get(); }
  const engine::Rect& uvRect() const { return uv_rect_; }
  float width() const { return width_; }
  float height() const { return height_; }
  bool rotated() const { return rotated_; }

  // Moves points given in the unturned region onto where a rotated region stores them (see above).
  static void RotateUV(std::vector<engine::Vector2>& uv, const engine::Rect& uvRect);

 private:
  engine::Ref<engine::Texture> texture_;
  engine::Rect uv_rect_{0, 0, 1, 1};
  float width_ = 0, height_ = 0;
  bool rotated_ = false;
};
using TextureRegionPtr = std::shared_ptr<TextureRegion>;

class DisplayObject : public engine::Resource {
 public:
  DisplayObject();
  ~DisplayObject() override;

  engine::Vector2 position() const { return position_; }
  void SetPosition(engine::Vector2 p) { position_ = p; }
  // The owner's size for a UI object's display object.
  virtual float width() const;
  virtual float height() const;
  void SetSize(float width, float height);

  // The UI object it draws, or null.
  ui::Object* owner() const { return owner_; }
  DisplayObject* parent() const { return parent_.Get(); }
  // Puts it into `parent` (null: none). Putting it into itself or one of its own display children throws
  // std::invalid_argument.
  void SetParent(DisplayObject* parent);

  // Screen position of a point of its space, and back.
  engine::Vector2 LocalToGlobal(engine::Vector2 p) const;
  engine::Vector2 GlobalToLocal(engine::Vector2 p) const;
  // A rectangle of its space in the space of `target` (null: the screen's).
  engine::Rect TransformRect(const engine::Rect& r, const DisplayObject* target) const;

  // The scene object that carries it, made (with its DisplayLink) at the first call.
  engine::GameObject* gameObject();
  // The toolkit's disposal: destroys it now (and its scene object).
  void Dispose();

 protected:
  void DestroyNow() override;

 private:
  friend class ui::Object;
  ui::Object* owner_ = nullptr;  // the owner disposes of its display object before it goes
  engine::Ref<DisplayObject> parent_;
  engine::Vector2 position_;
  float width_ = 0, height_ = 0;
  engine::Ref<engine::GameObject> game_object_;
};

// A line drawn along a path, `lineWidth` pixels wide, its ends round or cut. The path passes through its
// points on the smooth Catmull-Rom curve (an end point is its own outer neighbour).
struct LineMesh {
  bool roundEdge = false;
  float lineWidth = 1;
  std::vector<engine::Vector3> path;
};

// The shape a display object draws; a line mesh once one was asked for.
class Graphics {
 public:
  // The line mesh, made empty at the first call.
  LineMesh& GetLineMesh();
  LineMesh* lineMesh() const { return line_.get(); }
  // The mesh is built again before the next draw.
  void SetMeshDirty() { ++rebuilds_; }
  // How often it was marked for rebuilding.
  int rebuilds() const { return rebuilds_; }

 private:
  std::unique_ptr<LineMesh> line_;
  int rebuilds_ = 0;
};

enum class BlendMode { Normal, None, Add, Multiply, Screen };

// An image: a texture region drawn over its size, stretched or, with a nine-slice grid, stretched
// between the grid's borders. The grid is in pixels of the region, y down.
class ImageDisplay : public DisplayObject {
 public:
  ImageDisplay();
  ~ImageDisplay() override;

  const TextureRegionPtr& texture() const { return texture_; }
  void SetTexture(TextureRegionPtr texture) { texture_ = std::move(texture); }
  const std::optional<engine::Rect>& scale9Grid() const { return grid_; }
  void SetScale9Grid(std::optional<engine::Rect> grid) { grid_ = grid; }
  BlendMode blendMode() const { return blend_; }
  void SetBlendMode(BlendMode m) { blend_ = m; }
  Graphics& graphics() { return graphics_; }

 private:
  TextureRegionPtr texture_;
  std::optional<engine::Rect> grid_;
  BlendMode blend_ = BlendMode::Normal;
  Graphics graphics_;
};

// On the scene object of a display object: the way back from the scene to the UI.
class DisplayLink final : public engine::Component {
 public:
  ~DisplayLink() override;
  DisplayObject* displayObject() const { return display_.Get(); }
  void SetDisplayObject(DisplayObject* d) { display_ = engine::Ref<DisplayObject>(d); }

 private:
  engine::Ref<DisplayObject> display_;
};

}  // namespace ui
