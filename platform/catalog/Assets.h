// The assets a bundle holds (see FORMAT.md for their records). Assets are engine objects owned by the
// catalog: they live while a load operation refers to them and are destroyed when the last one is
// released, so handles to them read as none afterwards. Engine types (textures, materials, meshes,
// animation clips, skeleton data) load as those types; the rest are the classes below. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/catalog/Operation.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace catalog {

// A bundle or asset record that does not have the shape its type asks for.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base of every asset: its type name and the record it was made from, so that types without a class of
// their own (registered by later subsystems or not at all) can still be read field by field.
class Asset : public engine::Object {
 public:
  Asset(std::string name, std::string type, nlohmann::json record);
  const std::string& assetType() const { return type_; }
  const nlohmann::json& record() const { return record_; }

 private:
  std::string type_;
  nlohmann::json record_;
};

class TextAsset final : public Asset {
 public:
  static constexpr const char* kType = "TextAsset";
  TextAsset(std::string name, nlohmann::json record);
  // The text's bytes ("text" as written, or the decoded "base64").
  const std::string& text() const { return text_; }
  const std::string& bytes() const { return text_; }

 private:
  std::string text_;
};

class AudioClip final : public Asset {
 public:
  static constexpr const char* kType = "AudioClip";
  AudioClip(std::string name, nlohmann::json record);
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  int64_t samples() const { return samples_; }
  // Seconds: samples / frequency.
  double length() const { return frequency_ > 0 ? static_cast<double>(samples_) / frequency_ : 0.0; }
  const std::string& data() const { return data_; }

 private:
  int frequency_ = 0;
  int channels_ = 0;
  int64_t samples_ = 0;
  std::string data_;
};

// An object template: a tree of scene objects with transforms and components, made into scene objects by
// Instantiate.
class Prefab final : public Asset {
 public:
  static constexpr const char* kType = "Prefab";
  // Checks the tree's shape (names, vectors, component lists) so that a bad record fails the load.
  Prefab(std::string name, nlohmann::json record);
  // Gives back the assets its instances' fields named.
  ~Prefab() override;

  // New scene objects under `parent` (null: the scene roots). With `worldSpace` the template's root
  // position, rotation and scale are taken as world values, else as values relative to the parent.
  // The components are made on the still inactive tree, parents first; then their fields are set
  // (FIELDS.md), so that a field can name any object or component of the template; then the tree is
  // activated, and the creation calls see the finished tree. Unknown component types and fields are
  // logged and left out; a field whose value does not fit is logged and keeps its default. An asset a
  // field names is loaded at the first instantiation and stays loaded with the template.
  engine::GameObject* Instantiate(engine::Transform* parent, bool worldSpace) const;

 private:
  friend class TemplateFields;
  mutable std::vector<std::pair<std::string, Handle>> assets_;  // by address, the loads fields made
};

// Makes an asset from its record; registered per type name with Catalog::RegisterAssetType. `ctx` finds
// the assets a record names by address (FindObject finds nothing) and keeps them as long as the asset.
using AssetFactory = std::function<std::unique_ptr<engine::Object>(const std::string& name, const nlohmann::json& record,
                                                                   engine::FieldContext& ctx)>;
// Adds one component described by `fields` to `go`; registered per type with Catalog::RegisterComponentType.
using ComponentFactory = std::function<void(engine::GameObject& go, const nlohmann::json& fields)>;

}  // namespace catalog
