/*
 * Builds the script interface by running the registration functions one after another on a single
 * script state. The timeline kinds are declared first and take no state; everything after them
 * adds types to the state passed in. The sequence is part of the contract: base types go in before
 * the types built on them, so a new registration belongs after whatever it depends on.
 */
#include "bindings/Bindings.h"

#include "platform/rig/CameraTrack.h"
#include "skill/TimelineKinds.h"

namespace bindings {

void RegisterAll(script::State& s) {
  // The track and clip kinds that timeline records name.
  rig::DeclareTimelineKinds();
  skill::DeclareTimelineKinds();
  RegisterEngineTypes(s);
  RegisterGesture(s);
  RegisterLuaBehaviour(s);
  RegisterLuaComponent(s);
  RegisterLuaMsg(s);
  RegisterFingerEventListener(s);
  RegisterPrefsWrap(s);
  RegisterLuaUtil(s);
  RegisterDebugScreen(s);
  RegisterLuaModule(s);
  RegisterUtils(s);
  RegisterByteBuf(s);
  RegisterAnalyticsBridge(s);
  RegisterIPManager(s);
  // Has to stay after RegisterLuaBehaviour.
  RegisterEngineModule(s);
  RegisterPacket(s);
  // The host and the base socket client come before the two concrete clients built on them.
  RegisterBaseHost(s);
  RegisterBaseSocketClient(s);
  RegisterPooledSocketClient(s);
  RegisterAsyncBinarySocketClient(s);
  RegisterZVMethodExtension(s);
  RegisterEngineUtils(s);
  RegisterGuiExtend(s);
  RegisterEmojiParser(s);
  RegisterZVCameraMove(s);
  RegisterZVCameraShake(s);
  RegisterCameraShakeTarget(s);
  RegisterCameraShakeAmplitudeCurve(s);
  RegisterVirtualCamRotate(s);
  RegisterVirtualLookForward(s);
  RegisterImageEffect_RadialBlur(s);
  RegisterLuaEvent(s);
  RegisterZVTimelineLinstener(s);
  RegisterSceneEnvir(s);
  RegisterQualityCtrl(s);
  RegisterQualityType(s);
  RegisterGateScene(s);
  RegisterSceneConf(s);
  RegisterFightEffectCtrl(s);
  RegisterBuffCtrl(s);
  RegisterParticleFollow(s);
  RegisterSmoothFollow(s);
  RegisterParticleSound(s);
  RegisterGuiRenderImage(s);
  // The catalog types from here to RegisterPrefab precede the content types that hand them out.
  RegisterAsyncOperationStatus(s);
  RegisterAsyncOperationHandle(s);
  RegisterStringListTask(s);
  RegisterAsset(s);
  RegisterTextAsset(s);
  RegisterAudioClip(s);
  RegisterPrefab(s);
  RegisterZVAssetCatalog(s);
  RegisterDownSession(s);
  RegisterHttpDownLoad(s);
  RegisterCReader(s);
  RegisterPlayerBone(s);
  RegisterTargetBind(s);
  RegisterSkillCtrl(s);
  RegisterDirectorBinding(s);
  RegisterDiceCtrl(s);
}

}  // namespace bindings
