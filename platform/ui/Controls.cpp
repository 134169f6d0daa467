/*
 * Runs the controls' behaviour: page selection, transitions, scrolling, and what a 3D loader or
 * graph shows. A transition and a scroll pane hold the tweens they start, kill the old one before
 * replacing it and kill what is left when destroyed. A list's scroll request goes to its pane,
 * which works out a position per axis and passes it to one setter that clamps it, then jumps or
 * animates.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <stdexcept>

namespace ui {

void Controller::SetSelectedIndex(int index) {
  if (index < -1) throw std::out_of_range("selected index " + std::to_string(index) + " is below -1");
  selected_ = index;
}

// ---- transitions

Transition::~Transition() {
  if (tween_) tween_->Kill();
}

void Transition::Play(int times, float delay) {
  if (tween_) tween_->Kill();
  ++plays_;
  engine::Ref<Component> owner(owner_);
  auto shown = std::make_shared<bool>(false);
  // Shared through a pointer because std::function may copy the lambda and all steps must see the
  // same flag. The first step past the delay shows the owner; with `times` 3 the later cycles
  // leave its visibility alone.
  tween_ = tween::Tweens::To(0.0f, 1.0f, duration_, [owner, shown](float) {
    if (*shown || !owner) return;
    *shown = true;
    owner->SetVisible(true);
  });
  tween_->SetDelay(delay).SetLoops(times).SetTarget(owner_);
}

// ---- scroll panes

ScrollPane::ScrollPane(Component* owner) : owner_(owner) {}

ScrollPane::~ScrollPane() {
  if (move_x_) move_x_->Kill();
  if (move_y_) move_y_->Kill();
}

float ScrollPane::viewWidth() const { return owner_->width(); }
float ScrollPane::viewHeight() const { return owner_->height(); }

float ScrollPane::contentWidth() const {
  float w = 0;
  for (int i = 0; i < owner_->numChildren(); ++i) {
    const ui::Object* c = owner_->GetChildAt(i);
    if (c) w = std::max(w, c->x() + c->width());
  }
  return w;
}

float ScrollPane::contentHeight() const {
  float h = 0;
  for (int i = 0; i < owner_->numChildren(); ++i) {
    const ui::Object* c = owner_->GetChildAt(i);
    if (c) h = std::max(h, c->y() + c->height());
  }
  return h;
}

void ScrollPane::Set(float& pos, tween::TweenerPtr& move, float value, float limit, bool animate) {
  // The limit is negative when the content is smaller than the view (80 - 100 = -20), and
  // std::clamp needs an upper bound not below the lower one, so max raises it to 0.
  value = std::clamp(value, 0.0f, std::max(0.0f, limit));
  // Killed before a jump too, or the old move would overwrite the new position at its next step.
  if (move) move->Kill();
  move = nullptr;
  if (!animate) {
    pos = value;
    return;
  }
  engine::Ref<ScrollPane> self(this);
  // Points into the pane itself, so the step tests `self` before writing through it.
  float* target = &pos;
  move = tween::Tweens::To(pos, value, kAnimateSeconds, [self, target](float v) {
    if (self) *target = v;
  });
}

void ScrollPane::SetPosX(float value, bool animate) {
  Set(pos_x_, move_x_, value, contentWidth() - viewWidth(), animate);
}

void ScrollPane::SetPosY(float value, bool animate) {
  Set(pos_y_, move_y_, value, contentHeight() - viewHeight(), animate);
}

bool ScrollPane::IsChildInView(const ui::Object* child) const {
  if (!child) return false;
  const engine::Rect view{pos_x_, pos_y_, viewWidth(), viewHeight()};
  return view.Overlaps({child->x(), child->y(), child->width(), child->height()});
}

void ScrollPane::ScrollToView(const engine::Rect& rect, bool animate, bool setFirst) {
  // With pos 100 and view 200, a rect from 250 to 350 gives 350 - 200 = 150, one from 50 to 90
  // gives 50, and one from 120 to 180 keeps 100. Set clamps the result.
  auto place = [setFirst](float pos, float view, float lo, float hi) {
    if (setFirst || lo < pos || hi - lo > view) return lo;
    if (hi > pos + view) return hi - view;
    return pos;
  };
  SetPosX(place(pos_x_, viewWidth(), rect.xMin(), rect.xMax()), animate);
  SetPosY(place(pos_y_, viewHeight(), rect.yMin(), rect.yMax()), animate);
}

// ---- controls

List::~List() = default;

void List::ScrollToView(int index, bool animate) {
  // Tested before GetChildAt, so that an empty list ignores the index instead of throwing.
  if (numChildren() == 0) return;
  const Object* c = GetChildAt(index);
  if (ScrollPane* pane = scrollPane()) pane->ScrollToView({c->x(), c->y(), c->width(), c->height()}, animate, true);
}

Button::~Button() = default;
Label::~Label() = default;
TextField::~TextField() = default;
Loader::~Loader() = default;

Loader3D::~Loader3D() = default;

void Loader3D::SetWrapTarget(engine::GameObject* target, bool cloneTarget, int width, int height) {
  wrap_ = engine::Ref<engine::GameObject>(target);
  clone_ = cloneTarget;
  wrap_w_ = width;
  wrap_h_ = height;
}

void Loader3D::SetSkeleton(skeleton::SkeletonDataAsset* asset, int width, int height, engine::Vector2 anchor,
                           bool cloneMaterial) {
  skeleton_ = engine::Ref<skeleton::SkeletonDataAsset>(asset);
  wrap_w_ = width;
  wrap_h_ = height;
  anchor_ = anchor;
  clone_material_ = cloneMaterial;
}

Graph::~Graph() = default;

void Graph::SetNativeObject(DisplayObject* native) {
  // Setting the same object again skips the removal but still resets its position and parent.
  if (DisplayObject* old = native_.Get(); old && old != native) old->SetParent(nullptr);
  native_ = engine::Ref<DisplayObject>(native);
  if (native) {
    native->SetPosition({0, 0});
    native->SetParent(displayObject());
  }
}

}  // namespace ui
