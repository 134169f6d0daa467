/*
 * Keeps the tree of UI objects: who holds whom, where each sits, and how each is taken down.
 * Parent and child point at each other through handles, and AddChild, Detach and OnDispose change
 * both sides together. Disposal runs through DestroyNow, which leaves the parent, lets a component
 * dispose of its children, then drops the display object. Positions are summed up the parent
 * chain, tweens write back through handles, and the single root supplies the screen's size. Events
 * and the table of node types sit beside this.
 */
#include "platform/ui/Object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Display.h"

namespace ui {

// ---- events

EventListener::EventListener(ui::Object* owner, std::string type) : owner_(owner), type_(std::move(type)) {}

EventListener::~EventListener() = default;

// An empty callback is ignored, since calling one would throw. Ids only count up, so Call can tell
// a listener from one added later.
void EventListener::Add(Callback cb) {
  if (cb) listeners_.push_back({next_++, std::move(cb)});
}

int EventListener::RemoveIf(const std::function<bool(const Callback&)>& match) {
  const size_t before = listeners_.size();
  std::erase_if(listeners_, [&](const Listener& l) { return match(l.cb); });
  return static_cast<int>(before - listeners_.size());
}

// next_ is not reset: a Call under way then finds none of its remaining ids, even if new listeners
// are added at once.
void EventListener::Clear() { listeners_.clear(); }

void EventListener::Call() {
  // The ids of this call's listeners: one removed meanwhile is skipped, one added meanwhile waits.
  std::vector<uint64_t> ids;
  ids.reserve(listeners_.size());
  for (const Listener& l : listeners_) ids.push_back(l.id);
  engine::Ref<EventListener> self(this);
  for (uint64_t id : ids) {
    if (!self) return;  // a listener disposed of the owner
    // Looked up afresh by id, because the previous callback may have changed the vector. With ids
    // 0, 1, 2, if listener 0 removes 1 and adds 3, this call goes on to 2 only.
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end()) continue;
    Callback cb = it->cb;  // the listener may remove itself while it runs
    try {
      cb(owner_);
    } catch (const std::exception& e) {
      engine::Log::Error("ui: " + type_ + " listener failed: " + e.what());
    }
  }
}

// ---- objects

Object::Object() : on_touch_end_(this, "onTouchEnd") {}

Object::~Object() = default;

void Object::SetXY(float x, float y) {
  x_ = x;
  y_ = y;
}

void Object::SetSize(float width, float height) {
  width_ = std::max(width, 0.0f);
  height_ = std::max(height, 0.0f);
}

Component* Object::parent() const { return parent_.Get(); }

Root* Object::root() const { return Root::inst(); }

// Setting owner_ makes the display object report this object's size and position instead of its
// own fields.
DisplayObject* Object::displayObject() {
  if (!display_) {
    display_ = engine::Ref<DisplayObject>(MakeDisplayObject());
    display_->owner_ = this;
  }
  return display_.Get();
}

DisplayObject* Object::MakeDisplayObject() { return engine::Resources::Create<DisplayObject>(); }

// The walk begins with the object's own position: for an object at (5, 5) in a component at (100,
// 50) lying in the root, the point (1, 2) gives (106, 57).
engine::Vector2 Object::LocalToGlobal(engine::Vector2 p) const {
  for (const Object* o = this; o; o = o->parent()) p = p + engine::Vector2{o->x_, o->y_};
  return p;
}

engine::Vector2 Object::GlobalToLocal(engine::Vector2 p) const { return p - LocalToGlobal({0, 0}); }

engine::Vector2 Object::TransformPoint(engine::Vector2 p, const Object* target) const {
  const engine::Vector2 g = LocalToGlobal(p);
  return target ? target->GlobalToLocal(g) : g;
}

engine::Rect Object::TransformRect(const engine::Rect& r, const Object* target) const {
  const engine::Vector2 p = TransformPoint({r.x, r.y}, target);
  return {p.x, p.y, r.width, r.height};
}

// The tween's functions hold a handle, not a bare pointer, so a tween outliving the object reads 0
// and writes nothing.
tween::TweenerPtr Object::TweenFade(float end, double duration) {
  engine::Ref<Object> self(this);
  auto t = tween::Tweens::To<float>([self] { return self ? self->alpha_ : 0.0f; },
                                    [self](float a) { if (self) self->alpha_ = a; }, end, duration);
  t->SetTarget(this);
  return t;
}

tween::TweenerPtr Object::TweenMove(engine::Vector2 end, double duration) {
  engine::Ref<Object> self(this);
  auto t = tween::Tweens::To<engine::Vector3>(
      [self] { return self ? engine::Vector3{self->x_, self->y_, 0} : engine::Vector3{}; },
      [self](engine::Vector3 p) { if (self) self->SetXY(p.x, p.y); }, engine::Vector3{end.x, end.y, 0}, duration);
  t->SetTarget(this);
  return t;
}

// Unlike the straight move, this passes no function to read the current position; the points come
// from the path alone.
tween::TweenerPtr Object::TweenMove(std::vector<engine::Vector3> path, double duration) {
  engine::Ref<Object> self(this);
  auto t = tween::Tweens::Path([self](engine::Vector3 p) { if (self) self->SetXY(p.x, p.y); }, std::move(path),
                               duration);
  t->SetTarget(this);
  return t;
}

// Copies the root's present size; a later change of the screen does not reach this object until it
// is called again.
void Object::MakeFullScreen() {
  Root* root = Root::inst();
  SetSize(root->width(), root->height());
}

// An object 200 wide in a parent 800 wide gets x = 300. One larger than its parent gets a negative
// position and sticks out equally on both sides.
void Object::Center() {
  const Object* within = parent();
  if (!within) within = Root::inst();
  SetXY((within->width() - width_) / 2, (within->height() - height_) / 2);
}

void Object::RemoveFromParent() {
  if (Component* p = parent()) p->Detach(this);
}

void Object::Dispose() { engine::Object::DestroyImmediate(this); }

// The order matters: leaving the parent first means it no longer lists an object being torn down.
void Object::DestroyNow() {
  RemoveFromParent();
  OnDispose();
  if (DisplayObject* d = display_.Get()) {
    // owner_ is a bare pointer, so it is cleared before the display object is disposed of and
    // cannot lead back here.
    d->owner_ = nullptr;
    d->Dispose();
  }
  engine::Resource::DestroyNow();  // deletes this
}

// ---- components

Component::Component() = default;
Component::~Component() = default;

Object* Component::GetChildAt(int index) const {
  if (index < 0 || index >= numChildren())
    throw std::out_of_range("child index " + std::to_string(index) + " is out of range 0.." +
                            std::to_string(numChildren() - 1));
  return children_[static_cast<size_t>(index)].Get();
}

Object* Component::GetChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c && c->GetName() == name) return c.Get();
  return nullptr;
}

int Component::GetChildIndex(const Object* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].Get() == child) return static_cast<int>(i);
  return -1;
}

// Both checks come before the tree is touched, so a throw leaves it unchanged. Adding a child the
// component already holds moves it to the end.
Object* Component::AddChild(Object* child) {
  if (!child) throw std::invalid_argument("AddChild: the child is none");
  for (const Object* p = this; p; p = p->parent())
    if (p == child) throw std::invalid_argument("AddChild: an object cannot hold itself or its own parents");
  // Must come before the append: Detach erases every entry of this child, which would include the
  // new one, and clears parent_.
  child->RemoveFromParent();
  children_.emplace_back(child);
  child->parent_ = engine::Ref<Component>(this);
  return child;
}

void Component::RemoveChild(Object* child, bool dispose) {
  if (!child || child->parent() != this) return;
  Detach(child);
  if (dispose) child->Dispose();
}

size_t Component::IndexOf(Object* child, const char* what) const {
  const int i = GetChildIndex(child);
  // The null test is needed besides the index, because GetChildIndex(nullptr) can match a handle
  // whose object is gone.
  if (!child || i < 0)
    throw std::invalid_argument(std::string(what) + ": " + (child ? child->GetName() : std::string("none")) +
                                " is not a child of " + GetName());
  return static_cast<size_t>(i);
}

// The index is the final place: moving A to 2 in A, B, C, D first leaves B, C, D and then gives B,
// C, A, D. IndexOf has proved there is at least one child, so the clamp's bounds are in order, and
// the highest index equals the end of the shortened list.
void Component::SetChildIndex(Object* child, int index) {
  const size_t from = IndexOf(child, "SetChildIndex");
  const size_t to = static_cast<size_t>(std::clamp(index, 0, numChildren() - 1));
  engine::Ref<Object> moving = std::move(children_[from]);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(from));
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(to), std::move(moving));
}

// Both places are found before anything moves, so a throw leaves the order as it was.
void Component::SwapChildren(Object* a, Object* b) {
  const size_t i = IndexOf(a, "SwapChildren");
  const size_t j = IndexOf(b, "SwapChildren");
  std::swap(children_[i], children_[j]);
}

Controller* Component::GetControllerAt(int index) const {
  if (index < 0 || index >= numControllers())
    throw std::out_of_range("controller index " + std::to_string(index) + " is out of range 0.." +
                            std::to_string(numControllers() - 1));
  return controllers_[static_cast<size_t>(index)].get();
}

// Each controller is allocated on its own, so the returned pointer stays good when the vector
// grows. Transitions are kept the same way.
Controller* Component::AddController() { return controllers_.emplace_back(std::make_unique<Controller>()).get(); }

Transition* Component::GetTransitionAt(int index) const {
  if (index < 0 || index >= static_cast<int>(transitions_.size())) return nullptr;
  return transitions_[static_cast<size_t>(index)].get();
}

Transition* Component::AddTransition(double duration) {
  return transitions_.emplace_back(std::make_unique<Transition>(this, duration)).get();
}

ScrollPane* Component::EnableScrolling() {
  if (!scroll_) scroll_ = std::make_unique<ScrollPane>(this);
  return scroll_.get();
}

// Also sweeps out handles whose objects are gone, so the indices of other children may shift by
// more than one. The child must not be null, as its parent_ is cleared.
void Component::Detach(Object* child) {
  std::erase_if(children_, [child](const engine::Ref<Object>& c) { return c.Get() == child || !c; });
  child->parent_ = nullptr;
}

// The list is moved out first and each child's parent_ cleared, so the child's own
// RemoveFromParent does nothing and cannot alter the list being walked. A child already gone,
// perhaps through a sibling's disposal, is skipped.
void Component::OnDispose() {
  auto children = std::move(children_);
  children_.clear();
  for (auto& c : children) {
    if (!c) continue;
    c->parent_ = nullptr;
    c->Dispose();
  }
}

Image::~Image() = default;

void Image::SetFillAmount(float v) { fill_ = std::clamp(v, 0.0f, 1.0f); }

DisplayObject* Image::MakeDisplayObject() { return engine::Resources::Create<ImageDisplay>(); }

// ---- the root

Root::~Root() = default;

// The handle reads as none once the root is disposed of, and the next call makes a new one. The
// size is set again on every call, so it follows the screen, and a size given to the root by other
// code lasts only until the next call.
Root* Root::inst() {
  static engine::Ref<Root> root;
  if (!root) {
    root = engine::Ref<Root>(engine::Resources::Create<Root>());
    root->SetName("UIRoot");
  }
  root->SetSize(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  return root.Get();
}

// ---- node types

namespace {
template <class T>
Object* MakeObject() {
  return engine::Resources::Create<T>();
}
constexpr NodeType kNodeTypes[] = {
    {"object", &MakeObject<Object>},
    {"component", &MakeObject<Component>},
    {"image", &MakeObject<Image>},
    {"list", &MakeObject<List>},
    {"button", &MakeObject<Button>},
    {"label", &MakeObject<Label>},
    {"text", &MakeObject<TextField>},
    {"loader", &MakeObject<Loader>},
    {"loader3d", &MakeObject<Loader3D>},
    {"graph", &MakeObject<Graph>},
};
}  // namespace

// Matches the whole name, case included. The result points into the constant table, so it stays
// valid and is not to be freed.
const NodeType* FindNodeType(std::string_view name) {
  for (const NodeType& t : kNodeTypes)
    if (name == t.name) return &t;
  return nullptr;
}

}  // namespace ui
