// The objects of the UI toolkit: plain objects, components (objects holding children in order), images,
// and the one UI root that the screen shows; and the events that objects fire.
//
// Objects are engine resources (platform/engine/Resource.h): the store owns each from creation until it
// is disposed, handles and script values read as none afterwards, and the engine's quit disposes of
// every one. Disposing of a component disposes of its children first; disposing of a child takes it out
// of its parent. Positions and sizes are in UI pixels, x to the right and y down from the parent's top
// left corner. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resource.h"
#include "platform/tween/Tween.h"

namespace ui {

class Component;
class Controller;
class DisplayObject;
class Object;
class PackageItem;
class Root;
class ScrollPane;
class Transition;

// An event of an object. Listeners are called in the order they were added, with the object that owns
// the event; Add appends (a function added twice is called twice). A listener added during a call is
// first called by the next call, one removed during a call is not called by it. A listener that throws is
// logged ("ui: <event> listener failed: <message>") and the others are still called. The event lives as
// long as its object.
class EventListener final : public engine::Object {
 public:
  using Callback = std::function<void(ui::Object* sender)>;

  EventListener(ui::Object* owner, std::string type);
  ~EventListener() override;

  const std::string& type() const { return type_; }
  ui::Object* owner() const { return owner_; }
  int count() const { return static_cast<int>(listeners_.size()); }

  void Add(Callback cb);
  // Takes away every listener that `match` accepts; returns how many.
  int RemoveIf(const std::function<bool(const Callback&)>& match);
  void Clear();
  void Call();

 private:
  struct Listener {
    uint64_t id;
    Callback cb;
  };
  ui::Object* owner_;
  std::string type_;
  std::vector<Listener> listeners_;
  uint64_t next_ = 0;
};

class Object : public engine::Resource {
 public:
  Object();
  ~Object() override;

  float x() const { return x_; }
  float y() const { return y_; }
  float width() const { return width_; }
  float height() const { return height_; }
  void SetX(float x) { x_ = x; }
  void SetY(float y) { y_ = y; }
  void SetXY(float x, float y);
  void SetWidth(float w) { SetSize(w, height_); }
  void SetHeight(float h) { SetSize(width_, h); }
  // Negative sizes are taken as 0.
  virtual void SetSize(float width, float height);
  // 1 at first; kept as given.
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }

  // Its position on the screen: the sum of its and its parents' positions (the root lies at (0, 0)).
  engine::Vector2 LocalToGlobal(engine::Vector2 p) const;
  engine::Vector2 GlobalToLocal(engine::Vector2 p) const;
  // A point or rectangle of its space in the space of `target` (null: the root's).
  engine::Vector2 TransformPoint(engine::Vector2 p, const Object* target) const;
  engine::Rect TransformRect(const engine::Rect& r, const Object* target) const;

  // Fades alpha to `end`, or moves the position to `end`, over `duration` seconds on the tween layer,
  // with the tween layer's default ease; the object is the tween's target. A move along `path` (at
  // least two points; z is ignored) follows the smooth curve through them instead, ending at the last.
  tween::TweenerPtr TweenFade(float end, double duration);
  tween::TweenerPtr TweenMove(engine::Vector2 end, double duration);
  tween::TweenerPtr TweenMove(std::vector<engine::Vector3> path, double duration);

  // The component holding it, or null.
  Component* parent() const;
  // The UI root (there is one).
  Root* root() const;
  // Its display object (Display.h), made at the first call and disposed of with it.
  DisplayObject* displayObject();
  // The package item it was made from (a component's own item, an image's image item), or null.
  const std::shared_ptr<PackageItem>& packageItem() const { return package_item_; }
  void SetPackageItem(std::shared_ptr<PackageItem> item) { package_item_ = std::move(item); }

  // The size of the UI root.
  void MakeFullScreen();
  // Moves it to the middle of its parent, or of the UI root when it has none.
  void Center();
  void RemoveFromParent();
  // Destroys it now (its children first, for a component).
  void Dispose();

  EventListener* onTouchEnd() { return &on_touch_end_; }

 protected:
  // Taken out of its parent, then OnDispose, then destroyed.
  void DestroyNow() override;
  virtual void OnDispose() {}
  virtual DisplayObject* MakeDisplayObject();

 private:
  friend class Component;
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  float alpha_ = 1;
  bool visible_ = true;
  engine::Ref<DisplayObject> display_;
  engine::Ref<Component> parent_;
  std::shared_ptr<PackageItem> package_item_;
  EventListener on_touch_end_;
};

class Component : public Object {
 public:
  Component();
  ~Component() override;

  int numChildren() const { return static_cast<int>(children_.size()); }
  // Throws std::out_of_range outside 0 .. numChildren() - 1.
  Object* GetChildAt(int index) const;
  // The first child of that name, or null.
  Object* GetChild(std::string_view name) const;
  // Its place among the children, or -1.
  int GetChildIndex(const Object* child) const;
  // Appends the child, taking it out of its former parent first; returns it. Adding the component to
  // itself or to one of its descendants throws std::invalid_argument.
  Object* AddChild(Object* child);
  // Takes the child out (and disposes of it with `dispose`); a child of another parent is left alone.
  void RemoveChild(Object* child, bool dispose = false);
  // Moves the child to `index`, clamped to 0 .. numChildren() - 1, the others keeping their order.
  // Throws std::invalid_argument for an object that is not its child.
  void SetChildIndex(Object* child, int index);
  // Swaps the places of two of its children; throws std::invalid_argument unless both are.
  void SwapChildren(Object* a, Object* b);

  int numControllers() const { return static_cast<int>(controllers_.size()); }
  // Throws std::out_of_range outside 0 .. numControllers() - 1.
  Controller* GetControllerAt(int index) const;
  Controller* AddController();
  // The transition at `index`, or null.
  Transition* GetTransitionAt(int index) const;
  Transition* AddTransition(double duration);
  // Its scroll pane (Controls.h), or null.
  ScrollPane* scrollPane() const { return scroll_.get(); }
  ScrollPane* EnableScrolling();

 protected:
  void OnDispose() override;

 private:
  friend class Object;
  void Detach(Object* child);
  size_t IndexOf(Object* child, const char* what) const;
  std::vector<engine::Ref<Object>> children_;
  std::vector<std::unique_ptr<Controller>> controllers_;
  std::vector<std::unique_ptr<Transition>> transitions_;
  std::unique_ptr<ScrollPane> scroll_;
};

// An image: shows an image item of a package (its packageItem) cut from the item's atlas.
// Its display object is an ImageDisplay (Display.h). The fill amount (1 at first) is the share of the
// image drawn, kept within 0 .. 1.
class Image : public Object {
 public:
  ~Image() override;
  float fillAmount() const { return fill_; }
  void SetFillAmount(float v);

 protected:
  DisplayObject* MakeDisplayObject() override;

 private:
  float fill_ = 1;
};

// The root of what the screen shows, as large as the screen (engine::Screen); one at a time, made on
// first use and again after the engine's quit disposed of it.
class Root final : public Component {
 public:
  ~Root() override;
  static Root* inst();
  // The object the current touch is over (set by the input side), or null.
  Object* touchTarget() const { return touch_.Get(); }
  void SetTouchTarget(Object* o) { touch_ = engine::Ref<Object>(o); }

 private:
  engine::Ref<Object> touch_;
};

// The object types a component tree's node may name ("type" in FORMAT.md) and what each makes.
struct NodeType {
  const char* name;
  Object* (*make)();
};
const NodeType* FindNodeType(std::string_view name);

}  // namespace ui
