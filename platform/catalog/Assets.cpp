/*
 * Makes asset objects from JSON records and scene objects from templates. Constructors check a
 * record's shape and throw FormatError, so a bad one fails when it is loaded and
 * Prefab::Instantiate can read the tree without checking it again. Instantiate builds the objects
 * with Build, adds components with AddComponents, and then applies the fields through
 * TemplateFields, which looks up objects in the new instance and assets through the template's own
 * cache.
 */
#include "platform/catalog/Assets.h"

#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "platform/catalog/Catalog.h"
#include "platform/catalog/Format.h"
#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace catalog {

using nlohmann::json;

namespace {

// A missing member gives the fallback, while one of the wrong shape throws: with N = 3, [1, 2] is
// refused. CheckNode calls this for the check alone and drops the result; Build calls it for the
// values.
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

// A node's layer: a number 0..31 or a layer name (engine.layer_names).
int LayerOf(const json& v, const std::string& where) {
  // An out-of-range number falls through to the throw at the end. 3.0 is refused as well, since
  // JSON reads it as a floating-point number.
  if (v.is_number_integer()) {
    int64_t l = v.get<int64_t>();
    if (l >= 0 && l < engine::LayerMask::kLayerCount) return static_cast<int>(l);
  } else if (v.is_string()) {
    if (int l = engine::LayerMask::NameToLayer(v.get<std::string>()); l >= 0) return l;
  }
  throw FormatError(where + ": \"layer\" must be 0..31 or a layer name");
}

// Checks one node and then its children. Members are optional here, so absence passes and a wrong
// type throws.
void CheckNode(const json& node, const std::string& where, int depth) {
  // The root has depth 0, so 257 levels pass. The limit also bounds Build, which recurses once per
  // level over the same tree.
  if (depth > 256) throw FormatError(where + ": object tree too deep");
  if (!node.is_object()) throw FormatError(where + ": an object must be a JSON object");
  if (auto it = node.find("name"); it != node.end() && !it->is_string())
    throw FormatError(where + ": \"name\" must be a string");
  if (auto it = node.find("tag"); it != node.end() && !it->is_string())
    throw FormatError(where + ": \"tag\" must be a string");
  if (auto it = node.find("active"); it != node.end() && !it->is_boolean())
    throw FormatError(where + ": \"active\" must be true or false");
  // Only the throw matters here; the layer is looked up again when the object is built.
  if (auto it = node.find("layer"); it != node.end()) LayerOf(*it, where);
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
  // An unnamed root takes the template's name, and unnamed children are called "GameObject".
  engine::GameObject* go = engine::GameObject::Create(node.value("name", fallbackName), parent);
  // The node pointer leads into the template's record, so the list must not outlive the template.
  made.emplace_back(&node, go);
  if (node.value("active", true) == false) go->SetActive(false);
  if (auto t = node.find("tag"); t != node.end()) go->SetTag(t->get<std::string>());
  if (auto l = node.find("layer"); l != node.end()) {
    try {
      go->SetLayer(LayerOf(*l, ""));
    } catch (const FormatError&) {  // a layer name the settings no longer have
      engine::Log::Error("catalog: object " + go->GetName() + " names no layer of engine.layer_names; left on 0");
    }
  }
  engine::Transform* tr = go->transform();
  auto p = Floats<3>(node, "position", {0, 0, 0}, "");
  tr->SetLocalPosition({p[0], p[1], p[2]});
  // When a node has both, "rotation" wins and "euler" is ignored.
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

// A component made by its kind, waiting for its fields.
struct PendingFields {
  // A Ref, because making a later component may destroy this one; Instantiate then skips its
  // fields.
  engine::Ref<engine::Component> component;
  const engine::ComponentKind* kind;
  // Points into the template's record or at the shared empty object in AddComponents, so it stays
  // valid after that function returns.
  const json* fields;
  std::string where;
};

// Makes the node's components. Types registered with Catalog::RegisterComponentType make and fill their
// component at once; component kinds (engine::ComponentKinds) get their fields later, from `pending`.
void AddComponents(const json& node, engine::GameObject* go, const std::string& where,
                   std::vector<PendingFields>& pending) {
  auto list = node.find("components");
  if (list == node.end()) return;
  // Static because pending entries keep its address.
  static const json kNoFields = json::object();
  for (const json& c : *list) {
    const std::string type = c["type"].get<std::string>();
    auto fields = c.find("fields");
    const json& f = fields == c.end() ? kNoFields : *fields;
    // Factories are asked first, so a registered type hides a component kind of the same name.
    if (const ComponentFactory* factory = Catalog::FindComponentType(type)) {
      (*factory)(*go, f);
      continue;
    }
    const engine::ComponentKind* kind = engine::ComponentKinds::Find(type);
    // A kind without an add function cannot be made from a template and is treated like an unknown
    // type.
    if (!kind || !kind->add) {
      engine::Log::Warning("catalog: unknown component type " + type + " on " + go->GetName() + "; left out");
      continue;
    }
    engine::Component* made = kind->add(*go);
    pending.push_back({engine::Ref<engine::Component>(made), kind, &f, where + ", component " + type});
  }
}

// The path of `t` from the template's root, for messages.
std::string PathOf(const engine::Transform* t, const engine::Transform* root) {
  std::string path;
  // Walks upwards and puts each name in front: a "Hand" under "Arm" under the root gives
  // "Arm/Hand", and the root itself gives an empty path.
  for (; t && t != root; t = t->parent()) path = t->GetName() + (path.empty() ? "" : "/" + path);
  return path;
}

}  // namespace

Asset::Asset(std::string name, std::string type, json record) : type_(std::move(type)), record_(std::move(record)) {
  SetName(std::move(name));
}

TextAsset::TextAsset(std::string name, json record) : Asset(name, kType, std::move(record)) {
  // The parameter has been moved from by now, so the record is read back from the base class. The
  // name was copied instead, because the messages below need it.
  const json& r = this->record();
  // "text" takes precedence; "base64" is read only when "text" is absent.
  if (auto it = r.find("text"); it != r.end()) {
    if (!it->is_string()) throw FormatError("text asset " + name + ": \"text\" must be a string");
    text_ = it->get<std::string>();
  } else {
    text_ = RecordPayload(r, "base64", "text asset " + name);
  }
}

AudioClip::AudioClip(std::string name, json record) : Asset(name, kType, std::move(record)) {
  const std::string where = "sound clip " + name;
  const json& r = this->record();
  frequency_ = static_cast<int>(RecordInt(r, "frequency", where, 1));
  channels_ = static_cast<int>(RecordInt(r, "channels", where, 1));
  // The sample count is kept as int64_t, so its limit is that type's maximum; the two values above
  // are narrowed to int.
  samples_ = RecordInt(r, "samples", where, 0, std::numeric_limits<int64_t>::max());
  data_ = RecordPayload(r, "data", where);
}

Prefab::Prefab(std::string name, json record) : Asset(name, kType, std::move(record)) {
  const std::string where = "object template " + name;
  auto it = this->record().find("root");
  if (it == this->record().end()) throw FormatError(where + ": missing \"root\"");
  CheckNode(*it, where, 0);
}

// What a template's fields find: objects of the instance being made, and assets kept by the template.
class TemplateFields final : public engine::FieldContext {
 public:
  TemplateFields(const Prefab& prefab, engine::GameObject* root) : prefab_(prefab), root_(root) {}

  // Paths are relative to the new instance's root, and an empty path means the root itself.
  engine::GameObject* FindObject(std::string_view path) override {
    if (path.empty()) return root_;
    engine::Transform* t = root_->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }

  // The first request for an address loads the asset and keeps the handle in the template; later
  // fields and later instances reuse it. If the load throws, nothing is stored and the next
  // request tries again.
  engine::Object* FindAsset(std::string_view address) override {
    for (auto& [a, h] : prefab_.assets_)
      if (a == address) return h->Result();
    Handle h = LoadNamedAsset(address);
    prefab_.assets_.emplace_back(std::string(address), h);
    return h->Result();
  }

 private:
  const Prefab& prefab_;
  engine::GameObject* root_;
};

Prefab::~Prefab() {
  // A handle may already be invalid here, and releasing it then would only log a warning.
  for (auto& [a, h] : assets_)
    if (h->IsValid()) Catalog::Release(h);
}

engine::GameObject* Prefab::Instantiate(engine::Transform* parent, bool worldSpace) const {
  // The constructor made sure that "root" exists, which the const operator[] requires.
  const json& root = record()["root"];
  std::vector<std::pair<const json*, engine::Ref<engine::GameObject>>> made;
  engine::GameObject* go = Build(root, nullptr, GetName(), made);
  // Remembered before the tree is switched off, so a template whose root is marked inactive stays
  // inactive at the end.
  const bool active = go->activeSelf();
  go->SetActive(false);  // no creation calls until every component has its fields
  if (parent) go->transform()->SetParent(parent, worldSpace);
  std::vector<PendingFields> pending;
  const std::string where = "template " + GetName();
  // Objects are held by Ref because a component factory may run code that destroys some of them
  // before their turn.
  for (auto& [node, obj] : made)
    if (engine::GameObject* o = obj.Get())
      AddComponents(*node, o, where + ", object \"" + PathOf(o->transform(), go->transform()) + "\"", pending);
  TemplateFields ctx(*this, go);
  // Runs after the components of the whole tree exist, so a field on the root can name a component
  // on a child.
  for (PendingFields& p : pending)
    if (engine::Component* c = p.component.Get()) p.kind->fields.Apply(p.kind->self(*c), *p.fields, ctx, p.where);
  // Applying fields may have destroyed the root, in which case there is nothing to activate.
  if (active && go->IsAlive()) go->SetActive(true);
  return go;
}

}  // namespace catalog
