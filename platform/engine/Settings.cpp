/*
 * Keeps all settings as text in one map behind a mutex, whatever type they arrived in; whole
 * numbers are parsed when read. LoadFile and Set write to the map. The Get methods look for the
 * setting's name, then its former name, and then take the fallback.
 */
#include "platform/engine/Settings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

namespace {

struct Store {
  std::mutex mu;  // guards values
  // The transparent comparison lets find() take a string_view without building a string.
  std::map<std::string, std::string, std::less<>> values;
};

// Built on first use, so that code running during static initialization can already use it.
Store& store() {
  static Store s;
  return s;
}

}  // namespace

void Settings::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read settings file " + file.string());
  nlohmann::json j;
  try {
    in >> j;
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("settings file " + file.string() + " is not valid JSON: " + e.what());
  }
  if (!j.is_object()) throw std::runtime_error("settings file " + file.string() + " must hold a JSON object");
  // The lock is taken after reading and parsing, so other threads do not wait on the file and a
  // parse error changes no setting.
  Store& s = store();
  std::lock_guard lock(s.mu);
  for (auto& [k, v] : j.items()) {
    if (v.is_string())
      s.values[k] = v.get<std::string>();
    else if (v.is_boolean())
      s.values[k] = v.get<bool>() ? "1" : "0";
    else if (v.is_number_integer())
      s.values[k] = std::to_string(v.get<int64_t>());
    else if (v.is_number())
      s.values[k] = v.dump();
    else
      throw std::runtime_error("settings file " + file.string() + ": value of \"" + k + "\" must be a string, number or boolean");
  }
}

void Settings::Set(std::string_view key, std::string value) {
  Store& s = store();
  std::lock_guard lock(s.mu);
  s.values[std::string(key)] = std::move(value);
}

void Settings::Set(std::string_view key, int64_t value) { Set(key, std::to_string(value)); }

void Settings::Remove(std::string_view key) {
  Store& s = store();
  std::lock_guard lock(s.mu);
  auto it = s.values.find(key);
  if (it != s.values.end()) s.values.erase(it);
}

void Settings::Clear() {
  Store& s = store();
  std::lock_guard lock(s.mu);
  s.values.clear();
}

std::optional<std::string> Settings::Find(std::string_view key) {
  Store& s = store();
  std::lock_guard lock(s.mu);
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::nullopt;
  // A copy made under the lock, so it stays valid when another thread changes the map.
  return it->second;
}

std::optional<std::string> Settings::Find(std::string_view key, std::string_view former) {
  auto v = Find(key);
  if (!v && !former.empty()) v = Find(former);
  return v;
}

// A value that is not a whole number in range of int64_t gives the fallback.
int64_t Settings::Get(const IntSetting& setting) {
  auto v = Find(setting.name, setting.former);
  int64_t out = setting.fallback;
  if (v) {
    // The whole text must be used up: "12px" parses as 12 but stops before the end, so it gives
    // the fallback, as does "2.5".
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    if (ec != std::errc() || p != v->data() + v->size()) out = setting.fallback;
  }
  // With bounds 1 to 65536 and fallback 1920, "0" gives 1, "100000" gives 65536 and "abc" gives
  // 1920. The fallback is clamped too.
  return std::clamp(out, setting.min, setting.max);
}

// A stored empty string counts as a value and wins over the fallback.
std::string Settings::Get(const TextSetting& setting) {
  auto v = Find(setting.name, setting.former);
  return v ? *v : std::string(setting.fallback);
}

}  // namespace engine
