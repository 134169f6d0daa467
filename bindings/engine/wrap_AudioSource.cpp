/*
 * Registers the audio source with scripts as a behaviour that can be played and stopped.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/audio/Audio.h"
#include "platform/script/Binding.h"

namespace bindings {

using audio::AudioSource;

void RegisterAudioSource(script::State& s, const char* name) {
  // clip, loop and spatialBlend are bound as fields with no setter named, whereas volume is
  // written through SetVolume and isPlaying cannot be assigned.
  script::Class<AudioSource>(s, "", name)
      .Base<engine::Behaviour>()
      .Field<&AudioSource::clip>("clip")
      .Field<&AudioSource::loop>("loop")
      .Field<&AudioSource::spatialBlend>("spatialBlend")
      .Prop<&AudioSource::volume, &AudioSource::SetVolume>("volume")
      .ReadOnly<&AudioSource::isPlaying>("isPlaying")
      .Func<&AudioSource::Play>("Play")
      .Func<&AudioSource::Stop>("Stop");
}

}  // namespace bindings
