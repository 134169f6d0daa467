// Exposed references: fields of clip assets that name a scene object by an exposed name, resolved through
// the table of the player that plays the asset, so that one asset plays against many scenes. Main thread
// only.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"

namespace timeline {

// Exposed name -> scene object; a player holds one (PlayableDirector::SetReferenceValue).
class ExposedReferenceTable {
 public:
  // Null clears the name.
  void Set(std::string_view name, engine::Object* value);
  void Clear(std::string_view name) { values_.erase(std::string(name)); }
  // Null for a name that is not set, or whose object was destroyed.
  engine::Object* Get(std::string_view name) const;

 private:
  std::unordered_map<std::string, engine::Ref<engine::Object>> values_;
};

// A clip asset's reference to a T by exposed name; empty when the name is "" or not bound.
template <class T>
struct ExposedReference {
  std::string exposedName;

  // The object bound to the name when it is a T; null otherwise (and without a table).
  T* Resolve(const ExposedReferenceTable* table) const {
    if (!table || exposedName.empty()) return nullptr;
    return dynamic_cast<T*>(table->Get(exposedName));
  }
};

}  // namespace timeline

namespace engine {

// In records: {"exposedName": "<name>"}, or null for an empty reference.
template <class T>
struct FieldReader<timeline::ExposedReference<T>> {
  static timeline::ExposedReference<T> Read(const nlohmann::json& v, FieldContext&) {
    if (v.is_null()) return {};
    if (!v.is_object() || v.size() != 1 || !v.contains("exposedName") || !v["exposedName"].is_string())
      detail::ThrowField("an object {\"exposedName\": \"<name>\"} expected", v);
    return {v["exposedName"].get<std::string>()};
  }
};

}  // namespace engine
