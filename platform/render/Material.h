// Shaders, materials and property blocks.
//
// Shaders are found by name: headless, every name has one (made at its first request and kept for the
// program) unless SetMissing says the build lacks it, supported unless SetSupported says otherwise.
// Property names map to ids that stay the same for the whole program. A material holds a shader, named
// floats, colours, vectors and textures, and shader keywords; a property block holds per-renderer values
// of the same kinds. A value that was never set reads 0, (0, 0, 0, 0) or none. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resource.h"
#include "platform/render/Texture.h"

namespace engine {

class Shader final : public Object {
 public:
  // The shader of that name; null for "" and for a name set missing.
  static Shader* Find(std::string_view name);
  // Whether Find gives nothing for `name`, as in a build without that shader (one handed out before
  // stays alive).
  static void SetMissing(std::string_view name, bool missing);
  // Whether the device can run it (true unless SetSupported(name, false)).
  bool isSupported() const { return supported_; }
  static void SetSupported(std::string_view name, bool supported);

  static int PropertyToID(std::string_view name);
  // The name of an id from PropertyToID; "" for any other number.
  static std::string PropertyName(int id);

  explicit Shader(std::string name);

 private:
  bool supported_ = true;
};

template <>
struct NamedObjects<Shader> {
  static Shader* Find(std::string_view name) { return Shader::Find(name); }
};

// Values by property id, shared by materials and property blocks.
struct MaterialProperties {
  std::map<int, float> floats;
  std::map<int, Color> colors;
  std::map<int, Vector4> vectors;
  std::map<int, Ref<Texture>> textures;

  bool empty() const { return floats.empty() && colors.empty() && vectors.empty() && textures.empty(); }
  float GetFloat(int id) const;
  Color GetColor(int id) const;
  Vector4 GetVector(int id) const;
  Texture* GetTexture(int id) const;
};

// Property setters and getters by id or by name, for materials and property blocks alike.
template <class Self>
class PropertyAccess {
 public:
  void SetFloat(int id, float v) { props().floats[id] = v; }
  void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
  float GetFloat(int id) const { return cprops().GetFloat(id); }
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  void SetColor(int id, const Color& v) { props().colors[id] = v; }
  void SetColor(std::string_view name, const Color& v) { SetColor(Shader::PropertyToID(name), v); }
  Color GetColor(int id) const { return cprops().GetColor(id); }
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  void SetVector(int id, const Vector4& v) { props().vectors[id] = v; }
  void SetVector(std::string_view name, const Vector4& v) { SetVector(Shader::PropertyToID(name), v); }
  Vector4 GetVector(int id) const { return cprops().GetVector(id); }
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  void SetTexture(int id, Texture* t) { props().textures[id] = Ref<Texture>(t); }
  void SetTexture(std::string_view name, Texture* t) { SetTexture(Shader::PropertyToID(name), t); }
  Texture* GetTexture(int id) const { return cprops().GetTexture(id); }
  Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }

 private:
  MaterialProperties& props() { return static_cast<Self*>(this)->properties_; }
  const MaterialProperties& cprops() const { return static_cast<const Self*>(this)->properties_; }
};

// Per-renderer values over its materials (a plain value, copied in and out of renderers).
class MaterialPropertyBlock : public PropertyAccess<MaterialPropertyBlock>,
                              public std::enable_shared_from_this<MaterialPropertyBlock> {
 public:
  bool isEmpty() const { return properties_.empty(); }
  void Clear() { properties_ = {}; }
  const MaterialProperties& properties() const { return properties_; }

 private:
  friend class PropertyAccess<MaterialPropertyBlock>;
  friend class Renderer;
  MaterialProperties properties_;
};

class Material final : public Resource, public PropertyAccess<Material> {
 public:
  explicit Material(Shader* shader);
  // A copy of `source`: shader, values, keywords and name.
  explicit Material(const Material& source);

  Shader* shader() const { return shader_.Get(); }
  void SetShader(Shader* shader) { shader_ = Ref<Shader>(shader); }
  // The texture "_MainTex" and the colour "_Color".
  Texture* mainTexture() const { return GetTexture(kMainTex()); }
  void SetMainTexture(Texture* t) { SetTexture(kMainTex(), t); }
  Color color() const { return GetColor(kColor()); }
  void SetMainColor(const Color& c) { SetColor(kColor(), c); }
  bool HasProperty(std::string_view name) const;

  void EnableKeyword(std::string_view keyword) { keywords_.insert(std::string(keyword)); }
  void DisableKeyword(std::string_view keyword) { keywords_.erase(std::string(keyword)); }
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(std::string(keyword)) > 0; }
  std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

  // Not shown in editors nor saved with scenes (flags of HideFlags).
  int hideFlags() const { return hide_flags_; }
  void SetHideFlags(int flags) { hide_flags_ = flags; }

  const MaterialProperties& properties() const { return properties_; }

 private:
  friend class PropertyAccess<Material>;
  static int kMainTex();
  static int kColor();
  Ref<Shader> shader_;
  MaterialProperties properties_;
  std::set<std::string> keywords_;
  int hide_flags_ = 0;
};

// Object flags for editors (HideAndDontSave is both).
struct HideFlags {
  static constexpr int None = 0;
  static constexpr int HideInHierarchy = 1;
  static constexpr int DontSave = 52;
  static constexpr int HideAndDontSave = 61;
};

}  // namespace engine
