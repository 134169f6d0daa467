// Material values by property id or name, for the script types that hold them (materials and property
// blocks): the id form is chosen for a number, the name form for a string.
#pragma once

#include <string_view>

#include "platform/render/Material.h"
#include "platform/script/Binding.h"

namespace bindings {

template <class T>
struct PropertyAccessors {
  static void SetFloatId(T& t, int id, float v) { t.SetFloat(id, v); }
  static void SetFloatName(T& t, std::string_view n, float v) { t.SetFloat(n, v); }
  static float GetFloatId(T& t, int id) { return t.GetFloat(id); }
  static float GetFloatName(T& t, std::string_view n) { return t.GetFloat(n); }
  static void SetColorId(T& t, int id, engine::Color v) { t.SetColor(id, v); }
  static void SetColorName(T& t, std::string_view n, engine::Color v) { t.SetColor(n, v); }
  static engine::Color GetColorId(T& t, int id) { return t.GetColor(id); }
  static engine::Color GetColorName(T& t, std::string_view n) { return t.GetColor(n); }
  static void SetVectorId(T& t, int id, engine::Vector4 v) { t.SetVector(id, v); }
  static void SetVectorName(T& t, std::string_view n, engine::Vector4 v) { t.SetVector(n, v); }
  static engine::Vector4 GetVectorId(T& t, int id) { return t.GetVector(id); }
  static engine::Vector4 GetVectorName(T& t, std::string_view n) { return t.GetVector(n); }
  static void SetTextureId(T& t, int id, engine::Texture* v) { t.SetTexture(id, v); }
  static void SetTextureName(T& t, std::string_view n, engine::Texture* v) { t.SetTexture(n, v); }
  static engine::Texture* GetTextureId(T& t, int id) { return t.GetTexture(id); }
  static engine::Texture* GetTextureName(T& t, std::string_view n) { return t.GetTexture(n); }

  static script::Class<T>& Add(script::Class<T>& c) {
    return c.template Method<&SetFloatId, &SetFloatName>("SetFloat")
        .template Method<&GetFloatId, &GetFloatName>("GetFloat")
        .template Method<&SetColorId, &SetColorName>("SetColor")
        .template Method<&GetColorId, &GetColorName>("GetColor")
        .template Method<&SetVectorId, &SetVectorName>("SetVector")
        .template Method<&GetVectorId, &GetVectorName>("GetVector")
        .template Method<&SetTextureId, &SetTextureName>("SetTexture")
        .template Method<&GetTextureId, &GetTextureName>("GetTexture");
  }
};

}  // namespace bindings
