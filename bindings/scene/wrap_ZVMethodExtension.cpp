// Script registration of the ZVMethodExtension static library, and of its helpers as methods of the
// engine types they take first. The socket debug switch is the socket stack's own, which
// ZVMethodExtension::logSocketEv names.
#include "bindings/Bindings.h"
#include "net/DebugStep.h"
#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/script/Binding.h"
#include "platform/timeline/PlayableDirector.h"
#include "scene/ZVMethodExtension.h"

namespace bindings {

using engine::Vector2;
using engine::Vector3;
using Ext = ZVMethodExtension;

namespace {
// The script gives the callback first, and NotNil carries its argument name, "fn", in the type.
// Ext::TweenToFloat is bound through this wrapper so that the nil check comes before its call.
tween::TweenerPtr tweenToFloat(script::NotNil<std::function<void(float)>, "fn"> fn, float start, float end,
                               float duration) {
  // The dereference relies on the NotNil parameter having passed; the three floats go on unchanged
  // and the tweener comes back to the script.
  return Ext::TweenToFloat(*fn, start, end, duration);
}
}  // namespace

// Most view and camera helpers are bound twice, once in the library table and once on an engine
// type, so a changed script name or default has to be changed in both places to keep the two forms
// alike.
void RegisterZVMethodExtension(script::State& s) {
  // ToString2 and GetSharedMaterial are overloaded in C++, so a bare address would be ambiguous as
  // a template argument; each static_cast picks one signature, and both are then listed under one
  // script name.
  script::Library<Ext>(s, "", "ZVMethodExtension")
      .Func<&Ext::Int64ToNumber>("Int64ToNumber")
      .Func<&Ext::UInt64ToNumber>("UInt64ToNumber")
      .Func<&Ext::RequestStoreReview>("RequestStoreReview")
      .Func<&Ext::PauseGame>("PauseGame")
      .Func<static_cast<std::string (*)(const Vector3&)>(&Ext::ToString2),
            static_cast<std::string (*)(const Vector2&)>(&Ext::ToString2)>("ToString2")
      .Func<&Ext::ChangeFieldOfView>("ChangeFieldOfView")
      .Func<&Ext::ChangeOrthoSize>("ChangeOrthoSize")
      .Func<&Ext::SetFramingScreenY>("SetFramingScreenY")
      .Func<&Ext::TweenVCameraOrthoSize>("TweenVCameraOrthoSize")
      .Func<&tweenToFloat>("TweenToFloat")
      .Func<&Ext::StringToUft8Byte>("StringToUft8Byte")
      .Func<static_cast<engine::Material* (*)(engine::MeshRenderer&)>(&Ext::GetSharedMaterial),
            static_cast<engine::Material* (*)(engine::LineRenderer&)>(&Ext::GetSharedMaterial)>("GetSharedMaterial")
      .Func<&Ext::SetLayer>("SetLayer")
      .Func<&Ext::SetLayerFull>("SetLayerFull")
      .Func<script::Defaults<&Ext::GetAnimationState, script::Literal("")>>("GetAnimationState")
      .Func<script::Defaults<&Ext::PlayFirstAnimClip, true>>("PlayFirstAnimClip")
      .Func<&Ext::AddStackCamera>("AddStackCamera")
      .Func<&Ext::ClearStackCamera>("ClearStackCamera")
      .Func<&Ext::DebugSocket>("DebugSocket")
      .Func<&Ext::SetSpeed>("SetSpeed")
      .StaticField<&Yorvu::Quorlin::SocketBase::SocketDebug::on>("logSocketEv");

  // The same helpers as methods of their first argument's engine type.
  script::Class<timeline::PlayableDirector>::Extend(s).Method<&Ext::SetSpeed>("SetSpeed");
  // The defaults repeat those of the library: PlayFirstAnimClip with its last argument left out
  // passes true in either form.
  script::Class<engine::Animation>::Extend(s)
      .Method<script::Defaults<&Ext::GetAnimationState, script::Literal("")>>("GetAnimationState")
      .Method<script::Defaults<&Ext::PlayFirstAnimClip, true>>("PlayFirstAnimClip");
  script::Class<engine::Camera>::Extend(s)
      .Method<&Ext::AddStackCamera>("AddStackCamera")
      .Method<&Ext::ClearStackCamera>("ClearStackCamera");
  script::Class<engine::GameObject>::Extend(s).Method<&Ext::SetLayer>("SetLayer");
  // SetLayerFull takes a Transform where SetLayer takes a GameObject, so each is a method of a
  // different type.
  script::Class<engine::Transform>::Extend(s).Method<&Ext::SetLayerFull>("SetLayerFull");
  // TweenVCameraOrthoSize is not among these methods; this registration offers it only through the
  // library table.
  script::Class<rig::VirtualCamera>::Extend(s)
      .Method<&Ext::ChangeFieldOfView>("ChangeFieldOfView")
      .Method<&Ext::ChangeOrthoSize>("ChangeOrthoSize")
      .Method<&Ext::SetFramingScreenY>("SetFramingScreenY");
}

}  // namespace bindings
