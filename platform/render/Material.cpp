/*
 * Keeps one registry of shaders by name and one table that turns property names into ids, and
 * reads material values by those ids. Find looks at the missing names first, then at the shaders
 * already made, and builds one on demand with the support flag set for its name. Materials and
 * property blocks resolve names through the same PropertyToID, so an id taken once works for both.
 */
#include "platform/render/Material.h"

#include <unordered_map>

namespace engine {

namespace {

struct Registry {
  std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
  std::map<std::string, bool, std::less<>> unsupported;  // names set unsupported before their first use
  std::set<std::string, std::less<>> missing;            // names Find gives nothing for
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;  // by id
};

// Built at the first call, so static initializers in other files can use it whatever order they
// run in.
Registry& R() {
  static Registry r;
  return r;
}

}  // namespace

Shader::Shader(std::string name) { SetName(std::move(name)); }

Shader* Shader::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  Registry& r = R();
  if (r.missing.find(name) != r.missing.end()) return nullptr;
  auto it = r.shaders.find(name);
  // A destroyed shader (scripts may destroy any object) is made again.
  if (it != r.shaders.end() && it->second->IsAlive()) return it->second.get();
  auto s = std::make_unique<Shader>(std::string(name));
  // The map stores the opposite of the flag: SetSupported(name, false) left true here, so the new
  // shader starts unsupported.
  if (auto u = r.unsupported.find(name); u != r.unsupported.end()) s->supported_ = !u->second;
  Shader* raw = s.get();
  // Replaces a destroyed shader still held under the name; a plain emplace would keep the dead
  // one.
  r.shaders.insert_or_assign(std::string(name), std::move(s));
  return raw;
}

void Shader::SetMissing(std::string_view name, bool missing) {
  if (missing)
    R().missing.emplace(name);
  else if (auto it = R().missing.find(name); it != R().missing.end())
    R().missing.erase(it);
}

void Shader::SetSupported(std::string_view name, bool supported) {
  Registry& r = R();
  // Recorded even when the shader exists, so one made again after destruction gets the same flag.
  r.unsupported[std::string(name)] = !supported;
  if (auto it = r.shaders.find(name); it != r.shaders.end()) it->second->supported_ = supported;
}

int Shader::PropertyToID(std::string_view name) {
  Registry& r = R();
  // Ids start at 1 in order of first use: with two names known, a third gets 3 and sits at
  // names[2].
  auto [it, fresh] = r.ids.try_emplace(std::string(name), static_cast<int>(r.names.size()) + 1);
  if (fresh) r.names.push_back(it->first);
  return it->second;
}

std::string Shader::PropertyName(int id) {
  const auto& names = R().names;
  return id >= 1 && id <= static_cast<int>(names.size()) ? names[id - 1] : std::string();
}

float MaterialProperties::GetFloat(int id) const {
  auto it = floats.find(id);
  return it == floats.end() ? 0.0f : it->second;
}

Color MaterialProperties::GetColor(int id) const {
  auto it = colors.find(id);
  return it == colors.end() ? Color::clear() : it->second;
}

Vector4 MaterialProperties::GetVector(int id) const {
  auto it = vectors.find(id);
  return it == vectors.end() ? Vector4{} : it->second;
}

Texture* MaterialProperties::GetTexture(int id) const {
  auto it = textures.find(id);
  return it == textures.end() ? nullptr : it->second.Get();
}

Material::Material(Shader* shader) : shader_(shader) {}

Material::Material(const Material& source)
    : Resource(), shader_(source.shader_), properties_(source.properties_), keywords_(source.keywords_) {
  // The base starts afresh through Resource(), so the name is carried over by hand.
  SetName(source.GetName());
}

// Tests for an entry, not its value: a float set to 0 or a texture set to null counts. Asking
// about a new name also gives it an id.
bool Material::HasProperty(std::string_view name) const {
  int id = Shader::PropertyToID(name);
  const MaterialProperties& p = properties_;
  return p.floats.count(id) || p.colors.count(id) || p.vectors.count(id) || p.textures.count(id);
}

int Material::kMainTex() {
  static const int id = Shader::PropertyToID("_MainTex");
  return id;
}

int Material::kColor() {
  static const int id = Shader::PropertyToID("_Color");
  return id;
}

}  // namespace engine
