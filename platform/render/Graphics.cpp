/*
 * Keeps blits and clears as records instead of drawing them. Both queues and the two support flags
 * live in one static that R() hands out, so the whole program shares them. Blit and
 * ClearRenderTarget append through KeepRecord, which asks RecordsKept for the limit and drops the
 * oldest.
 */
#include "platform/render/Graphics.h"

#include "platform/engine/Screen.h"
#include "platform/render/SettingsKeys.h"

namespace engine {

namespace {
struct Records {
  std::deque<Graphics::BlitRecord> blits;
  std::deque<Graphics::ClearRecord> clears;
  bool image_effects = true;
  bool render_textures = true;
};
Records& R() {
  static Records r;
  return r;
}
}  // namespace

// Read again at each append, so a lowered setting takes hold with the next record: 10 kept and a
// new limit of 4 make 11, of which 7 are dropped.
size_t RecordsKept() {
  return static_cast<size_t>(Settings::Get(keys::kRecordsKept));
}

void Graphics::Blit(Texture* source, RenderTexture* dest, Material* material, int pass) {
  const int w = dest ? dest->width() : Screen::width(), h = dest ? dest->height() : Screen::height();
  KeepRecord(R().blits, BlitRecord{Ref<Texture>(source), Ref<RenderTexture>(dest), Ref<Material>(material), pass, w, h});
}

void Graphics::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& background) {
  KeepRecord(R().clears, ClearRecord{Ref<RenderTexture>(RenderTexture::active()), clearDepth, clearColor, background});
}

const std::deque<Graphics::BlitRecord>& Graphics::blits() { return R().blits; }
const std::deque<Graphics::ClearRecord>& Graphics::clears() { return R().clears; }

// The support flags in the same struct stay as set.
void Graphics::ClearRecords() {
  R().blits.clear();
  R().clears.clear();
}

bool Graphics::supportsImageEffects() { return R().image_effects; }
bool Graphics::supportsRenderTextures() { return R().render_textures; }

void Graphics::SetSupport(bool imageEffects, bool renderTextures) {
  R().image_effects = imageEffects;
  R().render_textures = renderTextures;
}

}  // namespace engine
