// Every script registration of the library. RegisterAll runs them once, when the script state is made.
#pragma once

namespace script {
class State;
}

namespace bindings {

void RegisterAll(script::State& s);

// Engine types scripts reach (the bases of the library's own types, and what presentation code uses,
// the tween layer's included), by the names of the table in engine/EngineTypes.cpp.
void RegisterEngineTypes(script::State& s);
// Gesture values that the gesture recogniser hands to scripts.
void RegisterGesture(script::State& s);

// Binary buffer codec (codec/).
void RegisterByteBuf(script::State& s);

// Device and SDK bridge (sdk/).
void RegisterAnalyticsBridge(script::State& s);
void RegisterIPManager(script::State& s);
void RegisterEngineModule(script::State& s);  // after RegisterLuaBehaviour

// Script host: script-table components and small script helpers (host/).
void RegisterLuaBehaviour(script::State& s);
void RegisterLuaComponent(script::State& s);
void RegisterLuaMsg(script::State& s);
void RegisterFingerEventListener(script::State& s);
void RegisterPrefsWrap(script::State& s);
void RegisterLuaUtil(script::State& s);
void RegisterDebugScreen(script::State& s);
// Script host: service module and text codec (host/).
void RegisterLuaModule(script::State& s);
void RegisterUtils(script::State& s);

// Server connection (net/), bases before the types built on them.
void RegisterPacket(script::State& s);
void RegisterBaseHost(script::State& s);
void RegisterBaseSocketClient(script::State& s);
void RegisterPooledSocketClient(script::State& s);
void RegisterAsyncBinarySocketClient(script::State& s);

// Scene presentation (scene/): script helpers; camera control, environment and quality, each class
// before its enumerations.
void RegisterZVMethodExtension(script::State& s);
void RegisterEngineUtils(script::State& s);
void RegisterZVCameraMove(script::State& s);
void RegisterZVCameraShake(script::State& s);
void RegisterCameraShakeTarget(script::State& s);
void RegisterCameraShakeAmplitudeCurve(script::State& s);
void RegisterVirtualCamRotate(script::State& s);
void RegisterVirtualLookForward(script::State& s);
void RegisterImageEffect_RadialBlur(script::State& s);
void RegisterSceneEnvir(script::State& s);
void RegisterQualityCtrl(script::State& s);
void RegisterQualityType(script::State& s);
void RegisterGateScene(script::State& s);
void RegisterSceneConf(script::State& s);
// Scene presentation: particle and effect helpers.
void RegisterFightEffectCtrl(script::State& s);
void RegisterBuffCtrl(script::State& s);
void RegisterParticleFollow(script::State& s);
// Scene presentation: small scene behaviours.
void RegisterSmoothFollow(script::State& s);
// Scene presentation: sound helpers.
void RegisterParticleSound(script::State& s);

// UI extensions (ui/), after the engine types (the UI toolkit's among them).
void RegisterGuiExtend(script::State& s);
void RegisterEmojiParser(script::State& s);
void RegisterGuiRenderImage(script::State& s);

// Skill and timeline playback (skill/): the event of timeline event clips, then its listener.
void RegisterLuaEvent(script::State& s);
void RegisterZVTimelineLinstener(script::State& s);

// Asset catalog types (platform/catalog), before the content types that hand them out.
void RegisterAsyncOperationStatus(script::State& s);
void RegisterAsyncOperationHandle(script::State& s);
void RegisterStringListTask(script::State& s);
void RegisterAsset(script::State& s);
void RegisterTextAsset(script::State& s);
void RegisterAudioClip(script::State& s);
void RegisterPrefab(script::State& s);

// Content delivery (content/).
void RegisterZVAssetCatalog(script::State& s);
void RegisterDownSession(script::State& s);
void RegisterHttpDownLoad(script::State& s);
void RegisterCReader(script::State& s);
void RegisterPlayerBone(script::State& s);
void RegisterTargetBind(script::State& s);
void RegisterSkillCtrl(script::State& s);
void RegisterDirectorBinding(script::State& s);
void RegisterDiceCtrl(script::State& s);

}  // namespace bindings
