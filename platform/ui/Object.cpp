#include "platform/ui/Object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"

namespace ui {

// ---- events

EventListener::EventListener(ui::Object* owner, std::string type) : owner_(owner), type_(std::move(type)) {}

EventListener::~EventListener() = default;

void EventListener::Add(Callback cb) {
  if (cb) listeners_.push_back({next_++, std::move(cb)});
}

int EventListener::RemoveIf(const std::function<bool(const Callback&)>& match) {
  const size_t before = listeners_.size();
  std::erase_if(listeners_, [&](const Listener& l) { return match(l.cb); });
  return static_cast<int>(before - listeners_.size());
}

void EventListener::Clear() { listeners_.clear(); }

void EventListener::Call() {
  // The ids of this call's listeners: one removed meanwhile is skipped, one added meanwhile waits.
  std::vector<uint64_t> ids;
  ids.reserve(listeners_.size());
  for (const Listener& l : listeners_) ids.push_back(l.id);
  engine::Ref<EventListener> self(this);
  for (uint64_t id : ids) {
    if (!self) return;  // a listener disposed of the owner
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

void Object::MakeFullScreen() {
  Root* root = Root::inst();
  SetSize(root->width(), root->height());
}

void Object::Center() {
  const Object* within = parent();
  if (!within) within = Root::inst();
  SetXY((within->width() - width_) / 2, (within->height() - height_) / 2);
}

void Object::RemoveFromParent() {
  if (Component* p = parent()) p->Detach(this);
}

void Object::Dispose() { engine::Object::DestroyImmediate(this); }

void Object::DestroyNow() {
  RemoveFromParent();
  OnDispose();
  engine::Resource::DestroyNow();  // deletes this
}

// ---- components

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

Object* Component::AddChild(Object* child) {
  if (!child) throw std::invalid_argument("AddChild: the child is none");
  for (const Object* p = this; p; p = p->parent())
    if (p == child) throw std::invalid_argument("AddChild: an object cannot hold itself or its own parents");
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

void Component::Detach(Object* child) {
  std::erase_if(children_, [child](const engine::Ref<Object>& c) { return c.Get() == child || !c; });
  child->parent_ = nullptr;
}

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

// ---- the root

Root::~Root() = default;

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
};
}  // namespace

const NodeType* FindNodeType(std::string_view name) {
  for (const NodeType& t : kNodeTypes)
    if (name == t.name) return &t;
  return nullptr;
}

}  // namespace ui
