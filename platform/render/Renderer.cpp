/*
 * Registers the mesh, line and sprite renderers with the fields templates may set, and implements
 * the private material copies and the bounds checks on line positions. The fields common to the
 * three kinds come from one function template, and the line and sprite kinds chain their own onto
 * its result. Fields are bound to setters, so a value from a template takes the same path as one
 * set by code.
 */
#include "platform/render/Renderer.h"

#include <stdexcept>
#include <string>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace engine {

namespace {

// Every renderer reads the same fields from templates; each kind adds its own.
template <class T>
Fields<T> RendererFields() {
  Fields<T> f;
  // The type of f depends on T, so the `template` keyword is needed for `Add<` to parse as a
  // template call.
  f.template Add<&Behaviour::SetEnabled>("enabled")
      .template Add<&Renderer::SetSharedMaterial>("sharedMaterial")
      .template Add<&Renderer::SetShadowCastingMode>("shadowCastingMode")
      .template Add<&Renderer::SetReceiveShadows>("receiveShadows")
      .template Add<&Renderer::SetLightmapIndex>("lightmapIndex")
      .template Add<&Renderer::SetLightmapScaleOffset>("lightmapScaleOffset")
      .template Add<&Renderer::SetSortingLayerID>("sortingLayerID")
      .template Add<&Renderer::SetSortingOrder>("sortingOrder");
  return f;
}

const DeclareKind<MeshRenderer> kMeshRendererKind("MeshRenderer", RendererFields<MeshRenderer>().table);
const DeclareKind<LineRenderer> kLineRendererKind("LineRenderer",
                                                  RendererFields<LineRenderer>()
                                                      .Add<&LineRenderer::SetPositions>("positions")
                                                      .Add<&LineRenderer::SetStartWidth>("startWidth")
                                                      .Add<&LineRenderer::SetEndWidth>("endWidth")
                                                      .Add<&LineRenderer::SetUseWorldSpace>("useWorldSpace")
                                                      .table);
const DeclareKind<SpriteRenderer> kSpriteRendererKind("SpriteRenderer",
                                                      RendererFields<SpriteRenderer>()
                                                          .Add<&SpriteRenderer::SetSprite>("sprite")
                                                          .Add<&SpriteRenderer::SetColor>("color")
                                                          .Add<&SpriteRenderer::SetFlipX>("flipX")
                                                          .Add<&SpriteRenderer::SetFlipY>("flipY")
                                                          .table);

}  // namespace

// Covers copies no longer in use because the shared material was replaced; a material set from
// outside is not in instances_ and is left alone.
Renderer::~Renderer() {
  for (auto& m : instances_) Object::DestroyImmediate(m.Get());
}

MeshRenderer::~MeshRenderer() = default;
LineRenderer::~LineRenderer() = default;
SpriteRenderer::~SpriteRenderer() = default;

// With a shared material "Wood", the first call makes "Wood (Instance)" and the second returns
// that same copy. Setting "Wood" again and calling once more makes another copy, while the earlier
// one stays in instances_ until the renderer goes.
Material* Renderer::material() {
  Material* shared = shared_.Get();
  if (!shared) return nullptr;
  // The shared material is one of our copies unless it was replaced since the last call.
  for (auto& m : instances_)
    if (m == shared) return shared;
  Material* copy = Resources::Create<Material>(*shared);
  copy->SetName(shared->GetName() + " (Instance)");
  instances_.emplace_back(copy);
  // Makes the copy the shared material, which is how the next call recognises it; otherwise every
  // call would add a copy.
  shared_ = Ref<Material>(copy);
  return copy;
}

// A negative count empties the line; cast to size_t unchecked, it would become a huge size.
void LineRenderer::SetPositionCount(int n) { positions_.resize(n > 0 ? static_cast<size_t>(n) : 0); }

// With 3 positions, 0 to 2 pass and 3 throws; an empty line refuses every index.
void LineRenderer::CheckIndex(int index) const {
  if (index < 0 || index >= positionCount())
    throw std::out_of_range("line position " + std::to_string(index) + " of " + std::to_string(positionCount()));
}

Vector3 LineRenderer::GetPosition(int index) const {
  CheckIndex(index);
  return positions_[index];
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
  CheckIndex(index);
  positions_[index] = p;
}

}  // namespace engine
