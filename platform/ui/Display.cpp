/*
 * Places drawn objects and ties them to the scene. A display object with an owner takes its size
 * and position from that UI object; one standing alone uses its own fields and climbs its display
 * parents. Its scene object is made on demand with a link back, and disposal takes both.
 */
#include "platform/ui/Display.h"

#include <stdexcept>

#include "platform/engine/ComponentKinds.h"
#include "platform/ui/Object.h"

namespace ui {

namespace {
const engine::DeclareKind<DisplayLink> kDisplayLinkKind("DisplayLink");
}  // namespace

// ---- texture regions

TextureRegion::TextureRegion(engine::Texture* texture)
    : texture_(texture),
      width_(texture ? static_cast<float>(texture->width()) : 0),
      height_(texture ? static_cast<float>(texture->height()) : 0) {}

TextureRegion::TextureRegion(engine::Texture* texture, engine::Rect uvRect, float width, float height, bool rotated)
    : texture_(texture), uv_rect_(uvRect), width_(width), height_(height), rotated_(rotated) {}

// With the rectangle {0, 0, 0.5, 0.25}, the corner (0.5, 0) has s = 1, t = 0 and moves to (0, 0).
// An empty rectangle leaves the points alone, as the fractions would divide by zero.
void TextureRegion::RotateUV(std::vector<engine::Vector2>& uv, const engine::Rect& r) {
  if (r.width == 0 || r.height == 0) return;
  for (engine::Vector2& p : uv) {
    const float s = (p.x - r.x) / r.width;
    const float t = (p.y - r.y) / r.height;
    p = {r.x + t * r.width, r.y + (1 - s) * r.height};
  }
}

// ---- display objects

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

float DisplayObject::width() const { return owner_ ? owner_->width() : width_; }
float DisplayObject::height() const { return owner_ ? owner_->height() : height_; }

void DisplayObject::SetSize(float width, float height) {
  width_ = width;
  height_ = height;
  if (owner_) owner_->SetSize(width, height);
}

// The check runs before parent_ changes, so a throw keeps the old parent and the climb in
// LocalToGlobal cannot loop.
void DisplayObject::SetParent(DisplayObject* parent) {
  for (const DisplayObject* p = parent; p; p = p->parent())
    if (p == this) throw std::invalid_argument("a display object cannot go into itself or its own children");
  parent_ = engine::Ref<DisplayObject>(parent);
}

engine::Vector2 DisplayObject::LocalToGlobal(engine::Vector2 p) const {
  if (owner_) return owner_->LocalToGlobal(p);
  p = p + position_;
  return parent() ? parent()->LocalToGlobal(p) : p;
}

// Spaces differ only by an offset, the screen position of the origin: with the origin at (30, 40),
// (50, 60) becomes (20, 20).
engine::Vector2 DisplayObject::GlobalToLocal(engine::Vector2 p) const { return p - LocalToGlobal({0, 0}); }

engine::Rect DisplayObject::TransformRect(const engine::Rect& r, const DisplayObject* target) const {
  engine::Vector2 p = LocalToGlobal({r.x, r.y});
  if (target) p = target->GlobalToLocal(p);
  return {p.x, p.y, r.width, r.height};
}

engine::GameObject* DisplayObject::gameObject() {
  if (!game_object_) {
    game_object_ = engine::Ref<engine::GameObject>(engine::GameObject::Create(GetName().empty() ? "DisplayObject" : GetName()));
    game_object_->AddComponent<DisplayLink>()->SetDisplayObject(this);
  }
  return game_object_.Get();
}

void DisplayObject::Dispose() { engine::Object::DestroyImmediate(this); }

// The scene object goes first, while this object still exists.
void DisplayObject::DestroyNow() {
  if (engine::GameObject* go = game_object_.Get()) engine::Object::DestroyImmediate(go);
  engine::Resource::DestroyNow();  // deletes this
}

LineMesh& Graphics::GetLineMesh() {
  if (!line_) line_ = std::make_unique<LineMesh>();
  return *line_;
}

ImageDisplay::ImageDisplay() = default;
ImageDisplay::~ImageDisplay() = default;

DisplayLink::~DisplayLink() = default;

}  // namespace ui
