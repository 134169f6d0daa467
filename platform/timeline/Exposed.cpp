/*
 * Stores and finds objects by exposed name; both copy the name into a std::string, the map's key
 * type.
 */
#include "platform/timeline/Exposed.h"

namespace timeline {

void ExposedReferenceTable::Set(std::string_view name, engine::Object* value) {
  if (value)
    values_[std::string(name)] = engine::Ref<engine::Object>(value);
  else
    Clear(name);
}

engine::Object* ExposedReferenceTable::Get(std::string_view name) const {
  auto it = values_.find(std::string(name));
  return it == values_.end() ? nullptr : it->second.Get();
}

}  // namespace timeline
