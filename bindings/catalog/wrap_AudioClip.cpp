/*
 * Exposes audio clips to scripts as a kind of Asset, adding read-only length, frequency, channel
 * and sample values to what the base offers.
 */
#include "bindings/Bindings.h"
#include "platform/catalog/Assets.h"
#include "platform/script/Binding.h"

namespace bindings {

using catalog::AudioClip;

void RegisterAudioClip(script::State& s) {
  script::Class<AudioClip>(s, "", "AudioClip")
      .Base<catalog::Asset>()
      .ReadOnly<&AudioClip::length>("length")
      .ReadOnly<&AudioClip::frequency>("frequency")
      .ReadOnly<&AudioClip::channels>("channels")
      .ReadOnly<&AudioClip::samples>("samples");
}

}  // namespace bindings
