// UI package descriptions built as JSON in tests: a package, its items and its components.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ui_test {

using nlohmann::json;

// Builds descriptions as JSON values: entries from Item and Comp go into Desc's `items`, and the
// fixture dumps the result to text.
inline json Desc(std::string id, std::string name, json items = json::array(), json deps = json::array()) {
  return {{"format", "zvui-package"}, {"version", 1},          {"id", std::move(id)},
          {"name", std::move(name)},  {"items", std::move(items)}, {"dependencies", std::move(deps)}};
}

inline json Item(std::string id, std::string name, std::string kind, std::string file = "") {
  // nlohmann makes an object of a list whose elements are all pairs that start with a string.
  json j = {{"id", std::move(id)}, {"name", std::move(name)}, {"kind", std::move(kind)}};
  // An empty `file` leaves the key out instead of writing an empty string.
  if (!file.empty()) j["file"] = std::move(file);
  return j;
}

inline json Comp(std::string id, std::string name, json children = json::array(), float w = 100, float h = 50) {
  return {{"id", std::move(id)}, {"name", std::move(name)}, {"kind", "component"},
          {"width", w},          {"height", h},             {"children", std::move(children)}};
}

}  // namespace ui_test
