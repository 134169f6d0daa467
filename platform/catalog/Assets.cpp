#include "platform/catalog/Assets.h"

#include <nettle/base64.h>

#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "platform/catalog/Catalog.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace catalog {

using nlohmann::json;

namespace {

const json& Field(const json& rec, const char* name, json::value_t type, const std::string& where) {
  auto it = rec.find(name);
  if (it == rec.end()) throw FormatError(where + ": missing \"" + name + "\"");
  const bool ok = type == json::value_t::number_integer ? it->is_number_integer() : it->type() == type;
  if (!ok) throw FormatError(where + ": \"" + name + "\" has the wrong type");
  return *it;
}

// An integer member within [min, max]; the default max keeps it within an int, so that the callers' casts
// never wrap a huge value into a small one.
int64_t IntField(const json& rec, const char* name, const std::string& where, int64_t min,
                 int64_t max = std::numeric_limits<int>::max()) {
  int64_t v = Field(rec, name, json::value_t::number_integer, where).get<int64_t>();
  if (v < min || v > max) throw FormatError(where + ": \"" + name + "\" out of range");
  return v;
}

// The Base64 bytes of member `name`; "" when it is not there.
std::string Payload(const json& rec, const char* name, const std::string& where) {
  auto it = rec.find(name);
  if (it == rec.end()) return {};
  if (!it->is_string()) throw FormatError(where + ": \"" + name + "\" must be a string");
  return DecodeBase64(it->get<std::string>());
}

template <size_t N>
std::array<float, N> Floats(const json& node, const char* name, std::array<float, N> fallback,
                            const std::string& where) {
  auto it = node.find(name);
  if (it == node.end()) return fallback;
  if (!it->is_array() || it->size() != N)
    throw FormatError(where + ": \"" + name + "\" must be " + std::to_string(N) + " numbers");
  std::array<float, N> out{};
  for (size_t i = 0; i < N; ++i) {
    if (!(*it)[i].is_number()) throw FormatError(where + ": \"" + name + "\" must be numbers");
    out[i] = (*it)[i].get<float>();
  }
  return out;
}

void CheckNode(const json& node, const std::string& where, int depth) {
  if (depth > 256) throw FormatError(where + ": object tree too deep");
  if (!node.is_object()) throw FormatError(where + ": an object must be a JSON object");
  if (auto it = node.find("name"); it != node.end() && !it->is_string())
    throw FormatError(where + ": \"name\" must be a string");
  if (auto it = node.find("tag"); it != node.end() && !it->is_string())
    throw FormatError(where + ": \"tag\" must be a string");
  if (auto it = node.find("active"); it != node.end() && !it->is_boolean())
    throw FormatError(where + ": \"active\" must be true or false");
  Floats<3>(node, "position", {}, where);
  Floats<4>(node, "rotation", {}, where);
  Floats<3>(node, "euler", {}, where);
  Floats<3>(node, "scale", {}, where);
  if (auto it = node.find("components"); it != node.end()) {
    if (!it->is_array()) throw FormatError(where + ": \"components\" must be a list");
    for (const json& c : *it) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        throw FormatError(where + ": every component needs a \"type\"");
      if (auto f = c.find("fields"); f != c.end() && !f->is_object())
        throw FormatError(where + ": component \"fields\" must be an object");
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) throw FormatError(where + ": \"children\" must be a list");
    for (const json& child : *it) CheckNode(child, where, depth + 1);
  }
}

// Makes the objects of the tree, parents first, and lists each with its record in that order.
engine::GameObject* Build(const json& node, engine::Transform* parent, const std::string& fallbackName,
                          std::vector<std::pair<const json*, engine::Ref<engine::GameObject>>>& made) {
  engine::GameObject* go = engine::GameObject::Create(node.value("name", fallbackName), parent);
  made.emplace_back(&node, go);
  if (node.value("active", true) == false) go->SetActive(false);
  if (auto t = node.find("tag"); t != node.end()) go->SetTag(t->get<std::string>());
  engine::Transform* tr = go->transform();
  auto p = Floats<3>(node, "position", {0, 0, 0}, "");
  tr->SetLocalPosition({p[0], p[1], p[2]});
  if (node.contains("rotation")) {
    auto q = Floats<4>(node, "rotation", {0, 0, 0, 1}, "");
    tr->SetLocalRotation({q[0], q[1], q[2], q[3]});
  } else if (node.contains("euler")) {
    auto e = Floats<3>(node, "euler", {0, 0, 0}, "");
    tr->SetLocalEulerAngles({e[0], e[1], e[2]});
  }
  auto s = Floats<3>(node, "scale", {1, 1, 1}, "");
  tr->SetLocalScale({s[0], s[1], s[2]});
  if (auto c = node.find("children"); c != node.end())
    for (const json& child : *c) Build(child, tr, "GameObject", made);
  return go;
}

void AddComponents(const json& node, engine::GameObject* go) {
  auto list = node.find("components");
  if (list == node.end()) return;
  static const json kNoFields = json::object();
  for (const json& c : *list) {
    const std::string type = c["type"].get<std::string>();
    const ComponentFactory* f = Catalog::FindComponentType(type);
    if (!f) {
      engine::Log::Warning("catalog: unknown component type " + type + " on " + go->GetName() + "; left out");
      continue;
    }
    auto fields = c.find("fields");
    (*f)(*go, fields == c.end() ? kNoFields : *fields);
  }
}

}  // namespace

std::string DecodeBase64(const std::string& text) {
  if (text.size() % 4 != 0) throw FormatError("bad base64 payload");
  std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  size_t n = out.size();
  if (!base64_decode_update(&ctx, &n, reinterpret_cast<uint8_t*>(out.data()), text.size(), text.data()) ||
      !base64_decode_final(&ctx))
    throw FormatError("bad base64 payload");
  out.resize(n);
  return out;
}

Asset::Asset(std::string name, std::string type, json record) : type_(std::move(type)), record_(std::move(record)) {
  SetName(std::move(name));
}

TextAsset::TextAsset(std::string name, json record) : Asset(name, kType, std::move(record)) {
  const json& r = this->record();
  if (auto it = r.find("text"); it != r.end()) {
    if (!it->is_string()) throw FormatError("text asset " + name + ": \"text\" must be a string");
    text_ = it->get<std::string>();
  } else {
    text_ = Payload(r, "base64", "text asset " + name);
  }
}

Texture2D::Texture2D(std::string name, json record) : Asset(name, kType, std::move(record)) {
  const std::string where = "texture " + name;
  const json& r = this->record();
  width_ = static_cast<int>(IntField(r, "width", where, 0));
  height_ = static_cast<int>(IntField(r, "height", where, 0));
  if (width_ > 16384 || height_ > 16384) throw FormatError(where + ": too large");
  format_ = r.value("format", std::string("RGBA32"));
  pixels_ = Payload(r, "data", where);
}

AudioClip::AudioClip(std::string name, json record) : Asset(name, kType, std::move(record)) {
  const std::string where = "sound clip " + name;
  const json& r = this->record();
  frequency_ = static_cast<int>(IntField(r, "frequency", where, 1));
  channels_ = static_cast<int>(IntField(r, "channels", where, 1));
  samples_ = IntField(r, "samples", where, 0, std::numeric_limits<int64_t>::max());
  data_ = Payload(r, "data", where);
}

Prefab::Prefab(std::string name, json record) : Asset(name, kType, std::move(record)) {
  const std::string where = "object template " + name;
  auto it = this->record().find("root");
  if (it == this->record().end()) throw FormatError(where + ": missing \"root\"");
  CheckNode(*it, where, 0);
}

engine::GameObject* Prefab::Instantiate(engine::Transform* parent, bool worldSpace) const {
  const json& root = record()["root"];
  std::vector<std::pair<const json*, engine::Ref<engine::GameObject>>> made;
  engine::GameObject* go = Build(root, nullptr, GetName(), made);
  if (parent) go->transform()->SetParent(parent, worldSpace);
  // A component's creation call may destroy objects of the tree; those get no components.
  for (auto& [node, obj] : made)
    if (engine::GameObject* o = obj.Get()) AddComponents(*node, o);
  return go;
}

}  // namespace catalog
