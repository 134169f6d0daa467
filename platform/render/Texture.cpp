/*
 * Checks render texture arguments and keeps two pieces of shared state, the active target and the
 * list of temporaries. Both hold handles, so a texture destroyed elsewhere reads as none.
 * ReleaseTemporary only destroys the texture; its list entry goes at the next GetTemporary or
 * temporaryCount.
 */
#include "platform/render/Texture.h"

#include <stdexcept>
#include <vector>

namespace engine {

namespace {
Ref<RenderTexture> g_active;  // main thread only
std::vector<Ref<RenderTexture>> g_temporaries;  // taken by GetTemporary; dead ones pruned when counted
}  // namespace

Texture2D::Texture2D(int width, int height, std::string format, std::string pixels)
    : Texture(width, height), format_(std::move(format)), pixels_(std::move(pixels)) {}

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(width, height), depth_(depth), format_(format) {
  if (width < 1 || height < 1)
    throw std::invalid_argument("a render texture needs a positive size, not " + std::to_string(width) + " x " +
                                std::to_string(height));
}

void RenderTexture::SetAntiAliasing(int samples) {
  // Refuses 0 as well as 3; a throw leaves the earlier sample count in place.
  if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    throw std::invalid_argument("anti-aliasing takes 1, 2, 4 or 8 samples, not " + std::to_string(samples));
  anti_aliasing_ = samples;
}

RenderTexture* RenderTexture::active() { return g_active.Get(); }

void RenderTexture::SetActive(RenderTexture* target) { g_active = Ref<RenderTexture>(target); }

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format) {
  RenderTexture* t = Resources::Create<RenderTexture>(width, height, depth, format);
  // Dropping dead handles here keeps the list from growing when passes take and release targets
  // every frame and nothing asks for the count.
  std::erase_if(g_temporaries, [](const Ref<RenderTexture>& r) { return !r; });
  g_temporaries.emplace_back(t);
  return t;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) { Object::DestroyImmediate(texture); }

int RenderTexture::temporaryCount() {
  std::erase_if(g_temporaries, [](const Ref<RenderTexture>& r) { return !r; });
  return static_cast<int>(g_temporaries.size());
}

}  // namespace engine
