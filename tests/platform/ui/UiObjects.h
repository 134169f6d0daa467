// UI objects made by hand in tests, placed and sized, under a parent or loose.
#pragma once

#include <string>

#include "platform/engine/Resource.h"
#include "platform/ui/Object.h"

namespace ui_test {

// A UI object of type T named `name`, at (x, y), w x h, appended to `parent` when one is given.
template <class T = ui::Object>
T* Make(const std::string& name, ui::Component* parent = nullptr, float x = 0, float y = 0, float w = 0,
        float h = 0) {
  T* o = engine::Resources::Create<T>();
  o->SetName(name);
  o->SetXY(x, y);
  o->SetSize(w, h);
  if (parent) parent->AddChild(o);
  return o;
}

}  // namespace ui_test
