#include "bindings/engine/EngineTypes.h"

#include "bindings/Bindings.h"

namespace bindings {

namespace {

struct EngineType {
  const char* name;  // as scripts see it, in the global module
  EngineTypeRegistration registration;
};

// Bases before the types built on them.
constexpr EngineType kEngineTypes[] = {
    {"Object", RegisterObject},
    {"GameObject", RegisterGameObject},
    {"Component", RegisterComponent},
    {"Behaviour", RegisterBehaviour},
    {"ScriptComponent", RegisterScriptComponent},
    {"Space", RegisterSpace},
    {"Transform", RegisterTransform},
    {"Collider", RegisterCollider},
    {"Time", RegisterTime},
    {"Screen", RegisterScreen},
    {"LayerMask", RegisterLayerMask},
    {"Random", RegisterRandom},
    {"AnimationCurve", RegisterAnimationCurve},
    {"FilterMode", RegisterFilterMode},
    {"Texture", RegisterTexture},
    {"Texture2D", RegisterTexture2D},
    {"RenderTextureFormat", RegisterRenderTextureFormat},
    {"RenderTexture", RegisterRenderTexture},
    {"Shader", RegisterShader},
    {"Material", RegisterMaterial},
    {"MaterialPropertyBlock", RegisterMaterialPropertyBlock},
    {"Mesh", RegisterMesh},
    {"MeshFilter", RegisterMeshFilter},
    {"ShadowCastingMode", RegisterShadowCastingMode},
    {"Renderer", RegisterRenderer},
    {"MeshRenderer", RegisterMeshRenderer},
    {"LineRenderer", RegisterLineRenderer},
    {"SpriteRenderer", RegisterSpriteRenderer},
    {"Camera", RegisterCamera},
    {"AmbientMode", RegisterAmbientMode},
    {"FogMode", RegisterFogMode},
    {"LightmapsMode", RegisterLightmapsMode},
    {"AnimationClip", RegisterAnimationClip},
    {"AnimationState", RegisterAnimationState},
    {"Animation", RegisterAnimation},
    {"ParticleSystem", RegisterParticleSystem},
    {"AudioSource", RegisterAudioSource},
    {"VirtualCamera", RegisterVirtualCamera},
    {"BodyStage", RegisterBodyStage},
    {"FollowOffsetStage", RegisterFollowOffsetStage},
    {"FramingStage", RegisterFramingStage},
    {"SkeletonDataAsset", RegisterSkeletonDataAsset},
    {"SkeletonAnimation", RegisterSkeletonAnimation},
    {"Animator", RegisterAnimator},
    {"CameraBrain", RegisterCameraBrain},
    {"TimelineAsset", RegisterTimelineAsset},
    {"TrackAsset", RegisterTrackAsset},
    {"PlayableAsset", RegisterClipAsset},
    {"PlayableDirector", RegisterPlayableDirector},
    {"Tweener", RegisterTweener},
    {"Tweens", RegisterTweens},
    {"UiEvent", RegisterUiEvent},
    {"UiPackageItemType", RegisterUiPackageItemType},
    {"UiPackageItem", RegisterUiPackageItem},
    {"UiPackage", RegisterUiPackage},
    {"UiObject", RegisterUiObject},
    {"UiComponent", RegisterUiComponent},
    {"UiRoot", RegisterUiRoot},
    {"UiDisplayObject", RegisterUiDisplayObject},
    {"UiImageDisplay", RegisterUiImageDisplay},
    {"UiImage", RegisterUiImage},
    {"UiScrollPane", RegisterUiScrollPane},
    {"UiList", RegisterUiList},
    {"UiButton", RegisterUiButton},
    {"UiLabel", RegisterUiLabel},
    {"UiTextField", RegisterUiTextField},
    {"UiLoader", RegisterUiLoader},
    {"UiLoader3D", RegisterUiLoader3D},
    {"UiGraph", RegisterUiGraph},
    {"UiTagParser", RegisterUiTagParser},
};

}  // namespace

void RegisterEngineTypes(script::State& s) {
  for (const EngineType& t : kEngineTypes) t.registration(s, t.name);
}

}  // namespace bindings
