// The UI toolkit's controls over its objects (Object.h): controllers and transitions of components,
// scroll panes, lists, buttons, labels, text fields, loaders, 3D loaders and graphs. Main thread only.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Display.h"
#include "platform/ui/Object.h"

namespace ui {

// A component's state switch: the index of its selected page (0 at first; any value at or above -1,
// -1 for none). Belongs to its component.
class Controller {
 public:
  int selectedIndex() const { return selected_; }
  // Throws std::out_of_range below -1.
  void SetSelectedIndex(int index);

 private:
  int selected_ = 0;
};

// An animation of a component, `duration` seconds a cycle. Play(times, delay) starts it on the tween
// layer (playing again restarts it): nothing for `delay` seconds, then `times` cycles (below 1: one). When
// its first cycle begins it shows its owner (the owner's visible becomes true). Belongs to its component.
class Transition {
 public:
  Transition(Component* owner, double duration) : owner_(owner), duration_(duration) {}
  ~Transition();

  double duration() const { return duration_; }
  void Play(int times, float delay);
  bool playing() const { return tween_ && tween_->IsActive(); }
  // Times Play was called.
  int plays() const { return plays_; }

 private:
  Component* owner_;
  double duration_;
  int plays_ = 0;
  tween::TweenerPtr tween_;
};

// Scrolling of a component's children, which keep their positions while the view moves over them.
//   view size      the owner's size
//   content size   the bounds of the owner's children from (0, 0): the largest x + width, y + height
//   positions      posX, posY: the view's top left corner in the owner's space, each kept within
//                  0 .. max(0, content size - view size) by every setter
// A setter with `animate` moves there over kAnimateSeconds on the tween layer (a later set replaces the
// move); without it the position is set at once. Belongs to its owner.
class ScrollPane final : public engine::Object {
 public:
  static constexpr double kAnimateSeconds = 0.3;

  explicit ScrollPane(Component* owner);
  ~ScrollPane() override;

  Component* owner() const { return owner_; }
  float viewWidth() const;
  float viewHeight() const;
  float contentWidth() const;
  float contentHeight() const;
  float posX() const { return pos_x_; }
  float posY() const { return pos_y_; }
  void SetPosX(float value, bool animate);
  void SetPosY(float value, bool animate);

  // Whether the child's rectangle overlaps the view (touching edges do not count).
  bool IsChildInView(const ui::Object* child) const;
  // Scrolls the least that brings `rect` (in the owner's space) into view: its left or top edge to the
  // view's when it lies before the view or is larger, its right or bottom edge to the view's when it lies
  // past it; with `setFirst` its left and top edges always go to the view's.
  void ScrollToView(const engine::Rect& rect, bool animate, bool setFirst);

 private:
  void Set(float& pos, tween::TweenerPtr& move, float value, float limit, bool animate);
  Component* owner_;
  float pos_x_ = 0, pos_y_ = 0;
  tween::TweenerPtr move_x_, move_y_;
};

// A component laid out in rows of items; its scroll pane (when it has one) scrolls them.
class List : public Component {
 public:
  ~List() override;
  int columnGap() const { return column_gap_; }
  void SetColumnGap(int gap) { column_gap_ = gap; }
  // The size of its default item.
  engine::Vector2 itemSize() const { return item_size_; }
  void SetItemSize(engine::Vector2 size) { item_size_ = size; }
  // Scrolls the child at `index` to the view's first place; nothing for a list without children or
  // without a scroll pane. Throws std::out_of_range for an index outside the children.
  void ScrollToView(int index, bool animate);

 private:
  int column_gap_ = 0;
  engine::Vector2 item_size_;
};

class Button : public Component {
 public:
  ~Button() override;
  std::string icon, title;
};

class Label : public Component {
 public:
  ~Label() override;
  std::string icon, title;
};

class TextField : public Object {
 public:
  ~TextField() override;
  std::string text;
};

// Shows what an item URL names.
class Loader : public Object {
 public:
  ~Loader() override;
  std::string url;
};

// Shows a 3D scene object, or a 2D skeleton, at its size.
class Loader3D : public Object {
 public:
  ~Loader3D() override;

  // The target shown in a box of width x height pixels; with `cloneTarget` the renderer draws a copy and
  // leaves the target as it is.
  void SetWrapTarget(engine::GameObject* target, bool cloneTarget, int width, int height);
  engine::GameObject* wrapTarget() const { return wrap_.Get(); }
  bool cloneTarget() const { return clone_; }
  // The size given with the wrap target or the skeleton.
  int wrapWidth() const { return wrap_w_; }
  int wrapHeight() const { return wrap_h_; }

  // The skeleton shown in a box of width x height pixels, its origin at `anchor` (skeleton units); with
  // `cloneMaterial` it draws with its own material copies.
  void SetSkeleton(skeleton::SkeletonDataAsset* asset, int width, int height, engine::Vector2 anchor,
                   bool cloneMaterial);
  skeleton::SkeletonDataAsset* skeleton() const { return skeleton_.Get(); }
  engine::Vector2 skeletonAnchor() const { return anchor_; }
  bool cloneMaterial() const { return clone_material_; }

 private:
  engine::Ref<engine::GameObject> wrap_;
  bool clone_ = false;
  int wrap_w_ = 0, wrap_h_ = 0;
  engine::Ref<skeleton::SkeletonDataAsset> skeleton_;
  engine::Vector2 anchor_;
  bool clone_material_ = false;
};

// A placeholder that can show a display object made by code (its native object). The graph does not
// own it: disposing of the graph leaves the native object, outside any parent.
class Graph : public Object {
 public:
  ~Graph() override;
  // Puts `native` (null: none) into the graph's display object at (0, 0), taking the previous one out.
  void SetNativeObject(DisplayObject* native);
  DisplayObject* nativeObject() const { return native_.Get(); }

 private:
  engine::Ref<DisplayObject> native_;
};

}  // namespace ui
