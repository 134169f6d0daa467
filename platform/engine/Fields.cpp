/*
 * Keeps a type's named setters and runs them against the members of a JSON object, with checks and
 * error texts shared by the field readers. Apply logs a bad member and goes on to the next, while
 * Read throws at the first, so a failure inside a nested record climbs to the Apply that began it.
 */
#include "platform/engine/Fields.h"

#include "platform/engine/Log.h"

namespace engine {

namespace detail {

void ThrowField(const std::string& what, const nlohmann::json& got) {
  std::string text = got.dump();
  // A dump over 60 bytes is cut to 57 plus three dots, so 200 bytes become 60.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  throw FieldError(what + ", got " + text);
}

float Number(const nlohmann::json& v) {
  if (!v.is_number()) ThrowField("a number expected", v);
  return v.get<float>();
}

void Numbers(const nlohmann::json& v, float* out, size_t n, size_t minimum, const char* what) {
  if (!v.is_array() || v.size() < minimum || v.size() > n) ThrowField(what + std::string(" expected"), v);
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) ThrowField(what + std::string(" expected"), v);
    // With n 4 and minimum 3, a three-number array leaves out[3] as the caller set it.
    out[i] = v[i].get<float>();
  }
}

}  // namespace detail

void FieldTable::Add(const char* name, Setter set) {
  for (auto& e : entries_)
    if (std::string_view(e.name) == name) {
      // A repeated name takes the new setter in its old place, so names stay unique.
      e.set = set;
      return;
    }
  entries_.push_back({name, set});
}

const FieldTable::Entry* FieldTable::Find(std::string_view name) const {
  for (const auto& e : entries_)
    if (name == e.name) return &e;
  return nullptr;
}

void FieldTable::Apply(void* obj, const nlohmann::json& fields, FieldContext& ctx, const std::string& where) const {
  if (!fields.is_object()) {
    Log::Error(where + ": fields must be a JSON object");
    return;
  }
  for (const auto& [name, value] : fields.items()) {
    const Entry* e = Find(name);
    if (!e) {
      Log::Warning(where + " has no field \"" + name + "\"; ignored");
      continue;
    }
    try {
      e->set(obj, value, ctx);
    } catch (const std::exception& ex) {
      Log::Error(where + ", field \"" + name + "\": " + ex.what() + "; left as it was");
    }
  }
}

void FieldTable::Read(void* obj, const nlohmann::json& value, FieldContext& ctx) const {
  for (const auto& [name, v] : value.items()) {
    const Entry* e = Find(name);
    if (!e) throw FieldError("no field \"" + name + "\"");
    try {
      e->set(obj, v, ctx);
    } catch (const std::exception& ex) {
      // Each level puts its field name in front, giving texts like "a": "b": a number expected,
      // got true.
      throw FieldError("\"" + name + "\": " + ex.what());
    }
  }
}

}  // namespace engine
