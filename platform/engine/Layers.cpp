/*
 * Translates between layer names and numbers using a table parsed from a setting. Lookups go
 * through Names(), which compares the setting's text with the text last parsed, so a changed
 * setting takes effect at the next lookup.
 */
#include "platform/engine/Layers.h"

#include <charconv>
#include <stdexcept>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/SettingsKeys.h"

namespace engine {

namespace {

// "0=Ground,,8=Water" gives (0, Ground) and (8, Water); the empty entry is skipped without a log
// line. Duplicates are kept in order, and lookups return the first match.
std::vector<std::pair<int, std::string>> Parse(const std::string& text) {
  std::vector<std::pair<int, std::string>> out;
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    std::string_view entry = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    if (entry.empty()) continue;
    size_t eq = entry.find('=');
    int layer = -1;
    // Both the "=" and at least one character after it are required, so no layer gets an empty
    // name.
    bool ok = eq != std::string_view::npos && eq + 1 < entry.size();
    if (ok) {
      auto r = std::from_chars(entry.data(), entry.data() + eq, layer);
      // The number has to fill everything before the "=": "3x=Water" stops at the x and is
      // rejected, as is " 3=Water" with its leading blank.
      ok = r.ec == std::errc() && r.ptr == entry.data() + eq && layer >= 0 && layer < LayerMask::kLayerCount;
    }
    if (!ok) {
      Log::Error(std::string(keys::kLayerNames.name) + ": entry \"" + std::string(entry) +
                 "\" is not <0..31>=<name>; left out");
      continue;
    }
    out.emplace_back(layer, std::string(entry.substr(eq + 1)));
  }
  return out;
}

// Parsed again only when the setting changes, so that a bad entry is reported once.
const std::vector<std::pair<int, std::string>>& Names() {
  static std::string text;
  static std::vector<std::pair<int, std::string>> names;
  static bool parsed = false;
  std::string now = Settings::Get(keys::kLayerNames);
  if (!parsed || now != text) {
    text = std::move(now);
    names = Parse(text);
    parsed = true;
  }
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  for (auto& [layer, n] : Names())
    if (n == name) return layer;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  for (auto& [l, n] : Names())
    if (l == layer) return n;
  return "";
}

int32_t LayerMask::GetMask(const std::vector<std::string>& names) {
  // Unsigned, so that layer 31 can use the top bit; layers 8 and 31 give 0x80000100, which is
  // negative once returned as int32_t.
  uint32_t mask = 0;
  for (const std::string& name : names)
    if (int l = NameToLayer(name); l >= 0) mask |= 1u << l;
  return static_cast<int32_t>(mask);
}

void LayerMask::Check(int layer) {
  if (layer < 0 || layer >= kLayerCount)
    throw std::out_of_range("A scene object can only be on one layer. The layer must be in the range [0...31], not " +
                            std::to_string(layer));
}

}  // namespace engine
