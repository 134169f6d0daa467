// The engine types scripts see, by script name: one registration unit per type, each taking its name
// from the table in EngineTypes.cpp.
#pragma once

namespace script {
class State;
}

namespace bindings {

using EngineTypeRegistration = void (*)(script::State& s, const char* name);

void RegisterObject(script::State& s, const char* name);
void RegisterGameObject(script::State& s, const char* name);
void RegisterComponent(script::State& s, const char* name);
void RegisterBehaviour(script::State& s, const char* name);
void RegisterScriptComponent(script::State& s, const char* name);
void RegisterSpace(script::State& s, const char* name);
void RegisterTransform(script::State& s, const char* name);
void RegisterCollider(script::State& s, const char* name);
void RegisterTime(script::State& s, const char* name);
void RegisterScreen(script::State& s, const char* name);
void RegisterLayerMask(script::State& s, const char* name);
void RegisterRandom(script::State& s, const char* name);
void RegisterAnimationCurve(script::State& s, const char* name);
void RegisterFilterMode(script::State& s, const char* name);
void RegisterTexture(script::State& s, const char* name);
void RegisterTexture2D(script::State& s, const char* name);
void RegisterRenderTextureFormat(script::State& s, const char* name);
void RegisterRenderTexture(script::State& s, const char* name);
void RegisterShader(script::State& s, const char* name);
void RegisterMaterial(script::State& s, const char* name);
void RegisterMaterialPropertyBlock(script::State& s, const char* name);
void RegisterMesh(script::State& s, const char* name);
void RegisterMeshFilter(script::State& s, const char* name);
void RegisterShadowCastingMode(script::State& s, const char* name);
void RegisterRenderer(script::State& s, const char* name);
void RegisterMeshRenderer(script::State& s, const char* name);
void RegisterLineRenderer(script::State& s, const char* name);
void RegisterSpriteRenderer(script::State& s, const char* name);
void RegisterCamera(script::State& s, const char* name);
void RegisterAmbientMode(script::State& s, const char* name);
void RegisterFogMode(script::State& s, const char* name);
void RegisterLightmapsMode(script::State& s, const char* name);
void RegisterAnimationClip(script::State& s, const char* name);
void RegisterAnimationState(script::State& s, const char* name);
void RegisterAnimation(script::State& s, const char* name);
void RegisterParticleSystem(script::State& s, const char* name);
void RegisterAudioSource(script::State& s, const char* name);
void RegisterVirtualCamera(script::State& s, const char* name);
void RegisterBodyStage(script::State& s, const char* name);
void RegisterFollowOffsetStage(script::State& s, const char* name);
void RegisterFramingStage(script::State& s, const char* name);
void RegisterSkeletonDataAsset(script::State& s, const char* name);
void RegisterSkeletonAnimation(script::State& s, const char* name);
void RegisterAnimator(script::State& s, const char* name);
void RegisterCameraBrain(script::State& s, const char* name);
void RegisterTimelineAsset(script::State& s, const char* name);
void RegisterTrackAsset(script::State& s, const char* name);
void RegisterClipAsset(script::State& s, const char* name);
void RegisterPlayableDirector(script::State& s, const char* name);
void RegisterTweener(script::State& s, const char* name);
void RegisterTweens(script::State& s, const char* name);
// The UI toolkit (platform/ui), in bindings/ui.
void RegisterUiEvent(script::State& s, const char* name);
void RegisterUiPackageItemType(script::State& s, const char* name);
void RegisterUiPackageItem(script::State& s, const char* name);
void RegisterUiPackage(script::State& s, const char* name);
void RegisterUiObject(script::State& s, const char* name);
void RegisterUiComponent(script::State& s, const char* name);
void RegisterUiRoot(script::State& s, const char* name);
void RegisterUiDisplayObject(script::State& s, const char* name);
void RegisterUiImageDisplay(script::State& s, const char* name);
void RegisterUiImage(script::State& s, const char* name);
void RegisterUiScrollPane(script::State& s, const char* name);
void RegisterUiList(script::State& s, const char* name);
void RegisterUiButton(script::State& s, const char* name);
void RegisterUiLabel(script::State& s, const char* name);
void RegisterUiTextField(script::State& s, const char* name);
void RegisterUiLoader(script::State& s, const char* name);
void RegisterUiLoader3D(script::State& s, const char* name);
void RegisterUiGraph(script::State& s, const char* name);
void RegisterUiTagParser(script::State& s, const char* name);

}  // namespace bindings
