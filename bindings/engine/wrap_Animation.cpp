#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Animation.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Animation;

namespace {
bool play(Animation& a) { return a.Play(); }
bool playNamed(Animation& a, std::string_view name) { return a.Play(name); }
}  // namespace

void RegisterAnimation(script::State& s, const char* name) {
  script::Class<Animation>(s, "", name)
      .Base<engine::Behaviour>()
      .Prop<&Animation::clip, &Animation::SetClip>("clip")
      .Prop<&Animation::playAutomatically, &Animation::SetPlayAutomatically>("playAutomatically")
      .ReadOnly<&Animation::isPlaying>("isPlaying")
      .Method<&play, &playNamed>("Play")
      .Func<&Animation::IsPlaying>("IsPlaying")
      .Func<&Animation::Stop>("Stop")
      .Func<&Animation::AddClip>("AddClip")
      .Func<&Animation::GetClipCount>("GetClipCount")
      .Func<&Animation::GetState>("GetState");
}

}  // namespace bindings
