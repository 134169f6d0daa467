// Renderers: what cameras draw. A renderer has a shared material (possibly shared with other renderers)
// and, once `material()` is asked for, its own copy of it, which then becomes its shared material too;
// the copies a renderer made are destroyed with it. Per-renderer values go into its property block, copied in and out.
// Main thread only.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

template <>
struct EnumNames<ShadowCastingMode> {
  static constexpr std::pair<const char*, ShadowCastingMode> values[] = {{"Off", ShadowCastingMode::Off},
                                                                         {"On", ShadowCastingMode::On},
                                                                         {"TwoSided", ShadowCastingMode::TwoSided},
                                                                         {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}};
};

class Renderer : public Behaviour {
 public:
  ~Renderer() override;

  Material* sharedMaterial() const { return shared_.Get(); }
  void SetSharedMaterial(Material* m) { shared_ = Ref<Material>(m); }
  // The renderer's own copy of the shared material, named "<name> (Instance)", made at the first call
  // (and again after the shared material was replaced); none while there is no shared material.
  Material* material();
  void SetMaterial(Material* m) { SetSharedMaterial(m); }

  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block.properties_; }
  // Replaces the block's values with the renderer's.
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block.properties_ = block_; }
  bool HasPropertyBlock() const { return !block_.empty(); }

  ShadowCastingMode shadowCastingMode() const { return cast_shadows_; }
  void SetShadowCastingMode(ShadowCastingMode m) { cast_shadows_ = m; }
  bool receiveShadows() const { return receive_shadows_; }
  void SetReceiveShadows(bool on) { receive_shadows_ = on; }

  // -1: no lightmap.
  int lightmapIndex() const { return lightmap_index_; }
  void SetLightmapIndex(int i) { lightmap_index_ = i; }
  // Scale x, y and offset x, y of the renderer's area in its lightmap.
  Vector4 lightmapScaleOffset() const { return lightmap_scale_offset_; }
  void SetLightmapScaleOffset(const Vector4& v) { lightmap_scale_offset_ = v; }

  int sortingLayerID() const { return sorting_layer_; }
  void SetSortingLayerID(int id) { sorting_layer_ = id; }
  int sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }

 protected:
  Renderer() = default;

 private:
  Ref<Material> shared_;
  std::vector<Ref<Material>> instances_;  // the copies material() made
  MaterialProperties block_;
  ShadowCastingMode cast_shadows_ = ShadowCastingMode::On;
  bool receive_shadows_ = true;
  int lightmap_index_ = -1;
  Vector4 lightmap_scale_offset_{1, 1, 0, 0};
  int sorting_layer_ = 0;
  int sorting_order_ = 0;
};

class MeshRenderer final : public Renderer {
 public:
  ~MeshRenderer() override;
};

// Draws a line through its positions.
class LineRenderer final : public Renderer {
 public:
  ~LineRenderer() override;
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Keeps the first positions; new ones are (0, 0, 0).
  void SetPositionCount(int n);
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& positions() const { return positions_; }
  // Throws std::out_of_range outside [0, positionCount).
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, const Vector3& p);

  float startWidth() const { return start_width_; }
  void SetStartWidth(float w) { start_width_ = w; }
  float endWidth() const { return end_width_; }
  void SetEndWidth(float w) { end_width_ = w; }
  bool useWorldSpace() const { return world_space_; }
  void SetUseWorldSpace(bool on) { world_space_ = on; }

 private:
  void CheckIndex(int index) const;
  std::vector<Vector3> positions_;
  float start_width_ = 1;
  float end_width_ = 1;
  bool world_space_ = true;
};

// Draws a texture as a flat sprite.
class SpriteRenderer final : public Renderer {
 public:
  ~SpriteRenderer() override;
  Texture* sprite() const { return sprite_.Get(); }
  void SetSprite(Texture* t) { sprite_ = Ref<Texture>(t); }
  Color color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  bool flipX() const { return flip_x_; }
  void SetFlipX(bool on) { flip_x_ = on; }
  bool flipY() const { return flip_y_; }
  void SetFlipY(bool on) { flip_y_ = on; }

 private:
  Ref<Texture> sprite_;
  Color color_ = Color::white();
  bool flip_x_ = false;
  bool flip_y_ = false;
};

}  // namespace engine
