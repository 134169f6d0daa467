// 2D skeletal animation: a data asset holding a skeleton's bounds and animation names (from the asset
// catalog, or made by code), and the component that shows a skeleton and plays one of its animations.
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Resource.h"

namespace skeleton {

struct SkeletonData {
  // The skeleton's bounds in its own units: the corner with the smallest coordinates, and the size.
  float x = 0, y = 0, width = 0, height = 0;
  std::vector<std::string> animations;
};

class SkeletonDataAsset final : public engine::Resource {
 public:
  SkeletonDataAsset() = default;
  explicit SkeletonDataAsset(SkeletonData data) : data_(std::move(data)) {}
  // The skeleton data; null when the asset holds none, which is logged as an error unless `quiet`.
  const SkeletonData* GetSkeletonData(bool quiet) const;
  void SetSkeletonData(SkeletonData data) { data_ = std::move(data); }
  void Clear() { data_.reset(); }

 private:
  std::optional<SkeletonData> data_;
};

class SkeletonAnimation final : public engine::Behaviour {
 public:
  ~SkeletonAnimation() override;
  SkeletonDataAsset* skeletonDataAsset() const { return data_.Get(); }
  void SetSkeletonDataAsset(SkeletonDataAsset* a) { data_ = engine::Ref<SkeletonDataAsset>(a); }
  std::string AnimationName;
  bool loop = false;
  float timeScale = 1;

 private:
  engine::Ref<SkeletonDataAsset> data_;
};

}  // namespace skeleton
