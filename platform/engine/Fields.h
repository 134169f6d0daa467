// Template fields: a component lists once, beside its definition, the fields that object templates may
// set on it; one rule turns a template's JSON value into the field's value, whatever the component
// (platform/catalog/FIELDS.md describes it for content authors):
//
//   bool, numbers, text        JSON true/false, numbers (whole numbers for integer fields), strings
//   Vector2/3/4, Quaternion    arrays of 2, 3, 4, 4 numbers; Color [r, g, b] or [r, g, b, a] (a = 1);
//                              Rect [x, y, width, height]
//   enumerations               the value's name as a string (EnumNames<E>)
//   scene objects, transforms, a string path of child names from the template's root ("" is the root);
//   components                 a component field takes the first component of its type on that object
//   named objects (shaders)    the name as a string (NamedObjects<X>)
//   other engine objects       the catalog address of an asset of that type
//   lists, fixed arrays        JSON arrays of their element (a fixed array takes exactly its size)
//   named values               JSON objects of names to values
//   records                    JSON objects of their fields (RecordFields<R>)
//   null                       none, for every reference and for values the object may lack (optional)
//
//   const engine::FieldTable& CameraFields() {
//     static const engine::FieldTable t = engine::Fields<Camera>()
//         .Add<&engine::Behaviour::SetEnabled>("enabled")  // members of bases too
//         .Add<&Camera::SetFieldOfView>("fieldOfView")   // a setter taking the value
//         .Add<&Camera::cullingMask>("cullingMask")      // or a data member
//         .table;
//     return t;
//   }
//
// Main thread only, like the objects the fields belong to.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/FieldTable.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

// Value names of an enumeration: specialise with `static constexpr std::pair<const char*, E> values[]`.
template <class E>
struct EnumNames;

// Objects that templates name rather than address (shaders): specialise with
// `static X* Find(std::string_view name)` (null when there is none).
template <class X>
struct NamedObjects;

// Records (plain structs, in lists): specialise with `static const FieldTable& Fields()`.
template <class R>
struct RecordFields;

template <class V, class Enable = void>
struct FieldReader;

namespace detail {

[[noreturn]] void ThrowField(const std::string& what, const nlohmann::json& got);
float Number(const nlohmann::json& v);
// N numbers from an array of exactly N (or, with minimum < N, at least that many).
void Numbers(const nlohmann::json& v, float* out, size_t n, size_t minimum, const char* what);

template <class X>
concept Named = requires(std::string_view n) {
  { NamedObjects<X>::Find(n) } -> std::convertible_to<X*>;
};

template <class X>
X* ReadObject(const nlohmann::json& v, FieldContext& ctx) {
  if (v.is_null()) return nullptr;
  if (!v.is_string()) ThrowField("a string expected", v);
  const std::string text = v.get<std::string>();
  if constexpr (std::is_base_of_v<Component, X> || std::is_same_v<X, GameObject>) {
    GameObject* go = ctx.FindObject(text);
    if (!go) throw FieldError("no object at path \"" + text + "\" in the template");
    if constexpr (std::is_same_v<X, GameObject>) {
      return go;
    } else if constexpr (std::is_same_v<X, Transform>) {
      return go->transform();
    } else {
      X* c = go->GetComponent<X>();
      if (!c) throw FieldError("the object at \"" + text + "\" has no component of the field's type");
      return c;
    }
  } else if constexpr (Named<X>) {
    X* x = NamedObjects<X>::Find(text);
    if (!x) throw FieldError("nothing is named \"" + text + "\"");
    return x;
  } else {
    static_assert(std::is_base_of_v<Object, X>, "object fields hold engine objects");
    Object* o = ctx.FindAsset(text);
    if (!o) throw FieldError("no asset at address \"" + text + "\"");
    auto* x = dynamic_cast<X*>(o);
    if (!x) throw FieldError("the asset at \"" + text + "\" is not of the field's type");
    return x;
  }
}

template <class M>
struct MemberValue;
template <class C, class V>
struct MemberValue<V C::*> {
  using Type = V;
};
template <class C, class V>
struct MemberValue<void (C::*)(V)> {
  using Type = std::remove_cvref_t<V>;
};
template <class C, class V>
struct MemberValue<void (*)(C&, V)> {
  using Type = std::remove_cvref_t<V>;
};

}  // namespace detail

template <>
struct FieldReader<bool> {
  static bool Read(const nlohmann::json& v, FieldContext&) {
    if (!v.is_boolean()) detail::ThrowField("true or false expected", v);
    return v.get<bool>();
  }
};

template <class V>
struct FieldReader<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
  static V Read(const nlohmann::json& v, FieldContext&) {
    if constexpr (std::is_integral_v<V>) {
      if (!v.is_number_integer()) detail::ThrowField("a whole number expected", v);
      if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (!std::in_range<V>(u)) detail::ThrowField("a number in the field's range expected", v);
        return static_cast<V>(u);
      }
      int64_t i = v.get<int64_t>();
      if (!std::in_range<V>(i)) detail::ThrowField("a number in the field's range expected", v);
      return static_cast<V>(i);
    } else {
      return static_cast<V>(detail::Number(v));
    }
  }
};

template <>
struct FieldReader<std::string> {
  static std::string Read(const nlohmann::json& v, FieldContext&) {
    if (!v.is_string()) detail::ThrowField("a string expected", v);
    return v.get<std::string>();
  }
};

#define ZV_FIELD_NUMBERS(Type, N, Min, What)                         \
  template <>                                                        \
  struct FieldReader<Type> {                                         \
    static Type Read(const nlohmann::json& v, FieldContext&) {       \
      static_assert(sizeof(Type) == N * sizeof(float));              \
      float f[N] = {};                                               \
      Type out;                                                      \
      std::memcpy(f, static_cast<const void*>(&out), sizeof f);      \
      detail::Numbers(v, f, N, Min, What);                           \
      std::memcpy(static_cast<void*>(&out), f, sizeof f);            \
      return out;                                                    \
    }                                                                \
  };
ZV_FIELD_NUMBERS(Vector2, 2, 2, "an array of 2 numbers")
ZV_FIELD_NUMBERS(Vector3, 3, 3, "an array of 3 numbers")
ZV_FIELD_NUMBERS(Vector4, 4, 4, "an array of 4 numbers")
ZV_FIELD_NUMBERS(Quaternion, 4, 4, "an array of 4 numbers")
ZV_FIELD_NUMBERS(Color, 4, 3, "an array of 3 or 4 numbers")
ZV_FIELD_NUMBERS(Rect, 4, 4, "an array of 4 numbers")
#undef ZV_FIELD_NUMBERS

template <>
struct FieldReader<Color32> {
  static Color32 Read(const nlohmann::json& v, FieldContext&) {
    uint8_t c[4] = {0, 0, 0, 255};
    if (!v.is_array() || v.size() < 3 || v.size() > 4) detail::ThrowField("an array of 3 or 4 whole numbers 0..255 expected", v);
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number_integer() || v[i].get<int64_t>() < 0 || v[i].get<int64_t>() > 255)
        detail::ThrowField("an array of 3 or 4 whole numbers 0..255 expected", v);
      c[i] = static_cast<uint8_t>(v[i].get<int64_t>());
    }
    return {c[0], c[1], c[2], c[3]};
  }
};

template <class E>
struct FieldReader<E, std::enable_if_t<std::is_enum_v<E>>> {
  static E Read(const nlohmann::json& v, FieldContext&) {
    if (v.is_string()) {
      const std::string name = v.get<std::string>();
      for (const auto& [n, value] : EnumNames<E>::values)
        if (name == n) return value;
    }
    std::string names;
    for (const auto& [n, value] : EnumNames<E>::values) names += (names.empty() ? "" : ", ") + std::string(n);
    detail::ThrowField("one of " + names + " expected", v);
  }
};

template <class X>
struct FieldReader<X*, std::enable_if_t<std::is_class_v<X>>> {
  static X* Read(const nlohmann::json& v, FieldContext& ctx) { return detail::ReadObject<X>(v, ctx); }
};

template <class X>
struct FieldReader<Ref<X>> {
  static Ref<X> Read(const nlohmann::json& v, FieldContext& ctx) { return Ref<X>(detail::ReadObject<X>(v, ctx)); }
};

// A value the object may lack: null is none.
template <class V>
struct FieldReader<std::optional<V>> {
  static std::optional<V> Read(const nlohmann::json& v, FieldContext& ctx) {
    if (v.is_null()) return std::nullopt;
    return FieldReader<V>::Read(v, ctx);
  }
};

template <class V>
struct FieldReader<std::vector<V>> {
  static std::vector<V> Read(const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_array()) detail::ThrowField("an array expected", v);
    std::vector<V> out;
    out.reserve(v.size());
    for (const auto& e : v) out.push_back(FieldReader<V>::Read(e, ctx));
    return out;
  }
};

// Named values (material properties): a JSON object of names to values.
template <class V>
struct FieldReader<std::map<std::string, V>> {
  static std::map<std::string, V> Read(const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_object()) detail::ThrowField("an object of named values expected", v);
    std::map<std::string, V> out;
    for (const auto& [name, e] : v.items()) {
      try {
        out.emplace(name, FieldReader<V>::Read(e, ctx));
      } catch (const FieldError& ex) {
        throw FieldError("\"" + name + "\": " + ex.what());
      }
    }
    return out;
  }
};

template <class V, size_t N>
struct FieldReader<std::array<V, N>> {
  static std::array<V, N> Read(const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_array() || v.size() != N) detail::ThrowField("an array of " + std::to_string(N) + " values expected", v);
    std::array<V, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = FieldReader<V>::Read(v[i], ctx);
    return out;
  }
};

template <class R>
struct FieldReader<R, std::enable_if_t<std::is_class_v<R> && requires { RecordFields<R>::Fields(); }>> {
  static R Read(const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_object()) detail::ThrowField("an object of fields expected", v);
    R out{};
    RecordFields<R>::Fields().Read(&out, v, ctx);
    return out;
  }
};

// Builds the field table of T (a component or a record).
template <class T>
class Fields {
 public:
  // M: a data member or a setter taking the value, of T or of a base of T, or a function (T&, value).
  template <auto M>
  Fields& Add(const char* name) {
    using V = typename detail::MemberValue<decltype(M)>::Type;
    table.Add(name, [](void* obj, const nlohmann::json& value, FieldContext& ctx) {
      V v = FieldReader<V>::Read(value, ctx);
      T* self = static_cast<T*>(obj);
      if constexpr (std::is_member_object_pointer_v<decltype(M)>)
        self->*M = std::move(v);
      else if constexpr (std::is_member_function_pointer_v<decltype(M)>)
        (self->*M)(std::move(v));
      else
        M(*self, std::move(v));
    });
    return *this;
  }
  FieldTable table;
};

}  // namespace engine
