// The view side of GuiExtend: operations over the toolkit's objects.
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/ui/Display.h"
#include "ui/GuiExtend.h"

namespace {

[[noreturn]] void Fail(const char* op, const std::string& what) {
  throw std::invalid_argument(std::string("GuiExtend.") + op + ": " + what);
}

// Hands the checked pointer back so that a call can go on from it. A null object in ScrollToCenter
// reads "GuiExtend.ScrollToCenter: the object is none".
template <class T>
T* Need(T* p, const char* op, const char* what) {
  if (!p) Fail(op, std::string(what) + " is none");
  return p;
}

ui::Component* ParentOf(ui::Object* obj, const char* op) {
  ui::Component* p = Need(obj, op, "the object")->parent();
  if (!p) Fail(op, obj->GetName() + " has no parent");
  return p;
}

// A point of the object's parent space in the space of `owner`.
engine::Vector2 InOwnerSpace(const ui::Object& obj, const ui::Component* owner, engine::Vector2 p) {
  // Without a parent the point is taken as a global one. With `owner` itself as the parent both
  // spaces are the same and the point passes unchanged.
  if (const ui::Component* parent = obj.parent()) return parent == owner ? p : parent->TransformPoint(p, owner);
  return owner->GlobalToLocal(p);
}

// The kinds whose own state CopyFrom copies, in the order they are tried.
enum class CopyKind { Button, Label, Text, Loader, None };

CopyKind KindOf(const ui::Object* o) {
  if (dynamic_cast<const ui::Button*>(o)) return CopyKind::Button;
  if (dynamic_cast<const ui::Label*>(o)) return CopyKind::Label;
  if (dynamic_cast<const ui::TextField*>(o)) return CopyKind::Text;
  if (dynamic_cast<const ui::Loader*>(o)) return CopyKind::Loader;
  return CopyKind::None;
}

// Walks both trees together without changing them and throws at the first difference. `where`
// grows by child index: "Main/2/0" is the first child of the third child of Main.
void CheckShape(const ui::Object* dest, const ui::Object* source, const std::string& where) {
  if (!dest || !source) Fail("CopyFrom", where + ": an object is none");
  const CopyKind kind = KindOf(dest);
  // A destination of kind None takes a source of any kind, since Copy has no state of its own to
  // take over for it.
  if (kind != CopyKind::None && KindOf(source) != kind)
    Fail("CopyFrom", where + ": " + source->GetName() + " is not of the kind of " + dest->GetName());
  const auto* d = dynamic_cast<const ui::Component*>(dest);
  const auto* s = dynamic_cast<const ui::Component*>(source);
  if (!d && !s) return;
  if (!d || !s) Fail("CopyFrom", where + ": only one of " + dest->GetName() + " and " + source->GetName() + " is a component");
  if (d->numChildren() != s->numChildren())
    Fail("CopyFrom", where + ": " + std::to_string(d->numChildren()) + " children against " +
                         std::to_string(s->numChildren()));
  if (d->numControllers() != s->numControllers())
    Fail("CopyFrom", where + ": " + std::to_string(d->numControllers()) + " controllers against " +
                         std::to_string(s->numControllers()));
  for (int i = 0; i < d->numChildren(); ++i)
    CheckShape(d->GetChildAt(i), s->GetChildAt(i), where + "/" + std::to_string(i));
}

// Needs two trees that passed CheckShape: the static casts and the indexing by the destination's
// counts rest on it.
void Copy(ui::Object* dest, const ui::Object* source) {
  switch (KindOf(dest)) {
    case CopyKind::Button: {
      auto* d = static_cast<ui::Button*>(dest);
      const auto* s = static_cast<const ui::Button*>(source);
      d->icon = s->icon;
      d->title = s->title;
      break;
    }
    case CopyKind::Label: {
      auto* d = static_cast<ui::Label*>(dest);
      const auto* s = static_cast<const ui::Label*>(source);
      d->icon = s->icon;
      d->title = s->title;
      break;
    }
    case CopyKind::Text:
      static_cast<ui::TextField*>(dest)->text = static_cast<const ui::TextField*>(source)->text;
      break;
    case CopyKind::Loader:
      static_cast<ui::Loader*>(dest)->url = static_cast<const ui::Loader*>(source)->url;
      break;
    case CopyKind::None:
      break;
  }
  auto* d = dynamic_cast<ui::Component*>(dest);
  if (!d) return;
  const auto* s = static_cast<const ui::Component*>(source);
  for (int i = 0; i < d->numChildren(); ++i) Copy(d->GetChildAt(i), s->GetChildAt(i));
  for (int i = 0; i < d->numControllers(); ++i)
    d->GetControllerAt(i)->SetSelectedIndex(s->GetControllerAt(i)->selectedIndex());
}

}  // namespace

int GuiExtend::GetIndex(ui::Object* obj) { return ParentOf(obj, "GetIndex")->GetChildIndex(obj); }

// Climbs until the next step up would be the root. For root > A > B > C, a call with C starts at B
// and stops at A; a call with A starts at the root, which has no parent, and returns it.
ui::Object* GuiExtend::GetRootView(ui::Object* obj) {
  ui::Object* p = ParentOf(obj, "GetRootView");
  const ui::Object* root = obj->root();
  while (p->parent() && p->parent() != root) p = p->parent();
  return p;
}

ui::Object* GuiExtend::GetTouchView() {
  ui::Object* target = ui::Root::inst()->touchTarget();
  return target ? GetRootView(target) : nullptr;
}

void GuiExtend::SwapChildForOrder(ui::Component* parent, ui::Object* back, ui::Object* forward) {
  Need(parent, "SwapChildForOrder", "the parent");
  // A higher index is in front. With `back` at 3 and `forward` at 1 they trade places; at 1 and 3
  // nothing happens, so a second call changes nothing.
  if (parent->GetChildIndex(back) > parent->GetChildIndex(forward)) parent->SwapChildren(back, forward);
}

void GuiExtend::MoveToFront(ui::Object* child) {
  ui::Component* p = ParentOf(child, "MoveToFront");
  p->SetChildIndex(child, p->numChildren() - 1);
}

void GuiExtend::SetWrapTarget(ui::Loader3D* loader, engine::GameObject* target, bool clone) {
  Need(loader, "SetWrapTarget", "the loader");
  loader->SetWrapTarget(target, clone, static_cast<int>(loader->width()), static_cast<int>(loader->height()));
}

void GuiExtend::ScrollToCenter(ui::ScrollPane* pane, ui::Object* obj, bool animate) {
  Need(pane, "ScrollToCenter", "the scroll pane");
  Need(obj, "ScrollToCenter", "the object");
  const ui::Component* owner = pane->owner();
  const float vw = pane->viewWidth(), vh = pane->viewHeight();
  const float hw = obj->width() * 0.5f, hh = obj->height() * 0.5f;
  // The corner of a view-sized rectangle centred on the object. With x 300, width 100 and a view
  // 400 wide that is 300 + 50 - 200 = 150.
  const engine::Vector2 corner = InOwnerSpace(*obj, owner, {obj->x() + hw - vw * 0.5f, obj->y() + hh - vh * 0.5f});
  pane->ScrollToView({corner.x, corner.y, vw, vh}, animate, false);
  // Here the object's own corner is converted first and the centring offset is added in the
  // owner's units. Under a scaled parent the two results can differ, and this later one sets the
  // final position.
  const engine::Vector2 pos = InOwnerSpace(*obj, owner, {obj->x(), obj->y()});
  pane->SetPosX(pos.x + hw - vw * 0.5f, animate);
  pane->SetPosY(pos.y + hh - vh * 0.5f, animate);
}

int GuiExtend::GetCenterChildIndex(ui::Component& component) {
  const ui::ScrollPane* pane = component.scrollPane();
  if (!pane) Fail("GetCenterChildIndex", component.GetName() + " has no scroll pane");
  const bool horizontal = pane->contentWidth() > pane->viewWidth();
  const float view = horizontal ? pane->viewWidth() : pane->viewHeight();
  const float pos = horizontal ? pane->posX() : pane->posY();
  float best = std::numeric_limits<float>::max();
  int index = -1;
  for (int i = 0; i < component.numChildren(); ++i) {
    const ui::Object* c = component.GetChildAt(i);
    if (!pane->IsChildInView(c)) continue;
    const float centre = horizontal ? c->x() + c->width() * 0.5f : c->y() + c->height() * 0.5f;
    // With position 100 and a view of 400, a child centred at 320 lies 220 into the view and 20
    // from its middle. One centred at 550 is clamped from 450 to 400 and gets 200, the largest
    // distance possible.
    const float d = std::fabs(std::clamp(centre - pos, 0.0f, view) - view * 0.5f);
    if (d < best) {
      best = d;
      index = i;
    }
  }
  return index;
}

void GuiExtend::SnapToCenter(ui::Component& component) {
  if (!component.scrollPane()) return;
  // The listener works from the sender and captures nothing, so it holds no reference to
  // `component`. The scroll pane is looked up again because it may be gone by then.
  component.onTouchEnd()->Add([](ui::Object* sender) {
    auto* c = dynamic_cast<ui::Component*>(sender);
    if (!c || !c->scrollPane()) return;
    const int index = GetCenterChildIndex(*c);
    if (index >= 0) ScrollToCenter(c->scrollPane(), c->GetChildAt(index), false);
  });
}

void GuiExtend::GListTweenAlpha(ui::List* list, float delay, float duration) {
  Need(list, "GListTweenAlpha", "the list")->ScrollToView(0, false);
  for (int i = 0; i < list->numChildren(); ++i) {
    ui::Object* c = list->GetChildAt(i);
    // Hidden at once, since the fade itself waits: with a delay of 0.1, child 3 starts after 0.3
    // seconds.
    c->SetAlpha(0);
    c->TweenFade(1, duration)->SetDelay(static_cast<double>(i) * delay);
  }
}

void GuiExtend::GListTweenTrans(ui::List* list, float delay) {
  Need(list, "GListTweenTrans", "the list");
  for (int i = 0; i < list->numChildren(); ++i)
    if (!dynamic_cast<ui::Component*>(list->GetChildAt(i)))
      Fail("GListTweenTrans", "child " + std::to_string(i) + " of " + list->GetName() + " is not a component");
  list->ScrollToView(0, false);
  for (int i = 0; i < list->numChildren(); ++i) {
    auto* c = static_cast<ui::Component*>(list->GetChildAt(i));
    // Children without a transition stay visible. For the others nothing here turns visibility on
    // again; that is left to the transition.
    if (ui::Transition* t = c->GetTransitionAt(0)) {
      c->SetVisible(false);
      t->Play(1, static_cast<float>(i) * delay);
    }
  }
}

void GuiExtend::GListFixedWidth(ui::List* list, int allowance) {
  Need(list, "GListFixedWidth", "the list");
  const float gap = static_cast<float>(list->columnGap());
  const float step = list->itemSize().x + gap;
  // Written as a negation so that a NaN step fails as well.
  if (!(step > 0)) Fail("GListFixedWidth", "item width + column gap of " + list->GetName() + " is not above 0");
  // The last column has no gap after it, so one gap is added before dividing. Items of 100 with
  // gap 10 in a width of 320 give 330 / 110 = 3 columns and 3 x 100 + 2 x 10 = 320; a width of 319
  // gives 2 columns and 210.
  const int n = std::max(1, static_cast<int>((list->width() + gap) / step));
  list->SetWidth(list->itemSize().x * static_cast<float>(n) + gap * static_cast<float>(n - 1) +
                 static_cast<float>(allowance));
}

void GuiExtend::TweenFillAmount(ui::Image* image, float value, float duration) {
  // The tween may outlive the image, so both callbacks test this Ref before they touch it.
  engine::Ref<ui::Image> self(Need(image, "TweenFillAmount", "the image"));
  tween::Tweens::To<float>([self] { return self ? self->fillAmount() : 0.0f; },
                           [self](float v) { if (self) self->SetFillAmount(v); }, value, duration)
      ->SetTarget(image);
}

void GuiExtend::ImageLineMesh(ui::Image* image, const std::vector<engine::Vector2>& positions) {
  Need(image, "ImageLineMesh", "the image");
  if (positions.size() < 2)
    Fail("ImageLineMesh", "a line needs two positions, got " + std::to_string(positions.size()));
  auto& display = static_cast<ui::ImageDisplay&>(*image->displayObject());
  ui::LineMesh& mesh = display.graphics().GetLineMesh();
  mesh.roundEdge = true;
  // Taken once: a later change of the image's height needs another call.
  mesh.lineWidth = image->height();
  mesh.path = {{positions[0].x, positions[0].y, 0}, {positions[1].x, positions[1].y, 0}};
  // The mesh was edited in place; this asks for it to be built again.
  display.graphics().SetMeshDirty();
}

ui::Component* GuiExtend::CopyPackageItem(ui::Component& component) {
  const ui::PackageItemPtr& item = component.packageItem();
  ui::PackagePtr package = item ? item->owner() : nullptr;
  if (!package) Fail("CopyPackageItem", component.GetName() + " has no package item");
  ui::Object* made = package->CreateObject(item);
  auto* copy = dynamic_cast<ui::Component*>(made);
  try {
    if (!copy) Fail("CopyPackageItem", "the item of " + component.GetName() + " makes no component");
    CopyFrom(copy, &component);
  } catch (...) {
    // Disposes `made`, not `copy`, which is null when the item makes something other than a
    // component. A failed copy thus leaves no stray object behind.
    if (made) made->Dispose();
    throw;
  }
  return copy;
}

void GuiExtend::CopyFrom(ui::Object* dest, ui::Object* source) {
  CheckShape(dest, source, dest ? dest->GetName() : "");
  Copy(dest, source);
}

tween::TweenerPtr GuiExtend::TweenBezier(ui::Object* obj, engine::Vector2 via, engine::Vector2 end, float time) {
  Need(obj, "TweenBezier", "the object");
  return obj->TweenMove({{obj->x(), obj->y(), 0}, {via.x, via.y, 0}, {end.x, end.y, 0}}, time);
}

void GuiExtend::SetSkeletonAnimation(ui::Loader3D* loader, skeleton::SkeletonDataAsset* asset, bool cloneMaterial) {
  Need(loader, "SetSkeletonAnimation", "the loader");
  const skeleton::SkeletonData* data = Need(asset, "SetSkeletonAnimation", "the skeleton asset")->GetSkeletonData(false);
  if (!data) Fail("SetSkeletonAnimation", asset->GetName() + " holds no skeleton data");
  // x + width and y + height give the far corner: bounds from -50 with width 100 give 50. The size
  // is cut to whole pixels, the anchor is not.
  loader->SetSkeleton(asset, static_cast<int>(data->width), static_cast<int>(data->height),
                      {data->x + data->width, data->y + data->height}, cloneMaterial);
}
