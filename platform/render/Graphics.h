// Drawing without a camera, as records: copies between textures (blits, through a material pass or not)
// and clears of the active render target. The latest of each are kept, as many as the setting
// keys::kRecordsKept (SettingsKeys.h). Also what the device supports. Main thread only.
#pragma once

#include <deque>
#include <utility>

#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace engine {

class Graphics {
 public:
  struct BlitRecord {
    Ref<Texture> source;
    Ref<RenderTexture> dest;  // none: the screen
    Ref<Material> material;
    int pass;  // -1: every pass
    // The destination's size when drawn (the screen's for none): temporaries are gone once released.
    int width;
    int height;
  };
  struct ClearRecord {
    Ref<RenderTexture> target;  // the active target; none: the screen
    bool depth;
    bool color;
    Color background;
  };

  static void Blit(Texture* source, RenderTexture* dest, Material* material = nullptr, int pass = -1);
  static void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& background);
  static const std::deque<BlitRecord>& blits();
  static const std::deque<ClearRecord>& clears();
  static void ClearRecords();

  // Both true unless SetSupport says otherwise.
  static bool supportsImageEffects();
  static bool supportsRenderTextures();
  static void SetSupport(bool imageEffects, bool renderTextures);
};

// How many records cameras and Graphics keep.
size_t RecordsKept();

// Appends a record, dropping the oldest beyond RecordsKept().
template <class T>
void KeepRecord(std::deque<T>& records, T record) {
  records.push_back(std::move(record));
  while (records.size() > RecordsKept()) records.pop_front();
}

}  // namespace engine
